/*
 * Keeps a rectangle's edges stored next to its centre and size, recomputing the affected pair in
 * each setter so that reading an edge needs no arithmetic.
 */
#include "essential/screen/OrthographicRange.h"

namespace Korvan::Essential {

OrthographicRange::OrthographicRange(Engine::Vector3 position, Engine::Vector2 size)
    : m_Position(position), m_Width(size.x), m_Height(size.y) {
    UpdateHorizontalEdges();
    UpdateVerticalEdges();
}

OrthographicRange::OrthographicRange(float x, float y, float z, float width, float height)
    : OrthographicRange(Engine::Vector3{x, y, z}, Engine::Vector2{width, height}) {}

// Replaces edges that were set individually before the move.
void OrthographicRange::SetPosition(Engine::Vector3 position) {
    m_Position = position;
    UpdateHorizontalEdges();
    UpdateVerticalEdges();
}

void OrthographicRange::SetWidth(float width) {
    m_Width = width;
    UpdateHorizontalEdges();
}

void OrthographicRange::SetHeight(float height) {
    m_Height = height;
    UpdateVerticalEdges();
}

// Centre x 1 and width 4 give Left -1 and Right 3.
void OrthographicRange::UpdateHorizontalEdges() {
    m_Left = m_Position.x - m_Width / 2;
    m_Right = m_Position.x + m_Width / 2;
}

// World y grows upwards, so a positive height puts Top above Bottom.
void OrthographicRange::UpdateVerticalEdges() {
    m_Top = m_Position.y + m_Height / 2;
    m_Bottom = m_Position.y - m_Height / 2;
}

}  // namespace Korvan::Essential
