#pragma once
// Moves a transform along an existing curve between two fractions of its length, with a delay
// and an ease, optionally turning it along the curve. One motion = a cursor and its follower
// components on the curve's entity, driven by a float tween; all of them go when the tween is
// killed (after it completes, or when the caller kills it).
#include <functional>

#include "platform/curve/CurveCursor.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Korvan::SDK {

class MoveByCursorArg {
public:
    // Note the order: the ease and the delay come before the two ratios.
    void Init(Curves::Curve* curve, float duration, bool isRotate, Tween::Ease ease, float delay,
              float startDistanceRatio, float endDistanceRatio) {
        m_Curve = curve;
        m_Duration = duration;
        m_IsRotate = isRotate;
        m_Ease = ease;
        m_Delay = delay;
        m_StartDistanceRatio = startDistanceRatio;
        m_EndDistanceRatio = endDistanceRatio;
    }

    Curves::Curve* Curve() const { return m_Curve.Get(); }
    float Duration() const { return m_Duration; }
    bool IsRotate() const { return m_IsRotate; }
    float Delay() const { return m_Delay; }
    float StartDistanceRatio() const { return m_StartDistanceRatio; }
    float EndDistanceRatio() const { return m_EndDistanceRatio; }
    Tween::Ease Ease() const { return m_Ease; }

private:
    Engine::Ref<Curves::Curve> m_Curve;
    float m_Duration = 0;
    bool m_IsRotate = false;
    float m_Delay = 0;
    float m_StartDistanceRatio = 0;
    float m_EndDistanceRatio = 0;
    Tween::Ease m_Ease = Tween::Ease::Unset;
};

// What one motion made, so the caller can watch or stop it (kill the tween).
struct MoveByCursorReturn {
    Tween::Tween MoveTweener;                 // none when the motion could not be set up
    Engine::Ref<Curves::CurveCursor> MoveCursor;  // missing when none was made
};

class CurveCursorEx {
public:
    // `completedCallback` (may be empty) runs when the motion reaches its end, not when it is
    // killed early. The transform keeps its last place and turn after the clean-up.
    static MoveByCursorReturn MoveByCursor(Engine::Transform* trans, const MoveByCursorArg& arg,
                                           std::function<void()> completedCallback);
};

}  // namespace Korvan::SDK
