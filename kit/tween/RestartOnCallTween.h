#pragma once
// Restarts its tween when game code calls it.
#include "kit/tween/TweenComponent.h"

namespace Korvan::SDK::Internal {

class RestartOnCallTween : public TweenComponent {
public:
    virtual void Call() { RestartTween(); }
};

}  // namespace Korvan::SDK::Internal
