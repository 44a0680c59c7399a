#pragma once
// Toggle extensions.
#include <functional>

#include "essential/Analytics.h"
#include "platform/engine/Object.h"
#include "platform/render/Toggle.h"

namespace Korvan::SDK::ToggleEx {

// Calls `onValueChanged` with the toggle's on state at every change of it. Nothing for a missing
// toggle or action. An action that throws is reported to analytics.
inline void Bind(Engine::Toggle* toggle, std::function<void(bool)> onValueChanged) {
    if (!toggle || !toggle->IsAlive() || !onValueChanged) return;
    toggle->onValueChanged().Add(Engine::Callback<bool>::FromFunction(
        [ref = Engine::Ref<Engine::Toggle>(toggle), onValueChanged = std::move(onValueChanged)](bool) {
            if (Engine::Toggle* t = ref.Get()) Essential::Analytics::Guarded([&] { onValueChanged(t->isOn()); });
        },
        toggle));
}

}  // namespace Korvan::SDK::ToggleEx
