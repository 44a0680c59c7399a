/*
 * Runs the end zone: it lays stars along a randomly chosen curve, places the platforms beyond it
 * and handles the pin touching either. EndBehaviour::Awake picks and measures the curve, and Start
 * uses those results for the stars and the platform height. A star hit explodes and then shows its
 * points, while a platform hit multiplies the whole score and wins the level. Triggers and timers
 * drive these reactions, and the game state decides whether a platform still counts.
 */
#include "game/EndBehaviour.h"

#include <numeric>

#include "platform/engine/Wiring.h"
#include "essential/Analytics.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "essential/Score.h"
#include "game/AssetTree.h"
#include "game/Feedback.h"
#include "game/Shared.h"
#include "kit/curve/CurveLayoutEx.h"
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/IListEx.h"
#include "kit/extensions/TransformEx.h"
#include "kit/popup/ScoreRewardBehaviour.h"
#include "kit/tween/ExplosionTween.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/services/HapticsService.h"
#include "platform/tween/Tween.h"

namespace Korvan::Game {

using Essential::Analytics;
using Essential::GameState;
using Essential::GameStateInfo;

// --- Curve -------------------------------------------------------------------------------------------

float EndCurve::GetHeight() const {
    // Stays 0 when a check below throws, so the caller still gets a usable number.
    float h = 0;
    Analytics::Guarded([&] {
        if (!CurveMath || !CurveMath->GetCurve()) throw NullReferenceException("EndCurve.CurveMath is not set");
        const Curves::Curve& curve = *CurveMath->GetCurve();
        if (curve.PointsCount() < 2) throw Exception("EndCurve: an end curve needs at least two points");
        // Just the first two points matter; further points on the curve do not change the height.
        h = curve.Point(1).PositionLocal().z - curve.Point(0).PositionLocal().z;
    });
    return h;
}

// --- End zone ------------------------------------------------------------------------------------------

void EndBehaviour::Awake() {
    Analytics::Guarded([&] { Init(); });
}

// Runs from Awake because Start needs the curve, the star count and the step worked out here.
void EndBehaviour::Init() {
    EndCurve* chosen = Common::SDK::IEnumerableEx::Random(EndCurves).Get();
    if (!chosen) throw NullReferenceException("EndBehaviour.EndCurves is empty");
    Engine::Wired(Trans, "EndBehaviour.Trans");
    // The clone is used from here on, so resetting its transform below leaves the template in
    // EndCurves untouched.
    EndCurve* clone = Engine::Instantiate(*chosen, Trans.Get());
    m_EndCurve = clone;
    m_CurveMath = clone->CurveMath;
    if (!m_CurveMath) throw NullReferenceException("EndCurve.CurveMath is not set");
    m_StartCount = clone->StarCount;
    SDK::TransformEx::Reset(&m_CurveMath->GetTransform());
    // Stars sit at both ends, so there is one gap fewer than stars: 6 stars on a curve of length
    // 10 are 10 / 5 = 2 apart. This needs a StarCount of at least 2.
    m_Step = m_CurveMath->TotalDistance() / static_cast<float>(m_StartCount - 1);
}

void EndBehaviour::Start() {
    // Needs no guard here because LayAlongMath catches its own exceptions. A failed star layout
    // therefore does not keep the platforms from being placed.
    LayAlongMath();
    Analytics::Guarded([&] { SetEndPlatformPos(); });
}

void EndBehaviour::OnDestroy() {
    // LayAlongMath hands this event to the star layout, so raising it tells the layout that the
    // end zone is gone.
    Analytics::Guarded([&] { Destroyed.Invoke(); });
}

void EndBehaviour::LayAlongMath() {
    // The star layout writes its errors to the engine's log rather than to analytics.
    try {
        SDK::AlongCurveArgs<EndStarBehaviour> args;
        args.InitCreateArgs(&GetTransform(), c_CountPerFrame);
        args.AlongCurveSettings.emplace();
        // With a step of 2 the six stars are set at distances 0, 2, 4, 6, 8 and 10, each at scale
        // 1 and without an offset.
        for (int i = 0; i < m_StartCount; ++i)
            args.AlongCurveSettings->push_back({EndStarTemplate, m_Step * static_cast<float>(i), Engine::Vector3::Zero(), 1.0f});
        // The stars come back through this callback, so m_InstancesAlongMath must not be relied on
        // before it has run.
        args.CompletedCallback = {this, &EndBehaviour::OnLayoutCompleted};
        SDK::CurveLayoutEx::Along(m_CurveMath.Get(), args, Destroyed);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

void EndBehaviour::OnLayoutCompleted(std::vector<Engine::Ref<EndStarBehaviour>> instances) {
    m_InstancesAlongMath = std::move(instances);
}

void EndBehaviour::SetEndPlatformPos() {
    if (!m_EndCurve) throw NullReferenceException("EndBehaviour: no end curve was chosen");
    Engine::Wired(EndPlatformTrans, "EndBehaviour.EndPlatformTrans");
    float h = m_EndCurve->GetHeight();
    // The curve's height is measured along local z, so the platforms move on that axis too. A
    // height of 4 puts them at 5.5 and stores 4.5 as the shared end height.
    SDK::TransformEx::SetLocalPosZ(EndPlatformTrans.Get(), h + c_EndPlatformOffset);
    Shared::s_EndHeight() = h + c_EndHeightOffset;
}

// --- Platforms ----------------------------------------------------------------------------------------

void EndPlatformBehaviour::Start() {
    Analytics::Guarded([&] {
        // Shuffling a fixed list gives each multiplier to exactly one platform, where separate
        // draws could repeat one.
        std::vector<int> multipliers{1, 2, 3};
        Common::SDK::IListEx::Shuffle(multipliers);
        for (size_t i = 0; i < multipliers.size(); ++i) {
            // The bounds-checked at() throws if fewer than three platforms are wired; platforms
            // past the third keep their default score of 1.
            auto& platform = EndPlatformScoreBehaviours.at(i);
            if (!platform) throw NullReferenceException("EndPlatformBehaviour: a platform is missing");
            platform->SetScore(multipliers[i]);
        }
    });
}

void EndPlatformScoreBehaviour::Awake() {
    Analytics::Guarded([&] {
        m_Subscriptions.Add(Essential::GameStateObservable::Singleton().Accomplished, this, &EndPlatformScoreBehaviour::OnAccomplished);
    });
}

void EndPlatformScoreBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        // Keeps a pending timer from calling DeactivateParticle on a destroyed platform. The timer
        // is null if Accomplished has not come yet.
        if (m_BehaviourTimer) m_BehaviourTimer->Stop();
    });
}

