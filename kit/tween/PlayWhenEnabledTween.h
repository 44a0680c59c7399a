#pragma once
// Plays its tween whenever it is enabled: a disabled and re-enabled component resumes where it
// was paused.
#include "kit/tween/TweenComponent.h"

namespace Korvan::SDK::Internal {

class PlayWhenEnabledTween : public TweenComponent {
public:
    void OnEnable() override { PlayTween(); }
};

}  // namespace Korvan::SDK::Internal
