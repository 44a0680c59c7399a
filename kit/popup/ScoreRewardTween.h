#pragma once
// The motion of a score pop-up: rise and grow in, hold, shrink away, then destroy itself.
// DriftAway moves it OffsetX sideways away from the main camera's line of sight (where the
// camera's subject is) and OffsetY up, so the label never passes behind the subject.
#include "kit/tween/RestartWhenEnabledTween.h"
#include "platform/tween/Ease.h"

namespace Korvan::SDK {

class ScoreRewardTween : public Internal::RestartWhenEnabledTween {
public:
    enum class ScoreRewardMode { None = 0, MoveX = 1, MoveY = 2, MoveZ = 3, DriftAway = 4 };

    static constexpr float c_Duration = 0.4f;
    static constexpr float c_RetractionDelay = 0.1f;
    static constexpr float c_DestroyDelay = 0.1f;

    ScoreRewardMode Mode = ScoreRewardMode::None;
    float OffsetX = 0, OffsetY = 0, OffsetZ = 0;
    bool EnableScale = true;
    bool EnableRetraction = true;
    const Tween::Ease r_MoveEase = Tween::Ease::OutBack;
    const Tween::Ease r_ScaleEase = Tween::Ease::OutExpo;
    const Tween::Ease r_RetractionEase = Tween::Ease::OutCirc;

    ScoreRewardTween() = default;
    ScoreRewardTween(const ScoreRewardTween& o)
        : RestartWhenEnabledTween(o), Mode(o.Mode), OffsetX(o.OffsetX), OffsetY(o.OffsetY), OffsetZ(o.OffsetZ),
          EnableScale(o.EnableScale), EnableRetraction(o.EnableRetraction) {}

    void OnTweenCompleted();

protected:
    void CreateTweener() override;

private:
    void DestroyObject();
};

}  // namespace Korvan::SDK
