#pragma once
// A pulse of the object's scale on the chosen axes, at a heart rate.
#include "kit/tween/PlayWhenEnabledTween.h"
#include "platform/engine/Math.h"

namespace Korvan::SDK {

class HeartbeatScaleTween : public Internal::PlayWhenEnabledTween {
public:
    static constexpr float c_NormalHeartRate = 60.0f;  // one pulse a second at the default rate

    Engine::Vector3 Axis{1, 1, 1};  // axes whose component is not 0 pulse
    float Scale = 1.2f;             // authoring range 0.5 to 2
    float HeartRate = 60.0f;        // beats per minute, authoring range 40 to 120

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
