/*
 * Builds a TapManager on waking and passes its Pressed event on as Tapped. Awake must run first,
 * since it creates the manager and subscribes; enabling, disabling and destroying do nothing while
 * there is no manager.
 */
#include "essential/input/TapBehaviour.h"

#include "essential/Analytics.h"

namespace Korvan::Essential {

void TapBehaviour::Awake() {
    Analytics::Guarded([&] {
        m_TapManager = std::make_unique<TapManager>();
        m_TapManager->Pressed.Add(this, &TapBehaviour::Tap_Pressed);
    });
}

void TapBehaviour::OnEnable() {
    Analytics::Guarded([&] {
        if (m_TapManager) m_TapManager->Enable();
    });
}

void TapBehaviour::OnDisable() {
    Analytics::Guarded([&] {
        if (m_TapManager) m_TapManager->Disable();
    });
}

void TapBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        if (m_TapManager) m_TapManager->Pressed.Remove(this, &TapBehaviour::Tap_Pressed);
    });
}

void TapBehaviour::Tap_Pressed() {
    Analytics::Guarded([&] { Tapped.Invoke(); });
}

}  // namespace Korvan::Essential
