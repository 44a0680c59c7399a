#pragma once
// Meant to fade an audio source in; it builds no tween, so enabling it has no effect.
#include "kit/tween/RestartWhenEnabledTween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Korvan::SDK {

class AudioSourceFadeInTween : public Internal::RestartWhenEnabledTween {
public:
    // The audio source (a component until audio sources exist in the engine).
    Engine::Ref<Engine::Component> AudioSource;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