void EndPlatformScoreBehaviour::SetScore(int score) {
    m_Score = score;
    Engine::Wired(ScoreText, "EndPlatformScoreBehaviour.ScoreText");
    ScoreText->SetText("\u00D7" + std::to_string(score));
}

void EndPlatformScoreBehaviour::OnTriggerEnter(Engine::Collider* other) {
    Analytics::Guarded([&] {
        // The state is tested first, so a touch outside Playing does not reach FirstPinContact.
        // Once one platform has set Win, a touch on a neighbour no longer multiplies the score.
        if (GameStateInfo::Singleton().State != GameState::Playing || !Shared::FirstPinContact(m_IsTriggerEntered, other)) return;
        auto& score = Essential::Score::Singleton();
        // Done before the update to Win, so whoever reacts to that state sees the final score: 40
        // points on the ×3 platform become 120.
        score.SetValue(score.Value() * m_Score);
        if (ParticleObj) ParticleObj->SetActive(true);
        GameStateInfo::Singleton().Update(GameState::Win);
        Engine::Wired(ScoreText, "EndPlatformScoreBehaviour.ScoreText");
        Engine::Transform& label = ScoreText->GetTransform();
        Tween::Scale(label, 1.6f, c_Duration).SetEase(Tween::Ease::OutBounce);
        Tween::LocalMoveY(label, label.LocalPosition().y + 0.1f, c_Duration);
        Feedback::PlatformLanded();
    });
}

// Each platform subscribes for itself, so this runs on the ones that were not hit as well.
void EndPlatformScoreBehaviour::OnAccomplished() {
    Analytics::Guarded([&] {
        m_BehaviourTimer = Essential::DelayTimer::Create(c_ParticleLifetime, Engine::Callback<>(this, &EndPlatformScoreBehaviour::DeactivateParticle));
    });
}

void EndPlatformScoreBehaviour::DeactivateParticle() {
    Analytics::Guarded([&] {
        Engine::Wired(ParticleObj, "EndPlatformScoreBehaviour.ParticleObj");
        ParticleObj->SetActive(false);
    });
}

// --- Stars ----------------------------------------------------------------------------------------------

void EndStarModel::OnTriggerEnter(Engine::Collider* other) {
    Analytics::Guarded([&] {
        // Lets a star react once even if the pin leaves and enters its trigger again.
        if (!Shared::FirstPinContact(m_IsTriggerEntered, other)) return;
        TriggerEntered.Invoke();
    });
}

void EndStarBehaviour::Awake() {
    Analytics::Guarded([&] {
        Engine::Wired(EndStarModel, "EndStarBehaviour.EndStarModel");
        // The collider sits on the model, a separate component, so the star learns of the touch
        // through the model's event.
        m_Subscriptions.Add(EndStarModel->TriggerEntered, this, &EndStarBehaviour::OnModelTriggerEntered);
    });
}

void EndStarBehaviour::OnModelTriggerEntered() { Explode(); }

// Starts the burst at once and leaves the points for a timer 0.2 seconds later. The star's entity
// has to stay active until then, as ShowScoreReward still reads its position and switches it off
// itself.
void EndStarBehaviour::Explode() {
    Analytics::Guarded([&] {
        Engine::Wired(ExplosionTween, "EndStarBehaviour.ExplosionTween");
        ExplosionTween->Call();
        Essential::DelayTimer::Create(c_ScoreDelay, Engine::Callback<>(this, &EndStarBehaviour::ShowScoreReward));
        Engine::Wired(ParticleObject, "EndStarBehaviour.ParticleObject");
        // Detached from the star because ShowScoreReward deactivates the star's entity, which
        // would cut off the particles if they were still its child.
        ParticleObject->GetTransform().SetParent(nullptr);
        ParticleObject->SetActive(true);
        Services::HapticsService::Play(Services::HapticPreset::MediumImpact);
        AssetTree::Require(AssetTree::Tree().ExplodeAudio, "ExplodeAudio").Play();
        Feedback::StarBurst();
    });
}

void EndStarBehaviour::ShowScoreReward() {
    Analytics::Guarded([&] {
        auto& tpl = AssetTree::Require(AssetTree::Tree().ScoreRewardTemplate, "ScoreRewardTemplate");
        SDK::ScoreRewardBehaviour* popup = SDK::ScoreRewardBehaviour::Show(tpl, c_Points, GetTransform().Position(), Engine::Vector3::Zero());
        if (!popup) throw NullReferenceException("EndStarBehaviour: the score pop-up was not shown");
        popup->SetColor(std::string(c_PopupColor));
        // Comes last, after the pop-up has taken the star's position. The entity is switched off
        // and not destroyed, so the references in m_InstancesAlongMath still lead to it.
        GetEntity().SetActive(false);
    });
}

}  // namespace Korvan::Game
