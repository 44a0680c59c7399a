#include "essential/AnalyticsBehaviour.h"

#include <string>

#include "essential/Framework.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::Essential {

Engine::Ref<AnalyticsBehaviour> AnalyticsBehaviour::s_Instance;

void AnalyticsBehaviour::Lay() {
    Analytics::Guarded([] {
        if (s_Instance) return;
        Framework* framework = Framework::Singleton();
        if (!framework) throw NullReferenceException("AnalyticsBehaviour.Lay: there is no framework object");
        if (!framework->GetComponent<AnalyticsBehaviour>()) framework->AddComponent<AnalyticsBehaviour>();
    });
}

void AnalyticsBehaviour::Awake() {
    Analytics::Guarded([&] {
        s_Instance = this;
        auto& o = GameStateObservable::Singleton();
        o.Ready.Add(this, &AnalyticsBehaviour::OnReady);
        o.Win.Add(this, &AnalyticsBehaviour::OnWin);
        o.Lose.Add(this, &AnalyticsBehaviour::OnLose);
    });
}

void AnalyticsBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        auto& o = GameStateObservable::Singleton();
        o.Ready.Remove(this, &AnalyticsBehaviour::OnReady);
        o.Win.Remove(this, &AnalyticsBehaviour::OnWin);
        o.Lose.Remove(this, &AnalyticsBehaviour::OnLose);
        if (s_Instance == this) s_Instance = nullptr;
    });
}

void AnalyticsBehaviour::OnReady() {
    Analytics::Guarded([&] { SendLevelEvent(AnalyticsStatus::LevelStarted, false); });
}

void AnalyticsBehaviour::OnWin() {
    Analytics::Guarded([&] { SendLevelEvent(AnalyticsStatus::LevelCompleted, true); });
}

void AnalyticsBehaviour::OnLose() {
    Analytics::Guarded([&] { SendLevelEvent(AnalyticsStatus::LevelFailed, true); });
}

void AnalyticsBehaviour::SendLevelEvent(AnalyticsStatus status, bool withScore) {
    const LevelManager* levels = LevelManager::Singleton();
    if (!levels) throw NullReferenceException("AnalyticsBehaviour: no LevelManager is registered");
    AnalyticsParam param;
    param.IsNoLevel = false;
    param.LevelName = "Level_" + std::to_string(levels->LevelIndex());
    param.AnalyticsStatus = status;
    if (withScore)
        param.AnalyticsScoreParam = AnalyticsScoreParam(static_cast<float>(Score::Singleton().Value()), false);
    Analytics::SendEvent(param);
}

}  // namespace Korvan::Essential
