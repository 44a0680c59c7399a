/*
 * Finds or adds the one recorded shake component and builds its tween, a fading position shake
 * that starts after a short delay.
 */
#include "kit/tween/MainCameraShakeTween.h"

#include "essential/Analytics.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/InstanceRecord.h"

namespace Korvan::SDK {

MainCameraShakeTween& MainCameraShakeTween::Instance() {
    using Record = Engine::InstanceRecord<MainCameraShakeTween>;
    if (MainCameraShakeTween* live = Record::Get()) return *live;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera)
        throw NullReferenceException("MainCameraShakeTween.Instance: there is no main camera (an enabled camera tagged \"MainCamera\")");
    MainCameraShakeTween* added = camera->GetEntity().AddComponent<MainCameraShakeTween>();
    // Recorded here as well as in Awake, so the dereference below does not depend on Awake having
    // run.
    Record::RecordFirst(*added);
    return *Record::Get();
}

void MainCameraShakeTween::Awake() {
    Essential::Analytics::Guarded([&] { Engine::InstanceRecord<MainCameraShakeTween>::RecordFirst(*this); });
    // Kept outside the guarded call above: an exception while recording is reported there, and the
    // base still builds the tween.
    RestartOnCallTween::Awake();
}

void MainCameraShakeTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        b_Tween = Tween::ShakePosition(GetTransform(), Duration, Engine::Vector3{c_StrengthXY, c_StrengthXY, StrengthZ},
                                       {.vibrato = c_Vibrato, .randomness = 90.0f, .snapping = false, .fadeOut = true});
        b_Tween.SetDelay(Delay);
    });
}

}  // namespace Korvan::SDK
