// The pure dot functions of the four figures.
#include <cmath>
#include <string>

#include "kit/dots/DotsArc.h"
#include "kit/dots/DotsCircle.h"
#include "kit/dots/DotsPolygon.h"
#include "kit/dots/DotsSegment.h"
#include "kit/math/Circle.h"
#include "platform/engine/Debug.h"

namespace Korvan::Module {

using Engine::Debug;
using Engine::Vector3;

// Spreads the dots evenly with one on each end of the arc: 4 dots from 0 to 90 degrees use a step
// of 30 and land on 0, 30, 60 and 90. On a full 0 to 360 arc the last dot therefore falls on the
// first.
std::vector<Vector3> DotsArc::CreateArcDots(Vector3 center, float radius, int count, float startDegrees, float endDegrees,
                                            Vector3 axis) {
    Debug::Assert(radius > 0, "DotsArc.CreateArcDots: radius must be above 0");
    Debug::Assert(count > 0, "DotsArc.CreateArcDots: count must be above 0");
    Debug::Assert(startDegrees >= 0 && startDegrees <= 360, "DotsArc.CreateArcDots: startDegrees must lie in 0 … 360");
    Debug::Assert(endDegrees >= 0 && endDegrees <= 360, "DotsArc.CreateArcDots: endDegrees must lie in 0 … 360");
    Debug::Assert(startDegrees <= endDegrees, "DotsArc.CreateArcDots: startDegrees must not exceed endDegrees");
    // A negative count cast straight to size_t would become a huge size; clamped to 0, it yields
    // an empty result.
    std::vector<Vector3> dots(static_cast<size_t>(std::max(0, count)));
    // A single dot has no gap to divide by, so the step is 0 and the dot sits at startDegrees.
    const float step = count < 2 ? 0.0f : (endDegrees - startDegrees) / static_cast<float>(count - 1);
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i] = Circle::GetPoint(center, radius, step * static_cast<float>(i) + startDegrees, axis);
    return dots;
}

// Divides the turn by count rather than count - 1, so the last dot stops one step short of the
// first: 4 dots land on 0, 90, 180 and 270 degrees past initialDegrees.
std::vector<Vector3> DotsCircle::CreateCircleDots(Vector3 center, float radius, int count, Vector3 axis, float initialDegrees,
                                                  bool isClockwise) {
    Debug::Assert(radius > 0, "DotsCircle.CreateCircleDots: radius must be above 0");
    Debug::Assert(count > 0, "DotsCircle.CreateCircleDots: count must be above 0");
    std::vector<Vector3> dots(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // Clockwise counts down from a full turn, so 4 dots take 360, 270, 180 and 90; both
        // directions start at the same place.
        const int k = isClockwise ? count - i : i;
        dots[static_cast<size_t>(i)] =
            Circle::GetPoint(center, radius, (360.0f / static_cast<float>(count)) * static_cast<float>(k) + initialDegrees, axis);
    }
    return dots;
}

// Takes the corners from CreateCircleDots, then lets each side add its first corner and its cuts.
// The far corner is left to the next side, so none appears twice: 4 sides with 2 cuts give 12
// dots.
std::optional<std::vector<Vector3>> DotsPolygon::CreatePolygonDots(Vector3 center, float radius, int sidesCount, int numberOfCuts,
                                                                   Vector3 axis, float initialDegrees, bool isClockwise) {
    Debug::Assert(radius > 0, "DotsPolygon.CreatePolygonDots: radius must be above 0");
    Debug::Assert(sidesCount > 0, "DotsPolygon.CreatePolygonDots: sidesCount must be above 0");
    Debug::Assert(numberOfCuts >= 0, "DotsPolygon.CreatePolygonDots: numberOfCuts must not be negative");
    const std::vector<Vector3> vertices = DotsCircle::CreateCircleDots(center, radius, sidesCount, axis, initialDegrees, isClockwise);
    if (vertices.empty()) return std::nullopt;
    const int n = numberOfCuts + 1;
    // A negative count cannot make an array; the sizes below are guarded against it.
    std::vector<Vector3> dots(static_cast<size_t>(std::max(0, sidesCount)) * static_cast<size_t>(std::max(0, n)));
    // With n below 1 the array is empty, and the loop would still write a corner per side past its
    // end.
    if (n < 1 || vertices.size() < 2) return dots;
    size_t out = 0;
    for (size_t side = 0; side < vertices.size(); ++side) {
        // The modulo joins the last corner back to the first, closing the outline.
        const Vector3 v = vertices[side], w = vertices[(side + 1) % vertices.size()];
        dots[out++] = v;
        for (int j = 1; j < n; ++j) dots[out++] = v + (w - v) * (static_cast<float>(j) / static_cast<float>(n));
    }
    return dots;
}

// Keeps the spacing exact and lets the end give way: length 10 at spacing 3 gives dots at 3, 6 and
// 9 with Round or Floor, while Ceiling adds one at 12, past the requested end.
std::optional<std::vector<Vector3>> DotsSegment::CreateSegmentDots(Vector3 start, Vector3 approximatelyEnd, float spacing,
                                                                   Common::Module::RoundingMode roundingMode) {
    // Written as a negation so that a NaN spacing is turned away too.
    if (!(spacing > 0)) return std::nullopt;
    const Vector3 d = approximatelyEnd - start;
    const float length = d.Magnitude();
    const Vector3 u = d.Normalized();
    const float ratio = length / spacing;
    float rounded = 0;
    switch (roundingMode) {
        // In the default floating-point rounding mode halves go to the even number: 2.5 becomes 2
        // and 3.5 becomes 4.
        case Common::Module::RoundingMode::Round: rounded = std::nearbyint(ratio); break;
        case Common::Module::RoundingMode::Ceiling: rounded = std::ceil(ratio); break;
        case Common::Module::RoundingMode::Floor: rounded = std::floor(ratio); break;
        default: return std::nullopt;
    }
    // Bounded so a tiny spacing cannot ask for more dots than memory holds.
    if (!(rounded >= 1) || rounded > static_cast<float>(c_MaxDots)) {
        // Only an excess is logged; a count below 1, as when start equals the end, gives none
        // silently.
        if (rounded > static_cast<float>(c_MaxDots))
            Debug::LogError("DotsSegment.CreateSegmentDots: " + std::to_string(rounded) + " dots exceed the limit of " +
                            std::to_string(c_MaxDots) + " (spacing " + std::to_string(spacing) + ")");
        return std::nullopt;
    }
    const int n = static_cast<int>(rounded);
    std::vector<Vector3> dots(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) dots[static_cast<size_t>(i)] = start + (u * static_cast<float>(i + 1)) * spacing;
    return dots;
}

}  // namespace Korvan::Module
