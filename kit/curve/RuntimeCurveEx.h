#pragma once
// Moves a transform along a swinging runtime curve to a fixed point or after a moving target.
#include "kit/curve/RuntimeCurve.h"
#include "platform/engine/Event.h"

namespace Korvan::SDK {

class RuntimeCurveEx {
public:
    // Moves `trans` to the world position `nextPos` over `duration` seconds (0: 1.5 s). Nothing
    // happens for a missing transform or a negative or non-number duration. The handlers (each may
    // be unset) run when the motion starts and when it completes.
    static void CurveTo(Engine::Transform* trans, Engine::Vector3 nextPos, float duration,
                        Engine::Callback<> startedEventHandler = {}, Engine::Callback<> completedEventHandler = {});
    // The same toward the current world position of `nextTrans`, read every frame. A target that
    // is destroyed on the way leaves the motion heading for its last known position.
    static void CurveTo(Engine::Transform* trans, Engine::Transform* nextTrans, float duration,
                        Engine::Callback<> startedEventHandler = {}, Engine::Callback<> completedEventHandler = {});

private:
    static RuntimeCurve* CreateRuntimeCurveObj(Engine::Transform* movingTrans, float duration,
                                               const Engine::Callback<>& startedEventHandler,
                                               const Engine::Callback<>& completedEventHandler);
};

}  // namespace Korvan::SDK
