#pragma once
// Keeps a model facing the camera (identity world rotation) whatever its parent's turn: stars
// laid along a curve and platform labels are flat shapes seen from the front.
#include <cmath>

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
        // Turned means Quaternion::Angle(rotation, identity) > 0.01 degrees. Angle is 0 above a
        // |dot| of 1 - 1e-6 and at least 0.16 degrees at or below it, and NaN (not turned) for a
        // NaN dot, so the dot decides alone: `<=` is false for NaN too. It spares an acos.
        const float dot = Engine::Quaternion::Dot(t.Rotation(), Engine::Quaternion::Identity());
        if (std::fabs(dot) <= 1.0f - 1e-6f)
            t.SetRotation(Engine::Quaternion::Identity());
        else
            m_UprightVersion = version;
    }

private:
    uint64_t m_UprightVersion = ~uint64_t{0};  // the transform's version when last found upright
};

}  // namespace Korvan::Content
