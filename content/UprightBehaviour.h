#pragma once
// Keeps a model facing the camera (identity world rotation) whatever its parent's turn: stars
// laid along a curve and platform labels are flat shapes seen from the front.
#include "platform/engine/World.h"

namespace Korvan::Content {

class UprightBehaviour : public Engine::Behaviour {
public:
    void LateUpdate() override {
        // A pose found upright stays so until it or a parent changes.
        Engine::Transform& t = GetTransform();
        const uint64_t version = t.Version();
        if (&t == m_UprightTransform && version == m_UprightVersion) return;
        // Only when turned: an unchanged transform keeps physics from re-syncing its collider.
        if (Engine::Quaternion::Angle(t.Rotation(), Engine::Quaternion::Identity()) > 0.01f) {
            t.SetRotation(Engine::Quaternion::Identity());
            m_UprightTransform = nullptr;
        } else {
            m_UprightTransform = &t;
            m_UprightVersion = version;
        }
    }

private:
    // The transform last found upright (a clone has its own) and its version then.
    const Engine::Transform* m_UprightTransform = nullptr;
    uint64_t m_UprightVersion = 0;
};

}  // namespace Korvan::Content
