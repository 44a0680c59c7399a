#include "kit/tween/TweenComponent.h"

#include "essential/Analytics.h"

namespace Korvan::SDK::Internal {
using Essential::Analytics;

void TweenComponent::Awake() {
    Analytics::Guarded([&] {
        CreateTweener();
        ImproveTween();
    });
}

void TweenComponent::OnDisable() {
    Analytics::Guarded([&] { b_Tween.Pause(); });
}

void TweenComponent::OnDestroy() {
    Analytics::Guarded([&] { DestroyTweener(); });
}

void TweenComponent::RecreateTweener() {
    Analytics::Guarded([&] {
        if (b_Tween) b_Tween.Goto(0.0f, false);
        DestroyTweener();
        CreateTweener();
        ImproveTween();
    });
}

void TweenComponent::RestartTween() {
    Analytics::Guarded([&] { b_Tween.Restart(); });
}

void TweenComponent::PlayTween() {
    Analytics::Guarded([&] { b_Tween.Play(); });
}

void TweenComponent::ImproveTween() {
    if (!b_Tween) return;
    b_Tween.SetAutoKill(false);
    b_Tween.Pause();
    // Forget the tween once it is killed, whoever kills it (e.g. "kill every tween of this
    // transform"); a newer tween in the field is left alone.
    b_Tween.OnKill([self = Engine::Ref<TweenComponent>(this), killed = b_Tween] {
        if (self && self->b_Tween == killed) self->b_Tween = {};
    });
}

void TweenComponent::DestroyTweener() {
    if (b_Tween) b_Tween.Kill(false);
}

}  // namespace Korvan::SDK::Internal
