#pragma once
// Adapts an object's local offset or scale on screens that need it (ScreenCompatibility::NeedIntervene).
#include "essential/screen/SafeAreaTypes.h"
#include "platform/engine/Transform.h"

namespace Korvan::Essential {

class SafeAreaCompatibility {
public:
    // Nothing for a missing `trans` or when the screen needs no intervention.
    static void AdaptSafeArea(Engine::Transform* trans, SafeAreaMode safeAreaMode, const SafeAreaParam& safeAreaParam);
};

}  // namespace Korvan::Essential
