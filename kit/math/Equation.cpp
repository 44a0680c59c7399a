/*
 * Fits a parabola through three points in Lagrange form and expands it into plain coefficients.
 */
#include "kit/math/Equation.h"

namespace Korvan::Module {

QuadraticEquation::QuadraticEquation(Engine::Vector2 point1, Engine::Vector2 point2, Engine::Vector2 point3) {
    SolvingEquation(point1, point2, point3);
}

void QuadraticEquation::SolvingEquation(Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3) {
    const float x1 = p1.x, x2 = p2.x, x3 = p3.x;
    const float d1 = (x1 - x2) * (x1 - x3);
    const float d2 = (x2 - x1) * (x2 - x3);
    const float d3 = (x3 - x1) * (x3 - x2);
    // The divisions below need all three products non-zero; returning before a member is written
    // keeps the defaults.
    if (d1 == 0 || d2 == 0 || d3 == 0) return;
    const float u = p1.y / d1, v = p2.y / d2, w = p3.y / d3;
    // (0,0), (1,1), (2,4) give u = 0, v = -1, w = 2, so m_A = 1, m_B = 0, m_C = 0.
    m_A = u + v + w;
    m_B = -u * (x2 + x3) - v * (x1 + x3) - w * (x1 + x2);
    m_C = u * x2 * x3 + v * x1 * x3 + w * x1 * x2;
    m_OpenDirection = m_A == 0 ? OpenDirection::None : (m_A > 0 ? OpenDirection::Up : OpenDirection::Down);
}

}  // namespace Korvan::Module
