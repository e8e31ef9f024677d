/*
 * Builds, combines and converts 4 x 4 matrices stored row by row. Points are rows multiplied from
 * the left, so translation sits in the last row (m[12] to m[14]). Each builder starts from the
 * identity and sets only the entries it needs, except rotation(), which fills in all sixteen.
 */
#include "platform/gfx/Transform3D.h"

#include <cmath>

namespace platform {

Transform3D Transform3D::scale(double sx, double sy, double sz) {
    Transform3D t;
    t.m[0] = sx;
    t.m[5] = sy;
    t.m[10] = sz;
    return t;
}

Transform3D Transform3D::translation(double tx, double ty, double tz) {
    Transform3D t;
    t.m[12] = tx;
    t.m[13] = ty;
    t.m[14] = tz;
    return t;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero has no direction; the identity avoids dividing by zero.
    if (len == 0)
        return {};
    x /= len;
    y /= len;
    z /= len;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double k = 1 - c;
    Transform3D t;
    // A quarter turn about (0, 0, 1) gives m[1] = 1 and m[4] = -1, which takes the x axis to the y
    // axis.
    t.m = {x * x * k + c,
           x * y * k + z * s,
           x * z * k - y * s,
           0, //
           y * x * k - z * s,
           y * y * k + c,
           y * z * k + x * s,
           0, //
           z * x * k + y * s,
           z * y * k - x * s,
           z * z * k + c,
           0, //
           0,
           0,
           0,
           1};
    return t;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m[0] = a.a;
    t.m[1] = a.b;
    t.m[4] = a.c;
    t.m[5] = a.d;
    t.m[12] = a.tx;
    t.m[13] = a.ty;
    return t;
}

// Tests exactly the ten entries that toAffine() drops, without tolerance. A z scale other than 1
// is enough to fail.
bool Transform3D::isAffine() const {
    return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 &&
           m[11] == 0 && m[14] == 0 && m[15] == 1;
}

// Loses whatever lies outside the six affine entries, so check isAffine() first.
AffineTransform Transform3D::toAffine() const {
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

// Order matters: scale by 2, then move by 10 gives m[12] = 10; the other way round gives 20.
Transform3D Transform3D::concat(const Transform3D& then) const {
    Transform3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(i, k) * then.at(k, j);
            r.m[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(j)] = sum;
        }
    return r;
}

} // namespace platform
