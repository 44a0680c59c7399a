#pragma once
// What a component laid along a curve knows about its place there.
#include "platform/engine/Component.h"

namespace Korvan::SDK {

class ICurveLayout {
public:
    virtual ~ICurveLayout() = default;
    // Distance along the curve at which the component was laid.
    virtual float Distance() const = 0;
    virtual void SetDistance(float distance) = 0;
};

// A scene component that can be laid along a curve; the derived type keeps the distance.
class CurveLayout : public Engine::Behaviour, public ICurveLayout {};

}  // namespace Korvan::SDK
