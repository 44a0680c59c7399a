#pragma once
// Turns the slide action into a press, a stream of screen-normalised drag deltas and a release.
// One per SlideBehaviour, each with its own copy of the slide input map.
#include <memory>

#include "essential/input/SlideControls.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Korvan::Essential {

class SlideManager {
public:
    SlideManager();
    SlideManager(const SlideManager&) = delete;
    SlideManager& operator=(const SlideManager&) = delete;

    // Enable or disable the whole input asset (nothing without one).
    void Enable();
    void Disable();

    // The slide action's callback (performed and canceled alike). A contact delivery with a
    // non-finite position, or whose delta would not be finite (a screen of zero width or height),
    // is dropped and leaves the slide as it was; a release always ends the slide.
    void OnAction(const Input::CallbackContext& context);
    // Travel since the previous delivery: x over the width a 9:16 screen of this height would
    // have, y over the height, both scaled by the same factor (W / H) / 0.5625.
    Engine::Vector2 GetDelta(Engine::Vector2 screenPos) const;

    bool Dragging() const { return m_Dragging; }
    Engine::Vector2 PreviousScreenPos() const { return m_PreviousScreenPos; }
    SlideControls* Controls() const { return m_SlideControls.get(); }

    Engine::Event<> Pressed;
    Engine::Event<Engine::Vector2> Dragged;
    Engine::Event<> Released;

private:
    std::unique_ptr<SlideControls> m_SlideControls;
    bool m_Dragging = false;
    Engine::Vector2 m_PreviousScreenPos;
};

}  // namespace Korvan::Essential
