/*
 * Rebuilds a polyline from the curve on the same entity by sampling a cubic Bezier for each
 * section. Awake subscribes to the curve's Changed event and builds once; each later change or new
 * part count rebuilds from scratch through the virtual OnUpdateRequested. The list is cleared
 * first, so it stays empty with no curve or no points.
 */
#include "platform/curve/CurvePolylineSplitter.h"

#include <string>

#include "platform/curve/CubicBezier.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::Curves {

using Engine::Vector3;

Curve* CurvePolylineSplitter::GetCurve() const { return GetEntity().GetComponent<Curve>(); }

void CurvePolylineSplitter::SetPartsPerSection(int parts) {
    if (parts < 1)
        throw ArgumentException("CurvePolylineSplitter::SetPartsPerSection: at least one part per section, got " +
                                    std::to_string(parts) + " on '" + Name() + "'",
                                "parts");
    m_PartsPerSection = parts;
    OnUpdateRequested();
}

void CurvePolylineSplitter::Awake() {
    if (Curve* curve = GetCurve()) {
        curve->Changed.Add(this, &CurvePolylineSplitter::OnCurveChanged);
        m_Subscribed = curve;
    }
    OnUpdateRequested();
}

void CurvePolylineSplitter::OnDestroy() {
    // Uses the curve remembered in Awake, since that is the one holding the subscription.
    if (Curve* curve = m_Subscribed.Get()) curve->Changed.Remove(this, &CurvePolylineSplitter::OnCurveChanged);
}

void CurvePolylineSplitter::OnUpdateRequested() {
    m_Positions.clear();
    const Curve* curve = GetCurve();
    if (!curve) return;
    const int count = curve->PointsCount();
    if (count == 0) return;
    m_Positions.push_back(curve->Point(0).PositionWorld());
    // With 4 points, an open curve has 3 sections and a closed one 4, the last running from point
    // 3 to (3 + 1) % 4 = 0.
    const int sections = count < 2 ? 0 : (curve->Closed() ? count : count - 1);
    for (int i = 0; i < sections; ++i) {
        const CurvePoint& a = curve->Point(i);
        const CurvePoint& b = curve->Point((i + 1) % count);
        Vector3 out = a.GetControlType() == ControlType::None ? a.PositionWorld() : a.ControlSecondWorld();
        Vector3 in = b.GetControlType() == ControlType::None ? b.PositionWorld() : b.ControlFirstWorld();
        CubicBezier bezier{Vec3d::From(a.PositionWorld()), Vec3d::From(out), Vec3d::From(in), Vec3d::From(b.PositionWorld())};
        const int parts = bezier.IsStraight() ? 1 : m_PartsPerSection;
        // Starts at 1 because the position at 0 is already in the list as the previous section's
        // end.
        for (int k = 1; k <= parts; ++k) m_Positions.push_back(bezier.Position(static_cast<double>(k) / parts).ToFloat());
    }
}

}  // namespace Korvan::Curves
