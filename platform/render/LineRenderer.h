#pragma once
// A polyline drawn as a flat ribbon that faces the camera: its points (world space, or the
// entity's local space when useWorldSpace is off), a width in world units and a colour.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class LineRenderer : public Behaviour {
public:
    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    // Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count) { m_Positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    // Out-of-range indices are an ArgumentException.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return m_Positions; }

    bool useWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool b) { m_UseWorldSpace = b; }
    // The same width at both ends unless they are set apart.
    float startWidth() const { return m_StartWidth; }
    float endWidth() const { return m_EndWidth; }
    void SetWidth(float w) { m_StartWidth = m_EndWidth = w; }
    void SetStartWidth(float w) { m_StartWidth = w; }
    void SetEndWidth(float w) { m_EndWidth = w; }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }

private:
    void CheckIndex(int index) const;

    std::vector<Vector3> m_Positions;
    bool m_UseWorldSpace = true;
    float m_StartWidth = 0.1f;
    float m_EndWidth = 0.1f;
    Color m_Color = Color::White();
};

}  // namespace Korvan::Engine
