#pragma once
// A trapezoid with horizontal top and bottom edges at one z. Shape preconditions are asserted
// (a failed check is logged and the operation goes on).
#include "platform/engine/Math.h"

namespace Korvan::Module {

class IsoscelesTrapezoid {
public:
    // The x range inside the trapezoid at height y; always true.
    static bool GetMinMaxAlongLeg(Engine::Vector3 topLeft, Engine::Vector3 topRight, Engine::Vector3 bottomRight,
                                  Engine::Vector3 bottomLeft, float y, float& xMin, float& xMax);
    // A random x inside the trapezoid at height y.
    static float GetRandomValueAlongLeg(Engine::Vector3 topLeft, Engine::Vector3 topRight, Engine::Vector3 bottomRight,
                                        Engine::Vector3 bottomLeft, float y);
    // A random point inside the trapezoid.
    static Engine::Vector3 GetPoint(Engine::Vector3 topLeft, Engine::Vector3 topRight, Engine::Vector3 bottomRight,
                                    Engine::Vector3 bottomLeft);
};

}  // namespace Korvan::Module
