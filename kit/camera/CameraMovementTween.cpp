#include "kit/camera/CameraMovementTween.h"

#include "essential/Analytics.h"
#include "platform/tween/Tween.h"

namespace Korvan::SDK {

using Essential::Analytics;

void CameraMovementTween::Move(int stageIndex) {
    Analytics::Guarded([&] {
        const CameraMovementStage& stage = Stages.at(static_cast<size_t>(stageIndex));
        m_Sequence = Tween::Sequence::Create();
        // Clears the field only while it still names this sequence: an older move that ends late
        // must not make a newer one unstoppable.
        const unsigned id = ++m_SequenceId;
        m_Sequence.OnKill([this, id, self = Engine::Ref<CameraMovementTween>(this)] {
            if (self && m_SequenceId == id) m_Sequence = {};
        });
        m_Sequence.Append(Tween::LocalMove(GetTransform(), stage.Position, stage.Duration).SetEase(stage.Ease));
        m_Sequence.Insert(0.0f, Tween::LocalRotate(GetTransform(), Engine::Quaternion::Euler(stage.Rotation), stage.Duration).SetEase(stage.Ease));
    });
}

void CameraMovementTween::StopMove() {
    Analytics::Guarded([&] {
        if (m_Sequence) m_Sequence.Kill();
    });
}

}  // namespace Korvan::SDK
