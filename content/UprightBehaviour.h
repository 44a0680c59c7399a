#pragma once
// Keeps a model facing the camera (identity world rotation) whatever its parent's turn: stars
// laid along a curve and platform labels are flat shapes seen from the front.
#include "platform/engine/World.h"

namespace Korvan::Content {

class UprightBehaviour : public Engine::Behaviour {
public:
    void LateUpdate() override {
        // A pose found upright stays so until it or a parent changes. (A clone's transform takes
        // a new version when it is made, so a version copied from its original never matches.)
        Engine::Transform& t = GetTransform();
        const uint64_t version = t.Version();
        if (version == m_UprightVersion) return;
        // Only when turned: an unchanged transform keeps physics from re-syncing its collider.
        if (Engine::Quaternion::Angle(t.Rotation(), Engine::Quaternion::Identity()) > 0.01f)
            t.SetRotation(Engine::Quaternion::Identity());
        else
            m_UprightVersion = version;
    }

private:
    uint64_t m_UprightVersion = ~uint64_t{0};  // the transform's version when last found upright
};

}  // namespace Korvan::Content
