/*
 * Keeps a list of nodes and derives curves and their start distances from it on demand. An edit
 * checks its input, changes the nodes, calls Changed and then, if the list itself changed, raises
 * the event. Curves rebuilds m_Curves and m_CurveStarts together, so Length and SampleAtDistance
 * call it before they touch the starts.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <string>

#include "platform/engine/Exception.h"

namespace Korvan::Splines {

using Engine::Vector3;

void Spline::CheckNode(const SplineNode& node, const char* operation) const {
    if (!node.Position.IsFinite() || !node.Direction.IsFinite())
        throw ArgumentException(std::string("Spline::") + operation + ": node position and direction must be finite on '" +
                                    Name() + "'",
                                "node");
}

void Spline::CheckIndex(int index, int limit, const char* operation) const {
    if (index < 0 || index >= limit)
        throw ArgumentException(std::string("Spline::") + operation + ": node index " + std::to_string(index) +
                                    " outside 0 … " + std::to_string(limit - 1) + " on '" + Name() + "'",
                                "index");
}

void Spline::AddNode(SplineNode node) {
    CheckNode(node, "AddNode");
    // Taken before the push, so it is both the new node's index and the old count: a fourth node
    // reports 3 and 3.
    const int count = NodeCount();
    m_Nodes.push_back(node);
    // Comes before the event, so a handler that reads the curves gets the new ones.
    Changed();
    NodeListChanged.Invoke(this, {ListChangeType::Add, count, count});
}

void Spline::InsertNode(int index, SplineNode node) {
    CheckNode(node, "InsertNode");
    const int count = NodeCount();
    // One past the last node is allowed and appends: with 3 nodes, 3 passes and 4 throws.
    CheckIndex(index, count + 1, "InsertNode");
    m_Nodes.insert(m_Nodes.begin() + index, node);
    Changed();
    NodeListChanged.Invoke(this, {ListChangeType::Insert, index, count});
}

void Spline::RemoveNode(int index) {
    const int count = NodeCount();
    CheckIndex(index, count, "RemoveNode");
    m_Nodes.erase(m_Nodes.begin() + index);
    Changed();
    NodeListChanged.Invoke(this, {ListChangeType::Remove, index, count});
}

void Spline::ClearNodes() {
    const int count = NodeCount();
    m_Nodes.clear();
    Changed();
    NodeListChanged.Invoke(this, {ListChangeType::Clear, 0, count});
}

void Spline::SetNode(int index, SplineNode node) {
    CheckIndex(index, NodeCount(), "SetNode");
    CheckNode(node, "SetNode");
    // An equal node leaves the version alone, which spares the benders a rebuild.
    if (m_Nodes[static_cast<size_t>(index)] == node) return;
    m_Nodes[static_cast<size_t>(index)] = node;
    Changed();
}

void Spline::RefreshCurves() const {
    m_Curves.clear();
    m_CurveStarts.clear();
    float start = 0;
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round. Lengths 2, 3, 4 give starts 0, 2, 5.
    for (size_t i = 0; i + 1 < m_Nodes.size(); ++i) {
        m_Curves.emplace_back(m_Nodes[i], m_Nodes[i + 1]);
        m_CurveStarts.push_back(start);
        start += m_Curves.back().Length();
    }
    m_CurvesStale = false;
}

const std::vector<CubicBezierCurve>& Spline::Curves() const {
    if (m_CurvesStale) RefreshCurves();
    return m_Curves;
}

float Spline::Length() const {
    const auto& curves = Curves();
    return curves.empty() ? 0.0f : m_CurveStarts.back() + curves.back().Length();
}

CurveSample Spline::SampleAtDistance(float distance) const {
    const auto& curves = Curves();
    // Without a curve there is no direction to follow, so any distance gives the lone node's
    // position, or zero without nodes.
    if (curves.empty()) return {m_Nodes.empty() ? Vector3::Zero() : m_Nodes.front().Position, Vector3::Right(), 0};
    // NaN also lands here and gives the start; a negative distance steps back along the first
    // tangent.
    if (!(distance > 0)) {
        CurveSample s = curves.front().SampleAtDistance(0);
        if (distance < 0) s.Location += s.Tangent * distance;
        return s;
    }
    const float length = Length();
    if (distance >= length) {
        CurveSample s = curves.back().SampleAtDistance(curves.back().Length());
        s.Location += s.Tangent * (distance - length);
        return s;
    }
    // A joint belongs to the later curve: with starts 0, 2, 5 a distance of 2 picks curve 1 at its
    // own distance 0.
    const auto it = std::upper_bound(m_CurveStarts.begin(), m_CurveStarts.end(), distance);
    const size_t index = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - m_CurveStarts.begin()) - 1));
    // The sample's Time is the parameter within this curve, not along the whole spline.
    return curves[index].SampleAtDistance(distance - m_CurveStarts[index]);
}

}  // namespace Korvan::Splines
