#pragma once
// The player's slides as events: SlidStarted on the press, HorizontalSliding / VerticalSliding /
// OmniSliding with each movement delta, SlidStoped on the release. Input is read while the
// component is enabled.
#include <memory>

#include "essential/input/SlideManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Korvan::Essential {

class SlideBehaviour : public Engine::Behaviour {
public:
    SlideBehaviour() = default;
    // A copy builds its own manager when it wakes.
    SlideBehaviour(const SlideBehaviour& o) : Engine::Behaviour(o) {}

    Engine::Event<> SlidStarted;
    Engine::Event<float> HorizontalSliding;
    Engine::Event<float> VerticalSliding;
    Engine::Event<Engine::Vector2> OmniSliding;
    Engine::Event<> SlidStoped;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Slide_Pressed();
    void Slide_Dragged(Engine::Vector2 delta);
    void Slide_Released();

    SlideManager* Manager() const { return m_SlideManager.get(); }

private:
    std::unique_ptr<SlideManager> m_SlideManager;
};

}  // namespace Korvan::Essential
