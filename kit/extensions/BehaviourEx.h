#pragma once
// Component extensions.
#include "platform/engine/Component.h"

namespace Korvan::SDK::BehaviourEx {

// Sets the enabled flag only when the component is present and the flag differs.
inline void SetEnableEx(Engine::Component* behaviour, bool enable) {
    if (behaviour && behaviour->IsAlive() && behaviour->Enabled() != enable) behaviour->SetEnabled(enable);
}

}  // namespace Korvan::SDK::BehaviourEx
