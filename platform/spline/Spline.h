#pragma once
// A spline: nodes in the spline's local space, and one cubic Bézier curve per pair of
// neighbouring nodes, in order.
//
// Adding, inserting, removing or clearing nodes raises NodeListChanged (sender, what changed).
// Moving a node (SetNode) changes the curves but not the list. The curves are rebuilt on the
// first read after any change, or at once by RefreshCurves; CurvesVersion tells readers (mesh
// benders) that they must bend again.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/spline/CubicBezierCurve.h"
#include "platform/spline/SplineNode.h"

namespace Korvan::Splines {

enum class ListChangeType { Add, Insert, Remove, Clear };

struct NodeListChangedArgs {
    ListChangeType Type = ListChangeType::Add;
    int Index = 0;  // of the node added, inserted or removed (0 for Clear)
    int Count = 0;  // nodes the list held before the change
};

class Spline final : public Engine::Component {
public:
    Spline() = default;
    Spline(const Spline& o) : Component(o), m_Nodes(o.m_Nodes) {}

    Engine::Event<Spline*, NodeListChangedArgs> NodeListChanged;

    const std::vector<SplineNode>& Nodes() const { return m_Nodes; }
    int NodeCount() const { return static_cast<int>(m_Nodes.size()); }
    // Node values must be finite; a bad value or index is an ArgumentException naming both.
    void AddNode(SplineNode node);
    void InsertNode(int index, SplineNode node);  // index 0 … NodeCount
    void RemoveNode(int index);
    void ClearNodes();
    void SetNode(int index, SplineNode node);

    // The curves between neighbouring nodes (none below two nodes).
    const std::vector<CubicBezierCurve>& Curves() const;
    void RefreshCurves() const;
    uint64_t CurvesVersion() const { return m_Version; }

    // Sum of the curves' lengths, in the spline's local units.
    float Length() const;
    // The point at `distance` from the spline's start; beyond either end it goes on straight
    // along the end's tangent, so meshes longer than the spline keep their shape.
    CurveSample SampleAtDistance(float distance) const;

private:
    void CheckNode(const SplineNode& node, const char* operation) const;
    void CheckIndex(int index, int limit, const char* operation) const;
    void Changed() { ++m_Version; m_CurvesStale = true; }

    std::vector<SplineNode> m_Nodes;
    mutable std::vector<CubicBezierCurve> m_Curves;
    mutable std::vector<float> m_CurveStarts;  // distance from the spline start to each curve
    mutable bool m_CurvesStale = true;
    uint64_t m_Version = 1;
};

}  // namespace Korvan::Splines
