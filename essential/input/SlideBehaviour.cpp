/*
 * Passes the events of an owned SlideManager on as this component's own events. Awake creates the
 * manager and connects the three handlers, enabling and disabling the component switch the
 * manager, and destruction disconnects the handlers. The manager has to exist first, so the later
 * steps check for it.
 */
#include "essential/input/SlideBehaviour.h"

#include "essential/Analytics.h"

namespace Korvan::Essential {

void SlideBehaviour::Awake() {
    Analytics::Guarded([&] {
        m_SlideManager = std::make_unique<SlideManager>();
        m_SlideManager->Pressed.Add(this, &SlideBehaviour::Slide_Pressed);
        m_SlideManager->Dragged.Add(this, &SlideBehaviour::Slide_Dragged);
        m_SlideManager->Released.Add(this, &SlideBehaviour::Slide_Released);
    });
}

void SlideBehaviour::OnEnable() {
    Analytics::Guarded([&] {
        if (m_SlideManager) m_SlideManager->Enable();
    });
}

void SlideBehaviour::OnDisable() {
    Analytics::Guarded([&] {
        if (m_SlideManager) m_SlideManager->Disable();
    });
}

void SlideBehaviour::OnDestroy() {
    Analytics::Guarded([&] {
        if (!m_SlideManager) return;
        // These removals mirror the additions in Awake; a handler added there needs its
        // counterpart here.
        m_SlideManager->Pressed.Remove(this, &SlideBehaviour::Slide_Pressed);
        m_SlideManager->Dragged.Remove(this, &SlideBehaviour::Slide_Dragged);
        m_SlideManager->Released.Remove(this, &SlideBehaviour::Slide_Released);
    });
}

void SlideBehaviour::Slide_Pressed() {
    Analytics::Guarded([&] { SlidStarted.Invoke(); });
}

void SlideBehaviour::Slide_Dragged(Engine::Vector2 delta) {
    Analytics::Guarded([&] {
        // A delta of (3, -2) sends 3 to HorizontalSliding, -2 to VerticalSliding and the whole
        // vector to OmniSliding.
        if (HorizontalSliding.HasSubscribers()) HorizontalSliding.Invoke(delta.x);
        if (VerticalSliding.HasSubscribers()) VerticalSliding.Invoke(delta.y);
        if (OmniSliding.HasSubscribers()) OmniSliding.Invoke(delta);
    });
}

void SlideBehaviour::Slide_Released() {
    Analytics::Guarded([&] { SlidStoped.Invoke(); });
}

}  // namespace Korvan::Essential
