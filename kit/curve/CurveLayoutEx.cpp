/*
 * Runs layout routines on the curve's math component and ties each one to the destroyed event of
 * the component that asked for it.
 */
#include "kit/curve/CurveLayoutEx.h"

#include <string>

namespace Korvan::SDK {

void CurveLayoutEx::Start(Curves::CurveMath* curveMath, Engine::Routine routine, Engine::Event<>& behaviourDestroyedEvent,
                          const char* operation) {
    if (!curveMath)
        throw NullReferenceException(std::string("CurveLayoutEx.") + operation + ": the curve math component is missing");
    Engine::RoutineHandle handle = curveMath->StartRoutine(std::move(routine));
    // Without a valid handle there is nothing to stop later, so no listener is added.
    if (!handle) return;
    Engine::Ref<Curves::CurveMath> host(curveMath);
    behaviourDestroyedEvent.Add(Engine::Callback<>::FromFunction(
        [host, handle]() mutable {
            // The Ref is checked because the curve may be gone before the asking component is
            // destroyed.
            if (Curves::CurveMath* math = host.Get()) math->StopRoutine(handle);
        },
        curveMath));
}

void CurveLayoutEx::SetDistanceAlongCurve(Engine::Transform* trans, const Curves::CurveMath* curveMath, float distance,
                                          Engine::Vector3 offsetAngle) {
    Essential::Analytics::Guarded([&] {
        if (!trans) throw NullReferenceException("CurveLayoutEx.SetDistanceAlongCurve: the transform is missing");
        Engine::Quaternion rotation;
        // Also fills `rotation`, so it has to run before SetRotation.
        Engine::Vector3 position = CurveUtility::CalcPositionAndRotation(curveMath, distance, rotation, offsetAngle);
        trans->SetPosition(position);
        trans->SetRotation(rotation);
        // Replaces any earlier scale; a caller that wants another size must set it afterwards.
        trans->SetLocalScale(Engine::Vector3::One());
    });
}

}  // namespace Korvan::SDK
