#pragma once
// Equations on the engine's vectors: the parabola through three points.
#include <cstdint>

#include "platform/engine/Math.h"

namespace Korvan::Module {

enum class OpenDirection : int32_t { None = 0, Up = 1, Down = 2 };

class Equation {
public:
    virtual ~Equation() = default;

protected:
    Equation() = default;
};

// y = m_A x^2 + m_B x + m_C through three points; points with a repeated x leave every
// coefficient 0 and the direction None.
class QuadraticEquation : public Equation {
public:
    QuadraticEquation(Engine::Vector2 point1, Engine::Vector2 point2, Engine::Vector2 point3);

    float GetPoint(float x) const { return m_A * x * x + m_B * x + m_C; }

    OpenDirection Direction() const { return m_OpenDirection; }
    float A() const { return m_A; }
    float B() const { return m_B; }
    float C() const { return m_C; }

private:
    void SolvingEquation(Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3);

    OpenDirection m_OpenDirection = OpenDirection::None;
    float m_A = 0, m_B = 0, m_C = 0;
};

}  // namespace Korvan::Module
