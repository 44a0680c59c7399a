/*
 * Places copies of a source mesh along a spline by sampling one frame per distinct x and setting
 * each vertex into its frame. The setters store their input and raise m_Dirty; LateUpdate asks
 * NeedsCompute and runs Compute, which notes the versions it built from, fills m_Result and ends
 * in Publish. Comparing those versions later reveals a changed spline or transform without any
 * callback. Publish runs even when nothing can be drawn, so an old shape does not linger.
 */
#include "platform/spline/MeshBender.h"

#include <cmath>
#include <string>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/physics/MeshCollider.h"

namespace Korvan::Splines {

using Engine::Vector3;

// m_Dirty and m_Result keep their defaults, so the copy starts with an empty mesh of its own and
// builds it on its first LateUpdate.
MeshBender::MeshBender(const MeshBender& o)
    : Component(o), m_Mode(o.m_Mode), m_Source(o.m_Source), m_Spline(o.m_Spline), m_CurveIndex(o.m_CurveIndex),
      m_IntervalStart(o.m_IntervalStart), m_IntervalEnd(o.m_IntervalEnd) {}  // the copy bends its own result

void MeshBender::SetMode(FillingMode mode) {
    if (m_Mode == mode) return;
    m_Mode = mode;
    m_Dirty = true;
}

void MeshBender::SetSource(SourceMesh source) {
    m_Source = std::move(source);
    m_Dirty = true;
}

void MeshBender::SetInterval(const Spline& spline, int curveIndex) {
    // An index that is too high passes here, because the spline may gain nodes later; Compute
    // tests it against the curves at each rebuild.
    if (curveIndex < 0)
        throw ArgumentException("MeshBender::SetInterval: curve index " + std::to_string(curveIndex) +
                                    " is negative on '" + Name() + "'",
                                "curveIndex");
    m_Spline = &spline;
    m_CurveIndex = curveIndex;
    m_IntervalStart = m_IntervalEnd = 0;
    m_Dirty = true;
}

void MeshBender::SetInterval(const Spline& spline, float intervalStart, float intervalEnd) {
    // The negated comparisons reject NaN. An end of 0 skips the order test, so (5, 0) is valid and
    // runs from 5 to the spline's end.
    if (!(intervalStart >= 0) || !std::isfinite(intervalStart) || !(intervalEnd >= 0) || !std::isfinite(intervalEnd) ||
        (intervalEnd > 0 && intervalEnd < intervalStart))
        throw ArgumentException("MeshBender::SetInterval: the span " + std::to_string(intervalStart) + " … " +
                                    std::to_string(intervalEnd) + " on '" + Name() +
                                    "' needs finite distances from 0 up, the end not before the start (0: the spline's end)",
                                "intervalStart");
    m_Spline = &spline;
    // A negative index is what makes Compute and Sample use the span instead of a single curve.
    m_CurveIndex = -1;
    m_IntervalStart = intervalStart;
    m_IntervalEnd = intervalEnd;
    m_Dirty = true;
}

bool MeshBender::NeedsCompute() const {
    if (m_Dirty) return true;
    const Spline* spline = m_Spline.Get();
    if (!spline) return !m_Result->vertices.empty();  // the spline went: clear once
    // The bender's own transform counts too: vertices are stored in its space, so moving it alone
    // would carry the mesh off the spline.
    return spline->CurvesVersion() != m_BuiltCurves || spline->GetTransform().Version() != m_BuiltSplinePlace ||
           GetTransform().Version() != m_BuiltOwnPlace;
}

void MeshBender::LateUpdate() {
    if (NeedsCompute()) Compute();
}


CurveSample MeshBender::Sample(const Spline& spline, float distance) const {
    if (m_CurveIndex < 0) return spline.SampleAtDistance(distance);
    const CubicBezierCurve& curve = spline.Curves()[static_cast<size_t>(m_CurveIndex)];
    const float length = curve.Length();
    CurveSample s = curve.SampleAtDistance(distance);
    // The curve clamps the distance to its ends, so the overhang is added here: 12 on a curve of
    // length 10 lands 2 units past the end.
    if (distance > length) s.Location += s.Tangent * (distance - length);
    else if (distance < 0) s.Location += s.Tangent * distance;
    return s;
}

void MeshBender::Compute() {
    m_Dirty = false;
    ++m_ComputeCount;
    Engine::Mesh& out = *m_Result;
    const Spline* spline = m_Spline.Get();
    // Noted before the drawable test, so an interval that cannot be drawn is not retried each
    // frame, only after a change.
    m_BuiltCurves = spline ? spline->CurvesVersion() : 0;
    m_BuiltSplinePlace = spline ? spline->GetTransform().Version() : 0;
    m_BuiltOwnPlace = GetTransform().Version();

    // The interval: where it starts and how long it is.
    float start = 0, length = 0;
    bool drawable = spline && m_Source.HasMesh();
    if (drawable && m_CurveIndex >= 0) {
        const auto& curves = spline->Curves();
        drawable = static_cast<size_t>(m_CurveIndex) < curves.size();
        if (drawable) length = curves[static_cast<size_t>(m_CurveIndex)].Length();
    } else if (drawable) {
        start = m_IntervalStart;
        // From 2 to 0 on a spline of length 10 gives 8. A start beyond the spline's end gives a
        // negative length and draws nothing.
        length = (m_IntervalEnd > 0 ? m_IntervalEnd : spline->Length()) - start;
        drawable = length > 0;
    }

    if (!drawable) {
        // Clearing keeps the vectors' capacity for the next rebuild.
        out.vertices.clear();
        out.normals.clear();
        out.uv.clear();
        out.triangles.clear();
        Publish();
        return;
    }
    const Engine::Mesh& src = m_Source.Data();
    const float minX = m_Source.MinX(), meshLength = m_Source.Length();
    int copies = 1;
    float stretch = 1;
    // A mesh flat in x would divide by zero below; it stays one unstretched copy.
    if (meshLength > 1e-6f) {
        // The small addend saves an exact fit from rounding: 10 / 2.5 still counts 4 copies if it
        // comes out at 3.99999. An interval shorter than the mesh gives 0 copies and an empty
        // result.
        if (m_Mode == FillingMode::Repeat)
            copies = static_cast<int>(std::floor(length / meshLength + 1e-4f));
        else if (m_Mode == FillingMode::StretchToInterval)
            stretch = length / meshLength;
    }

    const size_t n = src.vertices.size();
    const size_t total = n * static_cast<size_t>(copies);
    // UVs are carried over only when there is one per vertex.
    const bool hasUv = src.uv.size() == n;
    out.vertices.resize(total);
    out.normals.resize(total);
    out.uv.resize(hasUv ? total : 0);
    out.triangles.resize(src.triangles.size() * static_cast<size_t>(copies));

    // Results in the bender's entity space (the identity when it shares the spline's place).
    Affine toOwn;
    // Goes from the spline's space to the world, then into the bender's space. With a shared
    // transform the default identity stands and the conversion per vertex is skipped.
    if (&spline->GetTransform() != &GetTransform())
        toOwn = Affine::LocalToWorld(GetTransform()).Inverse().After(Affine::LocalToWorld(spline->GetTransform()));
    const bool convert = !toOwn.IsIdentity();

    const std::vector<float>& xs = m_Source.DistinctX();
    const std::vector<int>& xIndex = m_Source.DistinctXIndex();
    m_Frames.resize(xs.size());
    for (int k = 0; k < copies; ++k) {
        const size_t base = n * static_cast<size_t>(k);
        // The spacing can ignore stretch, which differs from 1 only in StretchToInterval, where
        // there is one copy.
        const float copyStart = start + meshLength * static_cast<float>(k);
        for (size_t f = 0; f < xs.size(); ++f) {
            // Subtracting minX puts the mesh's smallest x at copyStart. For x from 1 to 5 on a
            // length of 8, stretch is 2 and x = 3 lands 4 units in.
            const CurveSample s = Sample(*spline, copyStart + (xs[f] - minX) * stretch);
            const Vector3 t = s.Tangent;
            Vector3 up = Vector3::Up() - t * Vector3::Dot(t, Vector3::Up());
            // A vertical tangent leaves nothing of Up once its tangent part is removed, so Forward
            // supplies the direction.
            if (up.SqrMagnitude() < 1e-6f) up = Vector3::Forward() - t * Vector3::Dot(t, Vector3::Forward());
            up = up.Normalized();
            m_Frames[f] = {s.Location, t, up, Vector3::Cross(t, up)};
        }
        for (size_t i = 0; i < n; ++i) {
            const Vector3 v = src.vertices[i];
            const Frame& fr = m_Frames[static_cast<size_t>(xIndex[i])];
            Vector3 p = fr.location + fr.up * v.y + fr.side * v.z;
            const Vector3 sn = src.normals[i];
            // Normals scale inversely to the surface: at stretch 2, (1, 1, 0) becomes (0.5, 1, 0)
            // before it is normalized.
            Vector3 nn = fr.tangent * (sn.x / stretch) + fr.up * sn.y + fr.side * sn.z;
            if (convert) {
                p = toOwn.Point(p);
                nn = toOwn.Normal(nn);
            }
            out.vertices[base + i] = p;
            out.normals[base + i] = nn.Normalized();
            if (hasUv) out.uv[base + i] = src.uv[i];
        }
        // Each copy's indices move up by its first vertex: with 24 vertices, index 5 in the third
        // copy becomes 53.
        const size_t triBase = src.triangles.size() * static_cast<size_t>(k);
        for (size_t j = 0; j < src.triangles.size(); ++j)
            out.triangles[triBase + j] = src.triangles[j] + static_cast<int>(base);
    }
    Publish();
}

void MeshBender::Publish() {
    Engine::MeshFilter* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = AddComponent<Engine::MeshFilter>();
    // Rebuilds write into the same mesh object, so after the first hand-over the pointer is equal
    // and only MarkChanged tells the filter.
    if (filter->SharedMesh() != m_Result)
        filter->SetSharedMesh(m_Result);
    else
        filter->MarkChanged();
    if (auto* collider = GetComponent<Engine::MeshCollider>(); collider && collider->Enabled())
        collider->SetMesh(m_Result->vertices, m_Result->triangles);
}

}  // namespace Korvan::Splines
