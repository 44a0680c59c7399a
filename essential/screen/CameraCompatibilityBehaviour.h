#pragma once
// Widens the view on screens narrower than 9:16 by giving the camera a larger field of view.
#include "platform/engine/Component.h"

namespace Korvan::SDK {

class CameraCompatibilityBehaviour : public Engine::Behaviour {
public:
    float iPhoneXFieldOfView = 70.0f;

    void Start() override;
    // On a narrower screen: the main camera's field of view (this object's camera when there is
    // no main camera) becomes iPhoneXFieldOfView.
    void SetScreenCompatibility();
};

}  // namespace Korvan::SDK
