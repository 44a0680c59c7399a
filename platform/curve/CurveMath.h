#pragma once
// Arc-length math of the curve on the same entity: total distance, position and tangent at a
// distance from the start, and the sections between neighbouring points.
//
// The table holds, per section, `SectionParts` rows of (parameter, distance from the curve start).
// A query finds its row by binary search (sections, then rows: O(log n)) and solves for the exact
// parameter inside the row with a bracketed Newton iteration, so the answer follows the true
// arc length, not the chords. The table is rebuilt on the first query after the curve, its
// settings, or (in world space) its placement changed.
//
// Also the host of frame-stepped routines that work along the curve (layouts): they end when the
// entity is destroyed or deactivated.
#include <cstdint>
#include <vector>

#include "platform/curve/CubicBezier.h"
#include "platform/curve/Curve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Entity.h"

namespace Korvan::Curves {

class CurveMath final : public Engine::Behaviour {
public:
    using RequiredComponents = Engine::Requires<Curve>;
    static constexpr int c_DefaultSectionParts = 30;
    static constexpr int c_MaxSectionParts = 10000;

    CurveMath() = default;
    CurveMath(const CurveMath&) = default;

    // The math component of `entity`, adding the curve and the math component where missing.
    static CurveMath* Require(Engine::Entity& entity);

    // The curve on the same entity (null when there is none).
    Curve* GetCurve() const;

    // Local space: distances, positions and tangents relative to the curve's transform.
    // Off (the default): everything in world space.
    bool UseLocal() const { return m_UseLocal; }
    void SetUseLocal(bool useLocal);
    // Table rows per section (precision of the first guess; answers are refined regardless).
    // Throws ArgumentException outside [1, c_MaxSectionParts].
    int SectionParts() const { return m_SectionParts; }
    void SetSectionParts(int parts);

    float TotalDistance() const;
    // Distances are clamped to [0, TotalDistance]; a non-number counts as 0.
    Engine::Vector3 PositionByDistance(float distance) const;
    // Unit tangent in the direction of travel (zero for a curve without sections).
    Engine::Vector3 TangentByDistance(float distance) const;
    void PositionAndTangentByDistance(float distance, Engine::Vector3& position, Engine::Vector3& tangent) const;

    int SectionCount() const;
    // Distance from the curve start to the section's origin point, and the section's length.
    // Throw ArgumentException out of range.
    float SectionDistanceToStart(int section) const;
    float SectionLength(int section) const;

    // Results in this math's space (world, or curve-local with UseLocal) turned into world space.
    Engine::Vector3 ToWorldPosition(Engine::Vector3 position) const;
    Engine::Vector3 ToWorldDirection(Engine::Vector3 direction) const;

    void OnCloned() override { Invalidate(); }

private:
    struct Section {
        CubicBezier bezier;
        double distanceToStart = 0;
        double length = 0;
        size_t firstRow = 0;  // rows [firstRow, firstRow + parts] belong to it (shared ends excluded)
    };
    struct Row {
        double t = 0;
        double distance = 0;  // from the section start
    };

    void Invalidate() { m_BuiltChange = 0; }
    void EnsureTable() const;
    void Build(const Curve& curve) const;
    // Section and parameter at a distance (already clamped).
    void Locate(double distance, const Section*& section, double& t) const;
    Engine::Vector3 LonePointPosition() const;

    bool m_UseLocal = false;
    int m_SectionParts = c_DefaultSectionParts;

    // Cache, rebuilt on demand.
    mutable std::vector<Section> m_Sections;
    mutable std::vector<Row> m_Rows;
    mutable double m_TotalDistance = 0;
    mutable uint64_t m_BuiltChange = 0;
    mutable uint64_t m_BuiltPlacement = 0;
    mutable bool m_BuiltUseLocal = false;
    mutable int m_BuiltParts = 0;
};

}  // namespace Korvan::Curves
