#pragma once
// Keeps a model facing the camera (identity world rotation) whatever its parent's turn: stars
// laid along a curve and platform labels are flat shapes seen from the front.
#include "platform/engine/World.h"

namespace Korvan::Content {

class UprightBehaviour : public Engine::Behaviour {
public:
    void LateUpdate() override {
        // Only when turned: an unchanged transform keeps physics from re-syncing its collider.
        if (Engine::Quaternion::Angle(GetTransform().Rotation(), Engine::Quaternion::Identity()) > 0.01f)
            GetTransform().SetRotation(Engine::Quaternion::Identity());
    }
};

}  // namespace Korvan::Content
