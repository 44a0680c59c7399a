#pragma once
// A gentle up-and-down bob of a model part around where it was laid out, on game time (it
// stops while the game is paused). Visual only: it moves nothing with a collider.
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::Content {

class BobBehaviour : public Engine::Behaviour {
public:
    float Height = 0.025f;  // world units above and below the rest position
    float Period = 1.1f;    // seconds

    void Start() override { m_Rest = GetTransform().LocalPosition(); }
    void LateUpdate() override {
        const float phase = Engine::Time::time() * 2.0f * Engine::Mathf::PI / Period;
        GetTransform().SetLocalPosition(m_Rest + Engine::Vector3{0, Height * std::sin(phase), 0});
    }

private:
    Engine::Vector3 m_Rest;
};

}  // namespace Korvan::Content
