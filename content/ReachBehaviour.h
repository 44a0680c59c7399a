#pragma once
// An arm that keeps hold of something that moves: each frame it spans from its shoulder (a
// point in its parent's space) to `Target`, with `Hand` placed at the grip. The model's arm is
// a unit cylinder along y. Visual only: it reads the target and moves nothing with a collider.
#include <cmath>

#include "platform/engine/World.h"

namespace Korvan::Content {

class ReachBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Target;
    Engine::Ref<Engine::Transform> Hand;
    Engine::Vector3 Shoulder;  // in the parent's space
    float Thickness = 0.07f;

    void LateUpdate() override {
        Engine::Transform* parent = GetTransform().Parent();
        if (!Target || !parent) return;
        const Engine::Vector3 grip = parent->InverseTransformPoint(Target->Position()) + Engine::Vector3{0, 0, Shoulder.z};
        const Engine::Vector3 d = grip - Shoulder;
        GetTransform().SetLocalPose((Shoulder + grip) * 0.5f,
                                    Engine::Quaternion::Euler(0, 0, std::atan2(-d.x, d.y) * Engine::Mathf::Rad2Deg),
                                    {Thickness, d.Magnitude(), Thickness});
        if (Hand) Hand->SetLocalPosition(grip);
    }
};

}  // namespace Korvan::Content
