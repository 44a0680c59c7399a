/*
 * Reports level starts, wins and losses as analytics events. Lay attaches the component to the
 * framework object, Awake subscribes it to the game-state hub, and each handler goes through
 * SendLevelEvent, which takes the level index from LevelManager and, for finished levels, the
 * value from Score. Lay, the two lifecycle methods and the handlers do their work inside
 * Analytics::Guarded.
 */
#include "essential/AnalyticsBehaviour.h"

#include <string>

#include "essential/Framework.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::Essential {

void AnalyticsBehaviour::Lay() {
    Analytics::Guarded([] {
        if (Instance()) return;
        Framework* framework = Framework::Singleton();
        if (!framework) throw NullReferenceException("AnalyticsBehaviour.Lay: there is no framework object");
        // Instance() is recorded in Awake, so this second look at the entity covers a component
        // that is attached but not recorded.
        if (!framework->GetComponent<AnalyticsBehaviour>()) framework->AddComponent<AnalyticsBehaviour>();
    });
}

void AnalyticsBehaviour::Awake() {
    Analytics::Guarded([&] {
        Engine::InstanceRecord<AnalyticsBehaviour>::Record(*this);
        auto& o = GameStateObservable::Singleton();
        m_Subscriptions.Add(o.Ready, this, &AnalyticsBehaviour::OnReady);
        m_Subscriptions.Add(o.Win, this, &AnalyticsBehaviour::OnWin);
        m_Subscriptions.Add(o.Lose, this, &AnalyticsBehaviour::OnLose);
    });
}

void AnalyticsBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        m_Subscriptions.Clear();
        Engine::InstanceRecord<AnalyticsBehaviour>::Forget(*this);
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
    // The index goes in unshifted: the first data record gives "Level_0", the first level scene
    // "Level_1".
    param.LevelName = "Level_" + std::to_string(levels->LevelIndex());
    param.AnalyticsStatus = status;
    if (withScore)
        param.AnalyticsScoreParam = AnalyticsScoreParam(static_cast<float>(Score::Singleton().Value()), false);
    Analytics::SendEvent(param);
}

}  // namespace Korvan::Essential
