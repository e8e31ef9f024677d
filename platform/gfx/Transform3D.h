#pragma once
// A 4 x 4 layer transform (row-vector convention, as layers use it). Only scale, translation and
// rotation about an axis are built by the layer; nothing is drawn.

#include "platform/gfx/AffineTransform.h"

#include <array>

namespace platform {

struct Transform3D {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    bool operator==(const Transform3D&) const = default;

    static Transform3D identity() { return {}; }
    static Transform3D scale(double sx, double sy, double sz);
    static Transform3D translation(double tx, double ty, double tz);
    // Rotation by `radians` about the axis (x, y, z); (0, 0, 1) is the screen's z axis.
    static Transform3D rotation(double radians, double x, double y, double z);
    static Transform3D fromAffine(const AffineTransform& t);

    bool isIdentity() const { return *this == Transform3D{}; }
    bool isAffine() const;
    AffineTransform toAffine() const;
    // This transform followed by `then`.
    Transform3D concat(const Transform3D& then) const;
    double at(int row, int column) const { return m[static_cast<std::size_t>(row * 4 + column)]; }
};

} // namespace platform
