#pragma once
// A camera's sky, drawn behind everything that camera sees instead of its plain background: a
// vertical gradient from `top` to `bottom` with streaks of far haze (up to a third brighter) that
// move with the camera's height at `parallax` of the scene's speed (0 keeps them fixed on the
// screen), so the sky seems far away. Put it on the camera's entity.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Render {

class SkyGradient : public Engine::Component {
public:
    Engine::Color top{0.30f, 0.58f, 0.92f, 1};
    Engine::Color bottom{0.80f, 0.92f, 1.0f, 1};
    float parallax = 0.12f;
};

}  // namespace Korvan::Render
