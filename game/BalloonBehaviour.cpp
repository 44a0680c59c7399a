/*
 * Plays out what a pin touch does to a balloon or a bomb. A model's trigger reaches its balloon,
 * which bursts at once if plain; a fuse raises FuseIgnited instead and leaves the bursting to its
 * subscriber. A balloon given a bomb hides itself, relays the bomb's touch through
 * BombTriggerEntered and earns nothing. Later stages run from timers and tween callbacks, and
 * m_IsExploded lets a balloon burst once however many calls arrive.
 */
#include "game/BalloonBehaviour.h"

#include "platform/engine/Wiring.h"
#include "essential/Analytics.h"
#include "essential/DelayTimer.h"
#include "game/AssetTree.h"
#include "essential/GameStateInfo.h"
#include "game/BombBehaviour.h"
#include "game/Feedback.h"
#include "game/PinBehaviour.h"
#include "game/Shared.h"
#include "kit/extensions/EntityEx.h"
#include "kit/popup/ScoreRewardBehaviour.h"
#include "kit/tween/ExplosionTween.h"
#include "kit/tween/MainCameraShakeTween.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/HapticsService.h"
#include "platform/tween/Tween.h"

namespace Korvan::Game {

using Essential::Analytics;
using Services::HapticPreset;
using Services::HapticsService;

// --- Model ----------------------------------------------------------------------------------------

void BalloonModelBehaviour::Start() {
    Analytics::Guarded([&] { SDK::EntityEx::ChangeLayer(&GetEntity(), c_Layer, false); });
}

void BalloonModelBehaviour::OnTriggerEnter(Engine::Collider* other) {
    Analytics::Guarded([&] {
        if (!Shared::FirstPinContact(m_IsTriggerEntered, other)) return;
        TriggerEntered.Invoke();
    });
}

// --- Balloon ----------------------------------------------------------------------------------------

void BalloonBehaviour::Start() {
    Analytics::Guarded([&] {
        Engine::Wired(BalloonModelBehaviour, "BalloonBehaviour.BalloonModelBehaviour");
        m_Subscriptions.Add(BalloonModelBehaviour->TriggerEntered, this, &BalloonBehaviour::OnModelTriggerEntered);
    });
}

void BalloonBehaviour::OnDisable() {
    // The pulse loops without end, so it would go on changing the material of a disabled balloon
    // if it were not killed here.
    Analytics::Guarded([&] { m_FuseTweener.Kill(); });
}

// A fuse does not call its own Explode: the cluster does so by timer, the fuse being first with a
// delay of 0. A fuse without subscribers ignores the touch, haptic included.
void BalloonBehaviour::OnModelTriggerEntered() {
    Analytics::Guarded([&] {
        if (!m_IsFuse) {
            Explode();
        } else if (FuseIgnited.HasSubscribers()) {
            HapticsService::Play(HapticPreset::MediumImpact);
            FuseIgnited.Invoke();
        }
    });
}

void BalloonBehaviour::Explode() {
    Analytics::Guarded([&] {
        if (m_IsExploded) return;
        // Set before the bomb check, so a replaced balloon counts as exploded too. A chain timer
        // that comes after the pin has burst this balloon ends at the line above.
        m_IsExploded = true;
        if (m_BombBehaviour) return;  // replaced by a bomb: stays hidden, earns nothing
        Engine::Wired(ExplosionTween, "BalloonBehaviour.ExplosionTween");
        ExplosionTween->Call();
        Essential::DelayTimer::Create(c_ScoreDelay, Engine::Callback<>(this, &BalloonBehaviour::ShowScoreReward));
        Engine::Wired(ParticleObject, "BalloonBehaviour.ParticleObject");
        ParticleObject->SetActive(true);
        HapticsService::Play(HapticPreset::SoftImpact);
        if (m_ChainStep >= 0)
            Feedback::ChainPop(m_ChainStep);
        else
            AssetTree::Require(AssetTree::Tree().ExplodeAudio, "ExplodeAudio").Play();
    });
}

// Runs 0.2 s after Explode, which leaves the explosion tween that long to show before the model is
// hidden. The balloon's own entity stays active.
void BalloonBehaviour::ShowScoreReward() {
    Analytics::Guarded([&] {
        auto& tpl = AssetTree::Require(AssetTree::Tree().ScoreRewardTemplate, "ScoreRewardTemplate");
        SDK::ScoreRewardBehaviour::Show(tpl, 1, GetTransform().Position(), Engine::Vector3::Zero());
        Engine::Wired(BalloonModelBehaviour, "BalloonBehaviour.BalloonModelBehaviour");
        BalloonModelBehaviour->GetEntity().SetActive(false);
    });
}

void BalloonBehaviour::ChangeToFuse(const Engine::Transform& anchor, float reach) {
    Analytics::Guarded([&] {
        m_IsFuse = true;
        if (!MeshRenderer) return;
        // The swap comes before GetFloat, so the start value is the fuse material's and not the
        // former one's. The outline runs from v to two fifths of it: 0.05 shrinks to 0.02 in 0.6
        // s, then starts again from 0.05.
        MeshRenderer->SetSharedMaterial(FuseMaterial);
        std::shared_ptr<Engine::Material> own = MeshRenderer->material();
        float v = own->GetFloat(c_OutlineKey);
        m_FuseTweener = Tween::MaterialFloat(own, c_OutlineKey, v / 5 * 2, c_FusePulseDuration)
                            .SetEase(Tween::Ease::OutCubic)
                            .SetLoops(-1, Tween::LoopType::Restart)
                            .SetFarAnchor(anchor, reach);
    });
}

// The bomb takes the balloon's parent and position, so it belongs to the cluster from here on.
// Setting m_BombBehaviour is what makes Explode return early and ShrinkBomb act. The balloon goes
// inactive but keeps its subscription, which still relays the bomb's touch.
void BalloonBehaviour::ToBomb(BombBehaviour& bomb) {
    Analytics::Guarded([&] {
        m_BombBehaviour = &bomb;
        m_Subscriptions.Add(bomb.TriggerEntered, this, &BalloonBehaviour::OnBombTriggerEntered);
        bomb.GetTransform().SetParent(GetTransform().Parent());
        bomb.GetTransform().SetPosition(GetTransform().Position());
        GetEntity().SetActive(false);
    });
}

void BalloonBehaviour::OnBombTriggerEntered(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] { BombTriggerEntered.Invoke(explosionPosition); });
}

