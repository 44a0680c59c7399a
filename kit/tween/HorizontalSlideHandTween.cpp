/*
 * Builds an endless linear slide between the object's starting local x and 230, one second each
 * way.
 */
#include "kit/tween/HorizontalSlideHandTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void HorizontalSlideHandTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        b_Tween = Tween::LocalMoveX(GetTransform(), c_XEndValue, c_Duration);
        b_Tween.SetEase(Tween::Ease::Linear).SetLoops(-1, Tween::LoopType::Yoyo);
    });
}

}  // namespace Korvan::SDK
