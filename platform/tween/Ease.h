#pragma once
// Easing functions: linear and Robert Penner's set.
namespace Korvan::Tween {

enum class Ease {
    Unset,  // the library's default (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for a linear progress t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace Korvan::Tween
