#pragma once
// Bends a source mesh along one curve of a spline, or along a span of the whole spline, and hands
// the result to the entity's MeshFilter (added when missing; its MeshRenderer draws it) and, when
// the entity has an enabled MeshCollider, to the collider.
//
// The source's x axis follows the spline by arc length, so equal lengths of mesh cover equal
// lengths of spline: one copy from the interval's start (Once), as many whole copies as fit
// (Repeat), or one copy scaled along x to the interval's length (StretchToInterval). Across the
// spline, y runs along the spline's up side (the spline's local up, made square to the tangent)
// and z along Cross(tangent, up). Normals are turned with the mesh (and corrected for the stretch);
// UVs are kept. A part of the mesh beyond the spline's ends goes on straight along the end tangent.
//
// The result is rebuilt in LateUpdate after the source, the mode, the interval, the spline's nodes
// or either transform changed (or at once by Compute); an unchanged frame costs one comparison.
// Rebuilds reuse the result's buffers.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Object.h"
#include "platform/spline/SourceMesh.h"
#include "platform/spline/Spline.h"

namespace Korvan::Splines {

enum class FillingMode { Once, Repeat, StretchToInterval };

class MeshBender final : public Engine::Component {
public:
    MeshBender() = default;
    MeshBender(const MeshBender& o);

    FillingMode Mode() const { return m_Mode; }
    void SetMode(FillingMode mode);
    const SourceMesh& Source() const { return m_Source; }
    void SetSource(SourceMesh source);

    // Along curve `curveIndex` of `spline` (nothing is drawn while the spline has no such curve).
    void SetInterval(const Spline& spline, int curveIndex);
    // Along the spline from `intervalStart` to `intervalEnd` (distances from its start); an end of
    // 0 means the spline's end, so (0, 0) is the whole spline. Throws ArgumentException for a
    // negative or non-finite distance, or an end before the start.
    void SetInterval(const Spline& spline, float intervalStart, float intervalEnd = 0);

    const Spline* GetSpline() const { return m_Spline.Get(); }
    // -1 while the interval is a span of the spline.
    int CurveIndex() const { return m_CurveIndex; }

    // Bends now. The result is in the bender's entity space.
    void Compute();
    bool NeedsCompute() const;
    // The last result (empty before the first Compute).
    const Engine::Mesh& Result() const { return *m_Result; }
    // Bumped on every rebuild.
    uint64_t ComputeCount() const { return m_ComputeCount; }

    void LateUpdate() override;

private:
    CurveSample Sample(const Spline& spline, float distance) const;
    void Publish();

    FillingMode m_Mode = FillingMode::StretchToInterval;
    SourceMesh m_Source;
    Engine::Ref<Spline> m_Spline;
    int m_CurveIndex = -1;
    float m_IntervalStart = 0, m_IntervalEnd = 0;

    bool m_Dirty = true;
    uint64_t m_BuiltCurves = 0, m_BuiltSplinePlace = 0, m_BuiltOwnPlace = 0;
    uint64_t m_ComputeCount = 0;
    struct Frame {
        Engine::Vector3 location, tangent, up, side;
    };
    std::vector<Frame> m_Frames;  // per distinct x of the source, reused across rebuilds
    std::shared_ptr<Engine::Mesh> m_Result = std::make_shared<Engine::Mesh>();
};

}  // namespace Korvan::Splines
