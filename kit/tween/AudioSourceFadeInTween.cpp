#include "kit/tween/AudioSourceFadeInTween.h"

namespace Korvan::SDK {

// Builds nothing: b_Tween stays empty and the trigger's restart is a no-op.
void AudioSourceFadeInTween::CreateTweener() {}

}  // namespace Korvan::SDK
