#pragma once
// Restarts its tween whenever it is enabled: every enabling plays it from its start.
#include "kit/tween/TweenComponent.h"

namespace Korvan::SDK::Internal {

class RestartWhenEnabledTween : public TweenComponent {
public:
    void OnEnable() override { RestartTween(); }
};

}  // namespace Korvan::SDK::Internal
