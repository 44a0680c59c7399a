/*
 * Builds the tween sequence of a score label and removes the label once it has played.
 * CreateTweener chains a move, an optional grow-in and an optional shrink; the end of the sequence
 * calls OnTweenCompleted, which starts a timer that calls DestroyObject. Each stage has its own
 * guarded block, since each is entered separately.
 */
#include "kit/popup/ScoreRewardTween.h"

#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

using Essential::Analytics;

void ScoreRewardTween::CreateTweener() {
    Analytics::Guarded([&] {
        Engine::Transform& t = GetTransform();
        Tween::Sequence sequence = Tween::Sequence::Create();
        b_Tween = sequence;
        // Read once, so the offsets count from where the label stands now: a local y of 1 with
        // OffsetY 2 ends at 3.
        Engine::Vector3 local = t.LocalPosition();
        switch (Mode) {
            case ScoreRewardMode::MoveX: sequence.Append(Tween::LocalMoveX(t, local.x + OffsetX, c_Duration).SetEase(r_MoveEase)); break;
            case ScoreRewardMode::MoveY: sequence.Append(Tween::LocalMoveY(t, local.y + OffsetY, c_Duration).SetEase(r_MoveEase)); break;
            case ScoreRewardMode::MoveZ: sequence.Append(Tween::LocalMoveZ(t, local.z + OffsetZ, c_Duration).SetEase(r_MoveEase)); break;
            case ScoreRewardMode::DriftAway: {
                // Away from the camera's x; straight in front of it, to the right.
                const Engine::Camera* cam = Engine::Camera::main();
                const float side = cam && t.Position().x < cam->GetTransform().Position().x ? -1.0f : 1.0f;
                sequence.Append(Tween::LocalMove(t, local + Engine::Vector3{side * OffsetX, OffsetY, 0}, c_Duration).SetEase(r_MoveEase));
                break;
            }
            case ScoreRewardMode::None: break;
        }
        // Inserted at time 0, so it runs alongside the move, while the shrink is appended after
        // both. With all steps on: 0.4 s in, 0.1 s pause, 0.4 s shrink, then 0.1 s until
        // destruction.
        if (EnableScale) sequence.Insert(0.0f, Tween::Scale(t, 0.0f, c_Duration).From().SetEase(r_ScaleEase));
        if (EnableRetraction)
            sequence.Append(Tween::Scale(t, 0.0f, c_Duration).SetEase(r_RetractionEase).SetDelay(c_RetractionDelay));
        sequence.OnComplete(Engine::Callback<>(this, &ScoreRewardTween::OnTweenCompleted));
    });
}

void ScoreRewardTween::OnTweenCompleted() {
    Analytics::Guarded([&] {
        Essential::DelayTimer::Create(c_DestroyDelay, Engine::Callback<>(this, &ScoreRewardTween::DestroyObject));
    });
}

void ScoreRewardTween::DestroyObject() {
    Analytics::Guarded([&] { GetWorld().Destroy(&GetEntity()); });
}

}  // namespace Korvan::SDK
