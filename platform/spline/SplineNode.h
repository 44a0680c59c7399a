#pragma once
// One node of a spline: where the spline passes and where its outgoing handle ends, both in the
// spline's local space. The incoming handle is the mirror of the outgoing one.
#include "platform/engine/Math.h"

namespace Korvan::Splines {

struct SplineNode {
    Engine::Vector3 Position;
    Engine::Vector3 Direction;
    bool operator==(const SplineNode&) const = default;
};

}  // namespace Korvan::Splines
