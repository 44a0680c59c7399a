#include "kit/tween/CycleRotationTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void CycleRotationTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        const float sign = Clockwise ? 1.0f : -1.0f;
        // One full turn per loop; incremental loops add each turn to the last.
        b_Tween = Tween::LocalRotateBy(GetTransform(), Axis * 360.0f * sign, 360.0f / Speed);
        b_Tween.SetEase(Ease).SetLoops(-1, Tween::LoopType::Incremental);
    });
}

}  // namespace Korvan::SDK
