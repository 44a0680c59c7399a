/*
 * Builds a one-shot elastic growth: From() makes 0.1 the start and the present scale the end.
 */
#include "kit/tween/ScorePanelTween.h"

#include "essential/Analytics.h"

namespace Korvan::SDK {

void ScorePanelTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        b_Tween = Tween::Scale(GetTransform(), c_EndScale, c_Duration).From();
        b_Tween.SetEase(Tween::Ease::OutElastic);
    });
}

}  // namespace Korvan::SDK
