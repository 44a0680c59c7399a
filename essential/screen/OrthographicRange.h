#pragma once
// A rectangle in world space: centre, size and the four edges. The edges follow the centre and the
// size when those are set; setting an edge stores that edge only.
#include "platform/engine/Math.h"

namespace Korvan::Essential {

class OrthographicRange {
public:
    OrthographicRange() = default;
    // `size` is (width, height).
    OrthographicRange(Engine::Vector3 position, Engine::Vector2 size);
    OrthographicRange(float x, float y, float z, float width, float height);

    Engine::Vector3 Position() const { return m_Position; }
    // Recomputes all four edges.
    void SetPosition(Engine::Vector3 position);
    float Width() const { return m_Width; }
    // Recomputes Left and Right.
    void SetWidth(float width);
    float Height() const { return m_Height; }
    // Recomputes Top and Bottom.
    void SetHeight(float height);

    float Top() const { return m_Top; }
    void SetTop(float top) { m_Top = top; }
    float Bottom() const { return m_Bottom; }
    void SetBottom(float bottom) { m_Bottom = bottom; }
    float Left() const { return m_Left; }
    void SetLeft(float left) { m_Left = left; }
    float Right() const { return m_Right; }
    void SetRight(float right) { m_Right = right; }

private:
    void UpdateHorizontalEdges();
    void UpdateVerticalEdges();

    Engine::Vector3 m_Position;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;
    float m_Left = 0.0f;
    float m_Right = 0.0f;
};

}  // namespace Korvan::Essential
