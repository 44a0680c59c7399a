#pragma once
// The scene inspector: a developer overlay (F1 in the window) over the running game — the scene
// hierarchy with its active flags; the selected entity's transform and components with their
// fields (the obvious ones editable); the game-state history with times; counts of entities,
// timers, routines, tweens and colliders; a frame-time graph; a switch that draws the colliders
// and trigger volumes over the game. With "pick" on, a click on the game selects the object under
// the pointer (and the game does not see that click). A panel of the DevOverlay.
#include <functional>

#include "app/FrameTimes.h"
#include "app/GameStateHistory.h"
#include "app/OverlayPanel.h"
#include "platform/engine/Entity.h"

namespace Korvan::App {

class SceneInspector final : public OverlayPanel {
public:
    explicit SceneInspector(Engine::World& world) : m_World(world), m_History(world) {}

    int ToggleKey() const override;
    const char* Title() const override { return "Scene inspector (F1)"; }
    Placement FirstPlacement() const override { return {8, 8, 300, 600}; }
    void Contents() override;
    void DrawOver() override;
    void OnFrame(float realDeltaTime) override { m_FrameTimes.Add(realDeltaTime); }
    bool OnGamePress(Engine::Vector2 screen) override;

    Engine::Entity* Selected() const { return m_Selected.Get(); }
    void Select(Engine::Entity* entity);
    void SetDrawColliders(bool draw) { m_DrawColliders = draw; }
    void SetPickOnClick(bool pick) { m_PickOnClick = pick; }
    const GameStateHistory& History() const { return m_History; }

private:
    void Counts();
    void FrameGraph();
    void States();
    void Hierarchy();
    void Node(Engine::Entity& entity);
    void Details(Engine::Entity& entity);

    Engine::World& m_World;
    GameStateHistory m_History;
    FrameTimes m_FrameTimes;
    Engine::Ref<Engine::Entity> m_Selected;
    bool m_DrawColliders = false;
    bool m_PickOnClick = true;
    bool m_Reveal = false;  // open the hierarchy down to a selection made by a pick
    std::function<void()> m_Edit;  // this frame's edit, applied after the panel is drawn
};

}  // namespace Korvan::App
