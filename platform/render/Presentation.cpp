/*
 * Works out the values a layer shows at one moment. The state starts as a copy of the model
 * values, then the animation records are applied in list order: a record's time becomes eased
 * progress, and that progress either weights a from/to difference or builds a transform outright.
 * Nothing is stored between calls, so the same layer and time give the same state. Records without
 * progress at that time are skipped, which leaves the model value showing.
 */
#include "platform/render/Presentation.h"

#include "platform/gfx/Layer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A cubic timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1): solve x(s) = t, give y(s).
double cubic(double x1, double y1, double x2, double y2, double t) {
    // One coordinate of the Bezier curve; the end points 0 and 1 are fixed, so the first term
    // vanishes and the last has no factor.
    auto at = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0;
    double hi = 1;
    // Bisection needs x(s) to rise steadily, which holds while x1 and x2 lie in 0..1. Forty
    // halvings narrow s to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (at(x1, x2, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return at(y1, y2, (lo + hi) / 2);
}

double lerp(double a, double b, double e) {
    return a + (b - a) * e;
}

// Adds (from - to) x weight to a value of the same kind; other kinds change nothing.
struct Additive {
    // The part of the way still to go, 1 - progress. It turns negative while a spring overshoots,
    // which pushes the value past the model.
    double weight;

    // With model 1, from 0, to 1 and progress 0.25, the weight is 0.75 and the result is 1 + (0 -
    // 1) x 0.75 = 0.25. Both ends must hold a number, or the model stays as it is.
    void apply(double& model, const AnimationValue& from, const AnimationValue& to) const {
        if (const auto* f = std::get_if<double>(&from))
            if (const auto* t = std::get_if<double>(&to))
                model += (*f - *t) * weight;
    }
    void apply(Point& model, const AnimationValue& from, const AnimationValue& to) const {
        if (const auto* f = std::get_if<Point>(&from))
            if (const auto* t = std::get_if<Point>(&to)) {
                model.x += (f->x - t->x) * weight;
                model.y += (f->y - t->y) * weight;
            }
    }
    void apply(Rect& model, const AnimationValue& from, const AnimationValue& to) const {
        if (const auto* f = std::get_if<Rect>(&from))
            if (const auto* t = std::get_if<Rect>(&to)) {
                model.origin.x += (f->x() - t->x()) * weight;
                model.origin.y += (f->y() - t->y()) * weight;
                model.size.width += (f->width() - t->width()) * weight;
                model.size.height += (f->height() - t->height()) * weight;
            }
    }
    void apply(Color& model, const AnimationValue& from, const AnimationValue& to) const {
        if (const auto* f = std::get_if<Color>(&from))
            if (const auto* t = std::get_if<Color>(&to)) {
                model.r += (f->r - t->r) * weight;
                model.g += (f->g - t->g) * weight;
                model.b += (f->b - t->b) * weight;
                model.a += (f->a - t->a) * weight;
            }
    }
    // Affine and 3-D ends may be mixed, since both are brought to 4x4 first. Entries are blended
    // one by one, not as angles: halfway from no rotation to a half turn about z, the x and y
    // scales are both 0.
    void apply(Transform3D& model, const AnimationValue& from, const AnimationValue& to) const {
        std::optional<Transform3D> f;
        std::optional<Transform3D> t;
        if (const auto* a = std::get_if<AffineTransform>(&from))
            f = Transform3D::fromAffine(*a);
        if (const auto* a = std::get_if<Transform3D>(&from))
            f = *a;
        if (const auto* a = std::get_if<AffineTransform>(&to))
            t = Transform3D::fromAffine(*a);
        if (const auto* a = std::get_if<Transform3D>(&to))
            t = *a;
        if (!f || !t)
            return;
        for (std::size_t i = 0; i < model.m.size(); ++i)
            model.m[i] += (f->m[i] - t->m[i]) * weight;
    }
};

std::optional<double> number(const AnimationValue& value) {
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return std::nullopt;
}

// A record on a part of the transform: the transform it shows, or nothing for another key.
std::optional<Transform3D> partialTransform(const LayerAnimation& record, double e) {
    const auto from = number(record.from);
    const auto to = number(record.to);
    if (!from || !to)
        return std::nullopt;
    // Spring progress above 1 extrapolates: from 0.5 to 1 at 1.1 gives a scale of 1.05.
    const double v = lerp(*from, *to, e);
    const std::string& key = record.keyPath;
    if (key == "transform.scale")
        return Transform3D::scale(v, v, v);
    if (key == "transform.scale.x")
        return Transform3D::scale(v, 1, 1);
    if (key == "transform.scale.y")
        return Transform3D::scale(1, v, 1);
    if (key == "transform.rotation" || key == "transform.rotation.z")
        return Transform3D::rotation(v, 0, 0, 1);
    return std::nullopt;
}

} // namespace

