/*
 * Builds an endless shrink to 0.8 that slows towards its end, then jumps back to the starting
 * scale.
 */
#include "kit/tween/TapHandTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void TapHandTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        b_Tween = Tween::Scale(GetTransform(), c_EndScale, c_Duration);
        b_Tween.SetEase(Tween::Ease::OutQuart).SetLoops(-1, Tween::LoopType::Restart);
    });
}

}  // namespace Korvan::SDK
