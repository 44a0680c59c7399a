/*
 * Builds a short fading scale shake, played afresh at each enabling.
 */
#include "kit/tween/RestartButtonTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void RestartButtonTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        // With b_Tween left empty, ImproveTween returns early and a restart does nothing.
        if (restartButtonTweenMode != RestartButtonTweenMode::ShakeScale) return;
        b_Tween = Tween::ShakeScale(GetTransform(), c_Duration, c_ShakeStrength,
                                    {.vibrato = c_ShakeVibrato, .randomness = 90.0f, .fadeOut = true});
    });
}

}  // namespace Korvan::SDK
