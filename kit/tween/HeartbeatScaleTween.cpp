/*
 * Builds an endless pulse from the object's present scale to a multiple of it.
 */
#include "kit/tween/HeartbeatScaleTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void HeartbeatScaleTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        Engine::Transform& t = GetTransform();
        Engine::Vector3 end = t.LocalScale();
        for (int axis = 0; axis < 3; ++axis)
            if (Axis[axis] != 0.0f) end[axis] *= Scale;
        // Seconds per pulse: a HeartRate of 120 gives 60 / 120 = 0.5.
        b_Tween = Tween::Scale(t, end, c_NormalHeartRate / HeartRate);
        b_Tween.SetEase(Tween::Ease::OutElastic).SetLoops(-1, Tween::LoopType::Restart);
    });
}

}  // namespace Korvan::SDK
