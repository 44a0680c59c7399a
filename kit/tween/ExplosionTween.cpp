/*
 * Builds a fading scale shake and, when asked, hooks the object's deactivation to its completion.
 */
#include "kit/tween/ExplosionTween.h"

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"

namespace Korvan::SDK {

void ExplosionTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        Engine::Transform& t = GetTransform();
        // The strength is fixed at build time: an x scale of 2 gives 1.4 until RecreateTweener
        // runs.
        b_Tween = Tween::ShakeScale(t, c_Duration, t.LocalScale().x * c_ShakeStrength,
                                    {.vibrato = c_ShakeVibrato, .randomness = 90.0f, .fadeOut = true});
        if (DisableOnCompleted)
            b_Tween.OnComplete([self = Engine::Ref<ExplosionTween>(this)] {
                if (self) self->GetEntity().SetActive(false);
            });
    });
}

}  // namespace Korvan::SDK
