#pragma once
// Plays authored camera-rig poses (stages) in step with the hero's descent.
#include "platform/engine/InstanceRecord.h"
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace Korvan::SDK {

struct CameraMovementStage {
    float Duration = 1.2f;
    Engine::Vector3 Position;
    Engine::Vector3 Rotation;  // Euler angles in degrees
    Tween::Ease Ease = Tween::Ease::Linear;

    CameraMovementStage() = default;
    explicit CameraMovementStage(float duration) : Duration(duration) {}
};

class CameraMovementTween : public Engine::Behaviour {
public:
    std::vector<CameraMovementStage> Stages = {CameraMovementStage(1.2f)};
    Tween::Sequence m_Sequence;

    static CameraMovementTween* Instance() { return Engine::InstanceRecord<CameraMovementTween>::Get(); }

    void Awake() override { Engine::InstanceRecord<CameraMovementTween>::Record(*this); }
    // Moves the rig to the stage's local pose; a running move is not stopped first.
    void Move(int stageIndex);
    void StopMove();

private:
    unsigned m_SequenceId = 0;
};

}  // namespace Korvan::SDK