double Presentation::ease(TimingFunction timing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (timing) {
    case TimingFunction::Linear:
        return t;
    case TimingFunction::EaseIn:
        return cubic(0.42, 0, 1, 1, t);
    case TimingFunction::EaseOut:
        return cubic(0, 0, 0.58, 1, t);
    case TimingFunction::EaseInEaseOut:
        return cubic(0.42, 0, 0.58, 1, t);
    case TimingFunction::Default:
        break;
    }
    return cubic(0.25, 0.1, 0.25, 1, t);
}

double Presentation::spring(double damping, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The formulas below only approach 1, so the end is returned exactly. With damping 1 they
    // reach about 0.992.
    if (t >= 1)
        return 1;
    // The envelope falls to 1/1000 by the end, whatever the damping.
    const double zeta = std::clamp(damping, 0.05, 1.0);
    // Makes zeta x omega equal 6.9 for any damping, and exp(-6.9) is about 0.001. The lower clamp
    // on zeta keeps this division finite.
    const double omega = 6.9 / zeta;
    // Critical damping needs its own formula, because omegaD would be 0 and is a divisor below.
    if (zeta >= 1)
        return 1 - (1 + omega * t) * std::exp(-omega * t);
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

std::optional<double> Presentation::progress(const LayerAnimation& record, double time) {
    const double elapsed = time - record.addedAt - record.delay;
    const bool repeats = record.repeatCount > 0;
    // Progress 0 gives the full from - to difference, so a delayed single run already shows its
    // from value while it waits.
    if (elapsed < 0)
        return repeats ? std::nullopt : std::optional<double>(0.0);
    // Must come before the divisions by the duration. A record without duration is over as soon as
    // its delay has passed.
    if (record.duration <= 0)
        return std::nullopt;
    const double cycles = repeats ? record.repeatCount : 1;
    // An autoreversing cycle is the way out and back, and the repeat count counts whole cycles:
    // duration 2 with 3 repeats lasts 12.
    const double cycleLength = record.duration * (record.autoreverses ? 2 : 1);
    if (elapsed >= cycleLength * cycles)
        return std::nullopt;
    // With duration 2 and autoreverse, elapsed 3 gives 3 / 2 = 1.5, folded to 0.5 on the way back.
    // The curve is then read at the folded time, so the return runs it in reverse.
    double t = std::fmod(elapsed, cycleLength) / record.duration;
    if (t > 1)
        t = 2 - t; // the way back of an autoreversing cycle
    if (record.springDamping)
        return spring(*record.springDamping, t);
    return ease(record.timing, t);
}

LayerState Presentation::of(const Layer& layer, double time) {
    LayerState s;
    s.bounds = layer.bounds();
    s.position = layer.position();
    s.anchorPoint = layer.anchorPoint();
    s.transform = layer.transform();
    s.opacity = layer.opacity();
    s.backgroundColor = layer.backgroundColor();

    for (const auto& record : layer.animations()) {
        if (!record)
            continue;
        const auto e = progress(*record, time);
        if (!e)
            continue;
        const Additive add{1 - *e};
        const std::string& key = record->keyPath;
        if (key == "opacity") {
            add.apply(s.opacity, record->from, record->to);
        } else if (key == "position") {
            add.apply(s.position, record->from, record->to);
        } else if (key == "bounds") {
            add.apply(s.bounds, record->from, record->to);
        } else if (key == "transform") {
            add.apply(s.transform, record->from, record->to);
        } else if (key == "backgroundColor") {
            // A layer without a background starts from the clear colour, so that a fade to or from
            // nothing has a value to add to.
            Color c = s.backgroundColor.value_or(Color::clear());
            add.apply(c, record->from, record->to);
            s.backgroundColor = c;
        } else if (auto t = partialTransform(*record, *e)) {
            // Replaces whatever the model and earlier records gave, so list order matters: of two
            // partial records the later one wins, while a later whole "transform" record still
            // adds to this result.
            s.transform = *t;
        }
    }
    // Sums and spring overshoot can leave the range: two fades from 0 to 1 that have just begun
    // give 1 - 1 - 1 = -1.
    s.opacity = std::clamp(s.opacity, 0.0, 1.0);
    return s;
}

} // namespace platform
