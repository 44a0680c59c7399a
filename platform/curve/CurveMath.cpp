/*
 * Answers distance queries on a curve from a cached table of sections and rows. A query first
 * calls EnsureTable, which compares the curve's versions and the local settings with those of the
 * last build and rebuilds on a difference. It then clamps the distance, lets Locate turn it into a
 * section and a parameter, and evaluates that section's Bézier. The cache is mutable and filled
 * inside const methods, so even read-only queries write to shared state.
 */
#include "platform/curve/CurveMath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Exception.h"

namespace Korvan::Curves {

using Engine::Vector3;

CurveMath* CurveMath::Require(Engine::Entity& entity) {
    CurveMath* math = entity.GetComponent<CurveMath>();
    return math ? math : entity.AddComponent<CurveMath>();
}

Curve* CurveMath::GetCurve() const { return GetEntity().GetComponent<Curve>(); }

void CurveMath::SetUseLocal(bool useLocal) { m_UseLocal = useLocal; }

void CurveMath::SetSectionParts(int parts) {
    if (parts < 1 || parts > c_MaxSectionParts)
        throw ArgumentException("CurveMath::SetSectionParts: parts per section must lie in [1, " +
                                    std::to_string(c_MaxSectionParts) + "], got " + std::to_string(parts) +
                                    " on '" + Name() + "'",
                                "parts");
    // No invalidation is needed: EnsureTable compares this with m_BuiltParts on the next query.
    m_SectionParts = parts;
}

void CurveMath::EnsureTable() const {
    const Curve* curve = GetCurve();
    if (!curve) {
        m_Sections.clear();
        m_Rows.clear();
        m_TotalDistance = 0;
        // Curve versions start at 1, so 0 matches no curve and a curve added later forces a build.
        m_BuiltChange = 0;
        return;
    }
    uint64_t change = curve->ChangeVersion();
    uint64_t placement = curve->PlacementVersion();
    if (change == m_BuiltChange && placement == m_BuiltPlacement && m_BuiltUseLocal == m_UseLocal &&
        m_BuiltParts == m_SectionParts)
        return;
    Build(*curve);
    // Recorded only after Build returns, so a build that throws never marks the new state as done.
    m_BuiltChange = change;
    m_BuiltPlacement = placement;
    m_BuiltUseLocal = m_UseLocal;
    m_BuiltParts = m_SectionParts;
}

void CurveMath::Build(const Curve& curve) const {
    m_Sections.clear();
    m_Rows.clear();
    m_TotalDistance = 0;
    const int count = curve.PointsCount();
    // Four points give 3 sections when open and 4 when closed, the last one wrapping to point 0
    // through the modulo below.
    const int sections = count < 2 ? 0 : (curve.Closed() ? count : count - 1);
    // Control points are placed before any measuring, so in world space the lengths include the
    // transform's scale.
    auto place = [&](Vector3 local) { return Vec3d::From(m_UseLocal ? local : curve.ToWorld(local)); };

    m_Sections.reserve(static_cast<size_t>(sections));
    m_Rows.reserve(static_cast<size_t>(sections) * static_cast<size_t>(m_SectionParts + 1));
    double total = 0;
    for (int i = 0; i < sections; ++i) {
        const CurvePoint& a = curve.Point(i);
        const CurvePoint& b = curve.Point((i + 1) % count);
        Vector3 pa = a.PositionLocal(), pb = b.PositionLocal();
        // A point of type None may still carry handle values; they are ignored, and a section
        // between two such points becomes straight.
        Vector3 out = a.GetControlType() == ControlType::None ? Vector3::Zero() : a.ControlSecondLocal();
        Vector3 in = b.GetControlType() == ControlType::None ? Vector3::Zero() : b.ControlFirstLocal();

        Section s;
        s.bezier = {place(pa), place(pa + out), place(pb + in), place(pb)};
        s.distanceToStart = total;
        s.firstRow = m_Rows.size();
        // A straight section adds no rows, so its firstRow must not be used to read any; Locate
        // returns before doing so.
        if (s.bezier.IsStraight()) {
            s.length = (s.bezier.p3 - s.bezier.p0).Length();
        } else {
            double distance = 0, previousT = 0;
            m_Rows.push_back({0, 0});
            for (int k = 1; k <= m_SectionParts; ++k) {
                double t = static_cast<double>(k) / m_SectionParts;
                distance += s.bezier.Length(previousT, t);
                m_Rows.push_back({t, distance});
                previousT = t;
            }
            s.length = distance;
        }
        total += s.length;
        m_Sections.push_back(s);
    }
    m_TotalDistance = total;
}

// Needs at least one section, as the iterator is dereferenced unconditionally. The returned
// pointer aims into m_Sections and lasts until the next rebuild.
void CurveMath::Locate(double distance, const Section*& section, double& t) const {
    // Finds the first section starting beyond the distance, then steps back one. With starts 0, 10
    // and 25, distance 12 lands in the second section at local 2, and exactly 10 lands there at
    // local 0.
    auto it = std::upper_bound(m_Sections.begin(), m_Sections.end(), distance,
                               [](double d, const Section& s) { return d < s.distanceToStart; });
    if (it != m_Sections.begin()) --it;
    // Zero-length sections at the end would swallow the curve's end point; prefer the last
    // section with a length.
    while (it != m_Sections.begin() && it->length <= 0) --it;
    section = &*it;
    double local = std::clamp(distance - it->distanceToStart, 0.0, it->length);
    if (it->length <= 0) {
        t = 0;
        return;
    }
    if (it->bezier.IsStraight()) {
        t = local / it->length;
        return;
    }
    auto first = m_Rows.begin() + static_cast<std::ptrdiff_t>(it->firstRow);
    auto last = first + m_SectionParts;  // the row at t = 1
    // The search leaves out the row at t = 1, so a following row exists for r1. With rows at
    // distances 0, 4 and 10, local 7 picks the row at 4: target 3, span 6, and a first guess
    // halfway between the two parameters.
    auto row = std::upper_bound(first, last, local, [](double d, const Row& r) { return d < r.distance; });
    if (row != first) --row;
    if (row == last) --row;
    const Row& r0 = *row;
    const Row& r1 = *(row + 1);
    const double target = local - r0.distance;
    const double span = r1.distance - r0.distance;
    double lo = r0.t, hi = r1.t;
    double guess = span > 0 ? lo + (hi - lo) * (target / span) : lo;
    // Bracketed Newton on length(r0.t, t) = target; bisects where a step would leave the bracket.
    for (int i = 0; i < 16; ++i) {
        // Length grows with t, so the sign of f tells which end of the bracket to move.
        double f = it->bezier.Length(r0.t, guess) - target;
        if (std::fabs(f) < 1e-10) break;
        if (f > 0)
            hi = guess;
        else
            lo = guess;
        double speed = it->bezier.Speed(guess);
        // The derivative of arc length is the speed, hence f / speed. Near zero speed, lo - 1
        // falls outside the bracket on purpose and forces the bisection below.
        double next = speed > 1e-12 ? guess - f / speed : lo - 1;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        guess = next;
    }
    t = guess;
}

// Stands in when there are no sections: the single point, or the curve's origin when it has no
// points. Without a curve, world space falls back to this entity's own position.
Vector3 CurveMath::LonePointPosition() const {
    const Curve* curve = GetCurve();
    Vector3 local = curve && curve->PointsCount() > 0 ? curve->Point(0).PositionLocal() : Vector3::Zero();
    if (m_UseLocal) return local;
    return curve ? curve->ToWorld(local) : GetTransform().Position();
}

float CurveMath::TotalDistance() const {
    EnsureTable();
    return static_cast<float>(m_TotalDistance);
}

void CurveMath::PositionAndTangentByDistance(float distance, Vector3& position, Vector3& tangent) const {
    EnsureTable();
    if (m_Sections.empty()) {
        position = LonePointPosition();
        tangent = Vector3::Zero();
        return;
    }
    // std::clamp would pass NaN through, so it is caught first.
    double d = std::isnan(distance) ? 0.0 : std::clamp(static_cast<double>(distance), 0.0, m_TotalDistance);
    const Section* s = nullptr;
    double t = 0;
    Locate(d, s, t);
    const CubicBezier& b = s->bezier;
    // On a straight section t is a fraction of the length, so the ends are interpolated linearly.
    // The cubic would ease in and out instead: at t = 0.25 it has covered only 0.15625 of the way.
    if (b.IsStraight() || s->length <= 0) {
        position = (b.p0 + (b.p3 - b.p0) * t).ToFloat();
        tangent = (b.p3 - b.p0).ToFloat().Normalized();
        return;
    }
    position = b.Position(t).ToFloat();
    Vec3d dir = b.Derivative(t);
    // The derivative vanishes where a handle sits on its end point, for example at t = 0 when p1
    // equals p0. A short chord around t gives the direction instead, then the chord of the whole
    // section, and finally zero.
    if (dir.Length() < 1e-9) dir = b.Position(std::min(1.0, t + 1e-3)) - b.Position(std::max(0.0, t - 1e-3));
    if (dir.Length() < 1e-12) dir = b.p3 - b.p0;
    double len = dir.Length();
    tangent = len > 0 ? (dir * (1.0 / len)).ToFloat() : Vector3::Zero();
}

Vector3 CurveMath::PositionByDistance(float distance) const {
    Vector3 p, t;
    PositionAndTangentByDistance(distance, p, t);
    return p;
}

Vector3 CurveMath::TangentByDistance(float distance) const {
    Vector3 p, t;
    PositionAndTangentByDistance(distance, p, t);
    return t;
}

int CurveMath::SectionCount() const {
    EnsureTable();
    return static_cast<int>(m_Sections.size());
}

float CurveMath::SectionDistanceToStart(int section) const {
    // Comes before the range check, so that the index is tested against the current sections.
    EnsureTable();
    if (section < 0 || section >= static_cast<int>(m_Sections.size()))
        throw ArgumentException("CurveMath::SectionDistanceToStart: section " + std::to_string(section) +
                                    " is out of range [0, " + std::to_string(m_Sections.size()) + ") on '" + Name() + "'",
                                "section");
    return static_cast<float>(m_Sections[static_cast<size_t>(section)].distanceToStart);
}

float CurveMath::SectionLength(int section) const {
    EnsureTable();
    if (section < 0 || section >= static_cast<int>(m_Sections.size()))
        throw ArgumentException("CurveMath::SectionLength: section " + std::to_string(section) + " is out of range [0, " +
                                    std::to_string(m_Sections.size()) + ") on '" + Name() + "'",
                                "section");
    return static_cast<float>(m_Sections[static_cast<size_t>(section)].length);
}

Vector3 CurveMath::ToWorldPosition(Vector3 position) const {
    const Curve* curve = GetCurve();
    return m_UseLocal && curve ? curve->ToWorld(position) : position;
}

Vector3 CurveMath::ToWorldDirection(Vector3 direction) const {
    const Curve* curve = GetCurve();
    // Scale in the curve's transform changes a vector's length, so the result is normalized again.
    return m_UseLocal && curve ? curve->ToWorldVector(direction).Normalized() : direction;
}

}  // namespace Korvan::Curves
