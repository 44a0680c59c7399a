/*
 * Turns slide input into sideways pin movement, and game states into the hero's descent. The first
 * slide moves the state from Ready to Playing; the hero hears Playing and runs BeginMove, Move and
 * EndMove, each started by the completion of the tween before it, while the camera rig plays stage
 * 0 and later stage 1. Losing stops both hero and camera, whereas winning only schedules the next
 * state. The later legs read the lowest cluster's y and the end height from Shared, so both must
 * be set by then.
 */
#include "game/PinBehaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Wiring.h"
#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "essential/input/SlideBehaviour.h"
#include "game/Shared.h"
#include "kit/camera/CameraMovementTween.h"
#include "kit/extensions/TransformEx.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace Korvan::Game {

using Essential::Analytics;
using Essential::GameState;
using Essential::GameStateInfo;

namespace {
SDK::CameraMovementTween& CameraRig() {
    SDK::CameraMovementTween* rig = SDK::CameraMovementTween::Instance();
    if (!rig) throw NullReferenceException("there is no CameraMovementTween");
    return *rig;
}
}  // namespace

// --- Pin ----------------------------------------------------------------------------------------------

void PinBehaviour::Awake() {
    Analytics::Guarded([&] {
        Engine::InstanceRecord<PinBehaviour>::Record(*this);
        Engine::Wired(SlideBehaviour, "PinBehaviour.SlideBehaviour");
        m_Subscriptions.Add(SlideBehaviour->SlidStarted, this, &PinBehaviour::OnSlidStarted);
        m_Subscriptions.Add(SlideBehaviour->HorizontalSliding, this, &PinBehaviour::OnHorizontalSliding);
    });
}

void PinBehaviour::OnSlidStarted() {
    Analytics::Guarded([&] {
        // Only Ready advances, so a slide that starts later in the level leaves the state alone.
        if (GameStateInfo::Singleton().State == GameState::Ready) GameStateInfo::Singleton().Update(GameState::Playing);
    });
}

void PinBehaviour::OnHorizontalSliding(float xDelta) {
    Analytics::Guarded([&] {
        if (GameStateInfo::Singleton().State != GameState::Playing) return;
        float x = GetTransform().Position().x;
        // c_MinX is negative, so its negation is the right-hand bound. From x = 1.4 a delta of
        // 0.05 gives 1.4 + 0.05 * 6 = 1.7, which is held at 1.5.
        SDK::TransformEx::SetPosX(&GetTransform(), std::clamp(x + xDelta * c_Speed, c_MinX, -c_MinX));
    });
}

void PinBehaviour::ImpactByBomb(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] {
        Essential::DelayTimer::Create<Engine::Vector3>(
            c_ImpactDelay, Engine::Callback<Engine::Vector3>(this, &PinBehaviour::DelayImpact), explosionPosition);
    });
}

void PinBehaviour::DelayImpact(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] {
        auto* body = GetEntity().GetComponent<Engine::Rigidbody>();
        if (!body) throw NullReferenceException("PinBehaviour: the pin has no rigid body");
        body->SetUseGravity(false);
        // A kinematic body ignores forces, so this has to come before the explosion force or the
        // pin would stay put.
        body->SetIsKinematic(false);
        body->AddExplosionForce(100, explosionPosition, 3, 100, Engine::ForceMode::Force);
        // The count starts at the push, so the pin goes about 0.2 + 2.0 = 2.2 seconds after
        // ImpactByBomb.
        Essential::DelayTimer::Create(c_ThrownLifetime, Engine::Callback<>(this, &PinBehaviour::DeactivateObject));
    });
}

void PinBehaviour::DeactivateObject() {
    Analytics::Guarded([&] { GetEntity().SetActive(false); });
}

// --- Hero ---------------------------------------------------------------------------------------------

void HeroBehaviour::Awake() {
    Analytics::Guarded([&] {
        auto& o = Essential::GameStateObservable::Singleton();
        m_Subscriptions.Add(o.Playing, this, &HeroBehaviour::OnPlaying);
        m_Subscriptions.Add(o.Win, this, &HeroBehaviour::OnWin);
        m_Subscriptions.Add(o.Won, this, &HeroBehaviour::OnWon);
        m_Subscriptions.Add(o.Lose, this, &HeroBehaviour::OnLose);
        m_Subscriptions.Add(o.Lost, this, &HeroBehaviour::OnLost);
    });
}

void HeroBehaviour::OnDestroy() {
    Analytics::Guarded([&] { StopMove(); });
}

void HeroBehaviour::OnPlaying() {
    Analytics::Guarded([&] { BeginMove(); });
}
// Unlike OnLose this leaves the tweens alone, so the descent can run on while Won is pending.
void HeroBehaviour::OnWin() {
    Analytics::Guarded([] { GameStateInfo::Singleton().LazyUpdate(GameState::Won, 2.0f); });
}
void HeroBehaviour::OnWon() {
    Analytics::Guarded([] { GameStateInfo::Singleton().LazyUpdate(GameState::Accomplished, 0.02f); });
}
void HeroBehaviour::OnLose() {
    Analytics::Guarded([&] {
        StopMove();
        GameStateInfo::Singleton().LazyUpdate(GameState::Lost, 2.0f);
    });
}
void HeroBehaviour::OnLost() {
    Analytics::Guarded([] { GameStateInfo::Singleton().LazyUpdate(GameState::Over, 0.02f); });
}

void HeroBehaviour::BeginMove() {
    Analytics::Guarded([&] {
        // Brings the hero to y = 0 first; Move relies on that start when it works out its
        // duration.
        Tween::MoveY(GetTransform(), 0.0f, c_BeginDuration)
            .SetEase(Tween::Ease::InQuad)
            .OnComplete(Engine::Callback<>(this, &HeroBehaviour::Move));
        CameraRig().Move(0);
    });
}

void HeroBehaviour::Move() {
    Analytics::Guarded([&] {
        float target = Shared::s_LastBalloonClusterY();
        // The distance is |target| only because BeginMove ended at 0. A target of -12 takes 12 / 2
        // = 6 seconds.
        Tween::MoveY(GetTransform(), target, std::fabs(target) / c_Speed)
            .SetEase(Tween::Ease::Linear)
            .OnComplete(Engine::Callback<>(this, &HeroBehaviour::EndMove));
    });
}

void HeroBehaviour::EndMove() {
    Analytics::Guarded([&] {
        float y = Shared::s_LastBalloonClusterY();
        float h = Shared::s_EndHeight();
        // Covers the gap and the end zone at the same speed as Move, so the pace does not change
        // between legs. With y = -12 and h = 5.5 the hero goes to -20.5 in 8.5 / 2 = 4.25 seconds.
        Tween::MoveY(GetTransform(), y - (h + Shared::c_EndYOffset), (h + Shared::c_EndYOffset) / c_Speed).SetEase(Tween::Ease::Linear);
        CameraRig().Move(1);
    });
}

void HeroBehaviour::StopMove() {
    Analytics::Guarded([&] {
        // Killing a leg before it completes also breaks the chain, since the next leg starts only
        // from its completion.
        Tween::KillTweensOf(&GetTransform());
        // Tested here instead of going through CameraRig, which throws: OnDestroy also comes this
        // way, and the rig may already be gone.
        if (auto* camera = SDK::CameraMovementTween::Instance()) camera->StopMove();
    });
}

}  // namespace Korvan::Game
