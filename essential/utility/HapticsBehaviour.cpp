/*
 * Plays a haptic preset when the game state changes. Lay puts the component on the framework's
 * entity, Awake records the instance and subscribes the three handlers to GameStateObservable, and
 * OnDestroy undoes both.
 */
#include "essential/utility/HapticsBehaviour.h"

#include "essential/Analytics.h"
#include "essential/Framework.h"
#include "essential/GameStateObservable.h"
#include "platform/engine/Exception.h"
#include "platform/services/HapticsService.h"

namespace Korvan::SDK {

using Essential::Analytics;
using Services::HapticPreset;
using Services::HapticsService;

void HapticsBehaviour::Lay() {
    Analytics::Guarded([] {
        // Keeps a repeated call from adding a second component, whose handlers would play each
        // effect again.
        if (Instance()) return;
        Essential::Framework* framework = Essential::Framework::Singleton();
        // The framework object has to exist before Lay runs, since it carries the component.
        if (!framework) throw NullReferenceException("HapticsBehaviour.Lay: there is no framework object");
        framework->GetEntity().AddComponent<HapticsBehaviour>();
    });
}

void HapticsBehaviour::Awake() {
    Analytics::Guarded([&] {
        // Makes the component visible through Instance(), which the check in Lay depends on.
        Engine::InstanceRecord<HapticsBehaviour>::Record(*this);
        auto& o = Essential::GameStateObservable::Singleton();
        m_Subscriptions.Add(o.Ready, this, &HapticsBehaviour::OnReady);
        m_Subscriptions.Add(o.Win, this, &HapticsBehaviour::OnWin);
        m_Subscriptions.Add(o.Lose, this, &HapticsBehaviour::OnLose);
    });
}

void HapticsBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        Engine::InstanceRecord<HapticsBehaviour>::Forget(*this);
        // The handlers were added with `this`, so their subscriptions have to end together with
        // the component.
        m_Subscriptions.Clear();
    });
}

void HapticsBehaviour::OnReady() {
    Analytics::Guarded([] { HapticsService::Play(HapticPreset::Selection); });
}
void HapticsBehaviour::OnWin() {
    Analytics::Guarded([] { HapticsService::Play(HapticPreset::Success); });
}
void HapticsBehaviour::OnLose() {
    Analytics::Guarded([] { HapticsService::Play(HapticPreset::Failure); });
}

}  // namespace Korvan::SDK
