/*
 * Both overloads build a curve object beside the mover, give it a target callback and then switch
 * it on; from there RuntimeCurve runs the motion by itself. They differ only in the callback: one
 * returns a captured position, the other follows a transform.
 */
#include "kit/curve/RuntimeCurveEx.h"

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"

namespace Korvan::SDK {

using Engine::Vector3;

void RuntimeCurveEx::CurveTo(Engine::Transform* trans, Vector3 nextPos, float duration,
                             Engine::Callback<> startedEventHandler, Engine::Callback<> completedEventHandler) {
    Essential::Analytics::Guarded([&] {
        if (!(duration >= 0) || !trans) return;
        RuntimeCurve* runtimeCurve = CreateRuntimeCurveObj(trans, duration, startedEventHandler, completedEventHandler);
        if (!runtimeCurve) return;
        runtimeCurve->GetNextPosCallback = [nextPos] { return nextPos; };
        // Switched on last, because RuntimeCurve::Start needs the callback and adds no end point
        // without it.
        runtimeCurve->GetEntity().SetActive(true);
    });
}

void RuntimeCurveEx::CurveTo(Engine::Transform* trans, Engine::Transform* nextTrans, float duration,
                             Engine::Callback<> startedEventHandler, Engine::Callback<> completedEventHandler) {
    Essential::Analytics::Guarded([&] {
        if (!(duration >= 0) || !trans || !nextTrans) return;
        RuntimeCurve* runtimeCurve = CreateRuntimeCurveObj(trans, duration, startedEventHandler, completedEventHandler);
        if (!runtimeCurve) return;
        // The lambda is mutable so that it can refresh its stored position on each call. That
        // position is seeded here, which gives a valid target even if the transform is gone before
        // the first call.
        runtimeCurve->GetNextPosCallback = [target = Engine::Ref<Engine::Transform>(nextTrans),
                                            lastKnown = nextTrans->Position()]() mutable {
            if (const Engine::Transform* t = target.Get()) lastKnown = t->Position();
            return lastKnown;
        };
        runtimeCurve->GetEntity().SetActive(true);
    });
}

// Returns the component on a still inactive object, without a target callback; the caller must set
// one and activate the object. The pointer is not the caller's to delete, as the object destroys
// itself after completion.
RuntimeCurve* RuntimeCurveEx::CreateRuntimeCurveObj(Engine::Transform* movingTrans, float duration,
                                                    const Engine::Callback<>& startedEventHandler,
                                                    const Engine::Callback<>& completedEventHandler) {
    if (!movingTrans) return nullptr;
    Engine::Entity* obj = Engine::Entity::Create("RuntimeCurve");
    obj->SetActive(false);
    Engine::Transform& t = obj->GetTransform();
    // Sharing the mover's parent and local pose puts this object's origin at the mover's place,
    // and that origin is where RuntimeCurve::Reset lays the first point.
    t.SetParent(movingTrans->Parent(), false);
    t.SetLocalPosition(movingTrans->LocalPosition());
    t.SetLocalRotation(movingTrans->LocalRotation());
    auto* runtimeCurve = obj->AddComponent<RuntimeCurve>();
    runtimeCurve->MovingTrans = movingTrans;
    // Zero is let through by both overloads and leaves the component's default duration in force.
    if (duration > 0) runtimeCurve->SetDuration(duration);
    if (startedEventHandler) runtimeCurve->Started.Add(startedEventHandler);
    if (completedEventHandler) runtimeCurve->Completed.Add(completedEventHandler);
    return runtimeCurve;
}

}  // namespace Korvan::SDK
