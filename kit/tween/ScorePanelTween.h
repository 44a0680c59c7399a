#pragma once
// The score panel pops in from a tenth of its size, once per enabling.
#include "kit/tween/RestartWhenEnabledTween.h"

namespace Korvan::SDK {

class ScorePanelTween : public Internal::RestartWhenEnabledTween {
public:
    static constexpr float c_EndScale = 0.1f;  // the scale it grows from
    static constexpr float c_Duration = 0.3f;

protected:
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