void BalloonBehaviour::ShrinkBomb() {
    Analytics::Guarded([&] {
        if (m_BombBehaviour) m_BombBehaviour->Shrink();
    });
}

void BalloonBehaviour::ImpactByBomb(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] {
        Essential::DelayTimer::Create<Engine::Vector3>(
            c_ImpactDelay, Engine::Callback<Engine::Vector3>(this, &BalloonBehaviour::DelayImpact), explosionPosition);
    });
}

void BalloonBehaviour::DelayImpact(Engine::Vector3 explosionPosition) {
    Analytics::Guarded([&] {
        GetEntity().AddComponent<Engine::SphereCollider>();
        auto* body = GetEntity().AddComponent<Engine::Rigidbody>();
        // With gravity off, the blast alone sets the balloon moving. It is hidden 2 s later, about
        // 2.2 s after the bomb was touched.
        body->SetUseGravity(false);
        body->AddExplosionForce(10, explosionPosition, 3, 20, Engine::ForceMode::Force);
        Essential::DelayTimer::Create(c_ThrownLifetime, Engine::Callback<>(this, &BalloonBehaviour::DeactivateObject));
    });
}

void BalloonBehaviour::DeactivateObject() {
    Analytics::Guarded([&] { GetEntity().SetActive(false); });
}

// --- Bomb ---------------------------------------------------------------------------------------------

void BombBehaviour::OnTriggerEnter(Engine::Collider* other) {
    Analytics::Guarded([&] {
        if (!Shared::FirstPinContact(m_IsTriggerEntered, other)) return;
        Explode();
        // Lose is set before the pin is looked up: a missing pin still loses the game, but the
        // throw skips TriggerEntered and the balloons are not thrown.
        Essential::GameStateInfo::Singleton().Update(Essential::GameState::Lose);
        Engine::Vector3 position = GetTransform().Position();
        if (!PinBehaviour::Instance()) throw NullReferenceException("there is no pin");
        PinBehaviour::Instance()->ImpactByBomb(position);
        TriggerEntered.Invoke(position);
    });
}

void BombBehaviour::Explode() {
    Analytics::Guarded([&] {
        Engine::Wired(ExplosionTween, "BombBehaviour.ExplosionTween");
        ExplosionTween->Call();
        Engine::Entity& effect = AssetTree::Require(AssetTree::Tree().BombParticleObj, "BombParticleObj");
        Engine::Instantiate(effect, GetTransform().Position(), Engine::Quaternion::Identity());
        SDK::MainCameraShakeTween::Instance().Call();
        Feedback::BombExploded();
    });
}

void BombBehaviour::Shrink() {
    Analytics::Guarded([&] {
        // The collider goes first, as a bomb still shrinking could otherwise be touched and lose
        // the game after the fuse was lit.
        DisableCollider();
        Tween::Scale(GetTransform(), 0.0f, c_ShrinkDuration)
            .SetEase(Tween::Ease::InBack)
            .OnComplete(Engine::Callback<>(this, &BombBehaviour::OnShrunk));
    });
}

void BombBehaviour::OnShrunk() {
    Analytics::Guarded([&] {
        if (ParticleObj) ParticleObj->SetActive(false);
    });
}

void BombBehaviour::DisableCollider() {
    Engine::Wired(Collider, "BombBehaviour.Collider");
    Collider->SetEnabled(false);
}

void BombBehaviour::OnDestroy() {
    // A shrink still running must not go on scaling a transform that is being destroyed.
    Analytics::Guarded([&] { Tween::KillTweensOf(&GetTransform()); });
}

}  // namespace Korvan::Game
