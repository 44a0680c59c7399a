#include "kit/tween/MainCameraShakeTween.h"

#include "essential/Analytics.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

Engine::Ref<MainCameraShakeTween> MainCameraShakeTween::s_Instance;

MainCameraShakeTween& MainCameraShakeTween::Instance() {
    if (!s_Instance) {
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera)
            throw NullReferenceException("MainCameraShakeTween.Instance: there is no main camera (an enabled camera tagged \"MainCamera\")");
        s_Instance = camera->GetEntity().AddComponent<MainCameraShakeTween>();
    }
    return *s_Instance;
}

void MainCameraShakeTween::Awake() {
    Essential::Analytics::Guarded([&] {
        if (!s_Instance) s_Instance = this;
    });
    RestartOnCallTween::Awake();
}

void MainCameraShakeTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        b_Tween = Tween::ShakePosition(GetTransform(), Duration, Engine::Vector3{0.1f, 0.1f, StrengthZ},
                                       {.vibrato = c_Vibrato, .randomness = 90.0f, .snapping = false, .fadeOut = true});
        b_Tween.SetDelay(Delay);
    });
}

}  // namespace Korvan::SDK
