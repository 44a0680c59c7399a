#pragma once
// A component that owns one reusable tween of its own object. The tween is built once when the
// component wakes, kept alive (no auto-kill) and paused; the trigger classes decide when it plays.
// Subclasses only build it, in CreateTweener.
#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"

namespace Korvan::SDK::Internal {

class TweenComponent : public Engine::Behaviour {
public:
    TweenComponent() = default;
    // A copy owns no tween until it wakes and builds its own.
    TweenComponent(const TweenComponent& o) : Engine::Behaviour(o) {}

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Rebuilds the tween from the object's current state and the current settings; the new tween
    // is paused. The running one is first sent back to its start (without playing), then killed.
    void RecreateTweener();

    // The owned tween (tests false when there is none).
    const Korvan::Tween::Tween& Tweener() const { return b_Tween; }

protected:
    // Builds the tween and stores it in b_Tween.
    virtual void CreateTweener() = 0;
    // From the beginning, including the delay.
    void RestartTween();
    // From where it stands.
    void PlayTween();

    Korvan::Tween::Tween b_Tween;

private:
    void ImproveTween();
    void DestroyTweener();
};

}  // namespace Korvan::SDK::Internal
