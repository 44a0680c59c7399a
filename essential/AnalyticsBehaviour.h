#pragma once
// Turns the game states Ready, Win and Lose into level progression events. Lives on the
// framework object.
#include "essential/Analytics.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/InstanceRecord.h"
#include "platform/engine/Object.h"

namespace Korvan::Essential {

class AnalyticsBehaviour : public Engine::Behaviour {
public:
    // Start-up hook (after the first scene): attaches the component to the framework object
    // unless a live instance exists.
    static void Lay();
    // The live instance, or null.
    static AnalyticsBehaviour* Instance() { return Engine::InstanceRecord<AnalyticsBehaviour>::Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Events for "Level_" + the level manager's level index; the scored ones carry the score.
    void OnReady();
    void OnWin();
    void OnLose();

private:
    void SendLevelEvent(AnalyticsStatus status, bool withScore);

    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::Essential
