#pragma once
// The records that describe a layout along or around a curve: one setting per clone, and the
// arguments of one layout call.
#include <optional>
#include <type_traits>
#include <vector>

#include "kit/curve/ICurveLayout.h"
#include "platform/curve/CurveMath.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::SDK {

// A behaviour component that can be laid along a curve.
template <class T>
concept CurveLaidComponent = std::is_base_of_v<Engine::Behaviour, T> && std::is_base_of_v<ICurveLayout, T>;

// Receives the clones of one layout call, in the order of its settings.
template <class T>
using CurveLayoutCompletedCallback = Engine::Callback<std::vector<Engine::Ref<T>>>;

template <CurveLaidComponent T>
struct AlongCurveSetting {
    Engine::Ref<T> Template;
    float Distance = 0;                 // from the curve's start, world units
    Engine::Vector3 CircleOffsetAngle;  // Euler degrees, after the curve's orientation
    float Scale = 1;                    // uniform local scale of the clone
};

template <CurveLaidComponent T>
struct AlongCurveArgs {
    Engine::Ref<Curves::CurveMath> CurveMath;  // set by the layout call
    Engine::Ref<Engine::Transform> Parent;     // parent of the objects the layout makes
    int CountPerFrame = 0;                     // clones made before waiting one frame
    std::optional<std::vector<AlongCurveSetting<T>>> AlongCurveSettings;  // none: nothing to lay
    CurveLayoutCompletedCallback<T> CompletedCallback;                    // may be unset

    void InitCreateArgs(Engine::Transform* parent, int countPerFrame) {
        Parent = parent;
        CountPerFrame = countPerFrame < 1 ? 1 : countPerFrame;
    }
};

template <CurveLaidComponent T>
struct SurroundCurveSetting {
    Engine::Ref<T> Template;
    float Distance = 0;
    Engine::Vector3 CircleOffsetAngle;
    float Scale = 1;
    float Radius = 0;            // along the centre object's local x axis
    Engine::Vector3 CenterAxis;  // right, up or forward: the axis the centre object turns about
    float CenterAngle = 0;       // degrees about CenterAxis
};

template <CurveLaidComponent T>
struct SurroundCurveArgs {
    Engine::Ref<Curves::CurveMath> CurveMath;
    Engine::Ref<Engine::Transform> Parent;
    int CountPerFrame = 0;
    std::optional<std::vector<SurroundCurveSetting<T>>> SurroundCurveSettings;
    CurveLayoutCompletedCallback<T> CompletedCallback;

    void InitCreateArgs(Engine::Transform* parent, int countPerFrame) {
        Parent = parent;
        CountPerFrame = countPerFrame < 1 ? 1 : countPerFrame;
    }
};

}  // namespace Korvan::SDK
