#pragma once
#include "platform/engine/Math.h"

namespace Korvan::Module {

class Circle {
public:
    // The point at `degrees` on the circle about `axis` (forward, up or right, compared with the
    // engine's vector equality); the centre for any other axis or a radius not above 0.
    static Engine::Vector3 GetPoint(Engine::Vector3 center, float radius, float degrees, Engine::Vector3 axis);
};

}  // namespace Korvan::Module
