/*
 * Gives Evaluate one out-of-line body that forwards to EaseCurve.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

namespace Korvan::Tween {

float Evaluate(Ease ease, float t) { return detail::EaseCurve(ease, t); }

}  // namespace Korvan::Tween
