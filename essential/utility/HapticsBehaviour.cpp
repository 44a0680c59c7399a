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

HapticsBehaviour* HapticsBehaviour::s_Instance = nullptr;

void HapticsBehaviour::Lay() {
    Analytics::Guarded([] {
        if (s_Instance) return;
        Essential::Framework* framework = Essential::Framework::Singleton();
        if (!framework) throw NullReferenceException("HapticsBehaviour.Lay: there is no framework object");
        framework->GetEntity().AddComponent<HapticsBehaviour>();
    });
}

void HapticsBehaviour::Awake() {
    Analytics::Guarded([&] {
        s_Instance = this;
        auto& o = Essential::GameStateObservable::Singleton();
        o.Ready.Add(this, &HapticsBehaviour::OnReady);
        o.Win.Add(this, &HapticsBehaviour::OnWin);
        o.Lose.Add(this, &HapticsBehaviour::OnLose);
    });
}

void HapticsBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        if (s_Instance == this) s_Instance = nullptr;
        auto& o = Essential::GameStateObservable::Singleton();
        o.Ready.Remove(this, &HapticsBehaviour::OnReady);
        o.Win.Remove(this, &HapticsBehaviour::OnWin);
        o.Lose.Remove(this, &HapticsBehaviour::OnLose);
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
