#pragma once
// Lays clones of a template component along a curve (Along) or around it (Surround), a few per
// frame, on a routine hosted by the curve's math component; and places one transform at a
// distance along a curve.
#include <memory>

#include "essential/Analytics.h"
#include "kit/curve/CurveLayoutSandbox.h"
#include "platform/engine/Application.h"
#include "platform/engine/Event.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

class CurveLayoutEx {
public:
    // Starts laying the settings along the curve of `curveMath` and returns at once. Nothing is
    // laid in the frame of the call; `args.CountPerFrame` clones are made per frame after that,
    // then the completion callback gets the clones. `behaviourDestroyedEvent` is the destroyed
    // event of the asking component: raising it stops the layout (no callback).
    template <CurveLaidComponent T>
    static void Along(Curves::CurveMath* curveMath, AlongCurveArgs<T> args, Engine::Event<>& behaviourDestroyedEvent) {
        Essential::Analytics::Guarded([&] {
            args.CurveMath = curveMath;
            auto sandbox = std::make_shared<CurveLayoutSandbox<T>>();
            if (!Engine::Application::isPlaying()) return;
            Start(curveMath, CurveLayoutSandbox<T>::Lay(sandbox, std::move(args)), behaviourDestroyedEvent, "Along");
        });
    }

    // The same for settings around the curve (each clone at its radius from the curve point).
    template <CurveLaidComponent T>
    static void Surround(Curves::CurveMath* curveMath, SurroundCurveArgs<T> args,
                         Engine::Event<>& behaviourDestroyedEvent) {
        Essential::Analytics::Guarded([&] {
            args.CurveMath = curveMath;
            auto sandbox = std::make_shared<CurveLayoutSandbox<T>>();
            if (!Engine::Application::isPlaying()) return;
            Start(curveMath, CurveLayoutSandbox<T>::Lay(sandbox, std::move(args)), behaviourDestroyedEvent, "Surround");
        });
    }

    // Puts `trans` at `distance` along the curve, turned along it and by `offsetAngle`, with unit
    // local scale.
    static void SetDistanceAlongCurve(Engine::Transform* trans, const Curves::CurveMath* curveMath, float distance,
                                      Engine::Vector3 offsetAngle);

private:
    static void Start(Curves::CurveMath* curveMath, Engine::Routine routine, Engine::Event<>& behaviourDestroyedEvent,
                      const char* operation);
};

}  // namespace Korvan::SDK
