#pragma once
// An endless spin about a local axis at a steady speed.
#include "kit/tween/PlayWhenEnabledTween.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK {

class CycleRotationTween : public Internal::PlayWhenEnabledTween {
public:
    Engine::Vector3 Axis{0, 0, 1};
    float Speed = 360.0f;  // degrees per second (authoring range 1 to 360)
    bool Clockwise = true;
    Korvan::Tween::Ease Ease = Korvan::Tween::Ease::Linear;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
