/*
 * Sets one fixed field of view when the object starts, if ScreenCompatibility finds the screen
 * narrower than standard. That answer rests on the aspect stored by ScreenCompatibility::Init,
 * which therefore has to run before Start.
 */
#include "essential/screen/CameraCompatibilityBehaviour.h"

#include "essential/Analytics.h"
#include "essential/screen/ScreenCompatibility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

using Essential::Analytics;
using Essential::ScreenCompatibility;

void CameraCompatibilityBehaviour::Start() { SetScreenCompatibility(); }

void CameraCompatibilityBehaviour::SetScreenCompatibility() {
    Analytics::Guarded([&] {
        // Passing true limits the test to the aspect, so a reduced safe area alone leaves the
        // camera as it is.
        if (!ScreenCompatibility::NeedIntervene(true)) return;
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera) camera = GetComponent<Engine::Camera>();
        if (!camera)
            throw NullReferenceException("CameraCompatibilityBehaviour on '" + GetEntity().Name() +
                                         "': no main camera and no camera on this object");
        camera->SetFieldOfView(iPhoneXFieldOfView);
    });
}

}  // namespace Korvan::SDK
