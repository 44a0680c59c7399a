/*
 * Draws the scene inspector's panel and its marks over the game, and lets the user change the live
 * world from it. Contents and DrawOver make the inspected world current before they read it. The
 * tree, the details, the marker and click picking share one selection, which is looked up afresh
 * because the entity may be gone. Widgets do not change entities while the tree is being walked:
 * they leave a closure in m_Edit, which Contents runs last.
 */
#include "app/SceneInspector.h"

#include <string>

#include <SDL_keycode.h>
#include <imgui.h>

#include "app/ColliderOutlines.h"
#include "app/ComponentFields.h"
#include "app/ScenePick.h"
#include "app/WorldCounts.h"
#include "essential/GameStateInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

namespace Korvan::App {

namespace {
constexpr ImU32 c_ColliderColour = IM_COL32(80, 255, 120, 220);
constexpr ImU32 c_TriggerColour = IM_COL32(255, 170, 40, 220);
constexpr ImU32 c_SelectedColour = IM_COL32(255, 60, 200, 255);

// Pixels from the bottom left of the drawable to ImGui's window coordinates.
ImVec2 ToImGui(Engine::Vector2 screen) {
    const ImGuiIO& io = ImGui::GetIO();
    // Dividing by the scale gives window units, and y is flipped because ImGui counts from the
    // top: at scale 2 in a window 400 high, (100, 200) becomes (50, 300). A scale of zero or less
    // counts as 1, which avoids dividing by zero.
    const float sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    const float sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
    return {screen.x / sx, io.DisplaySize.y - screen.y / sy};
}

// Starts at the parent of `e`, so an entity is not its own ancestor.
bool IsAncestorOf(const Engine::Entity& maybeParent, const Engine::Entity& e) {
    for (const Engine::Transform* t = e.GetTransform().Parent(); t; t = t->Parent())
        if (&t->GetEntity() == &maybeParent) return true;
    return false;
}

// One field as an ImGui widget; true (with the new value in `edited`) when the user changed it.
bool FieldWidget(const Field& f, FieldValue& edited) {
    bool changed = false;
    ImGui::PushID(f.name.c_str());
    // A field without a setter is shown greyed out.
    ImGui::BeginDisabled(!f.set);
    if (const bool* b = std::get_if<bool>(&f.value)) {
        // ImGui changes this local copy. The entity keeps its old value until Contents runs the
        // setter.
        bool v = *b;
        if ((changed = ImGui::Checkbox(f.name.c_str(), &v))) edited = v;
    } else if (const int* i = std::get_if<int>(&f.value)) {
        int v = *i;
        if ((changed = ImGui::DragInt(f.name.c_str(), &v, 0.1f))) edited = v;
    } else if (const float* x = std::get_if<float>(&f.value)) {
        float v = *x;
        if ((changed = ImGui::DragFloat(f.name.c_str(), &v, 0.01f))) edited = v;
    } else if (const Engine::Vector3* p = std::get_if<Engine::Vector3>(&f.value)) {
        float v[3] = {p->x, p->y, p->z};
        if ((changed = ImGui::DragFloat3(f.name.c_str(), v, 0.01f))) edited = Engine::Vector3{v[0], v[1], v[2]};
    } else if (const std::string* s = std::get_if<std::string>(&f.value)) {
        // Strings are shown as plain text and cannot be edited here.
        ImGui::Text("%s: %s", f.name.c_str(), s->c_str());
    }
    ImGui::EndDisabled();
    ImGui::PopID();
    return changed && f.set;
}
}  // namespace

int SceneInspector::ToggleKey() const { return SDLK_F1; }

// Null clears the selection. An entity also asks the next drawing of the hierarchy to unfold down
// to it and scroll there.
void SceneInspector::Select(Engine::Entity* entity) {
    m_Selected = entity;
    m_Reveal = entity != nullptr;
}

// With picking on, the press is taken from the game even when it hits nothing; a null pick then
// clears the selection.
bool SceneInspector::OnGamePress(Engine::Vector2 screen) {
    if (!m_PickOnClick) return false;
    Select(PickEntity(m_World, screen));
    return true;
}

void SceneInspector::DrawOver() {
    const Engine::World::Scope scope(m_World);
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    // The background list lies behind ImGui's windows, so the outlines do not cover the panel.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    if (m_DrawColliders)
        ForEachColliderOutline(m_World, *camera, [draw](const OutlineSegment& s) {
            draw->AddLine(ToImGui(s.from), ToImGui(s.to), s.trigger ? c_TriggerColour : c_ColliderColour, 2.0f);
        });
    if (Engine::Entity* e = m_Selected.Get(); e && e->ActiveInHierarchy()) {
        const Engine::Vector3 p = camera->WorldToScreenPoint(e->GetTransform().Position());
        // A point at or behind the camera has no meaningful place on screen, so it gets no marker.
        if (p.z > 0) {
            const ImVec2 c = ToImGui({p.x, p.y});
            draw->AddCircle(c, 9, c_SelectedColour, 16, 2.5f);
            draw->AddLine({c.x - 14, c.y}, {c.x + 14, c.y}, c_SelectedColour, 2);
            draw->AddLine({c.x, c.y - 14}, {c.x, c.y + 14}, c_SelectedColour, 2);
        }
    }
}

void SceneInspector::Contents() {
    const Engine::World::Scope scope(m_World);
    const Engine::TimeState& time = m_World.GetTime();
    ImGui::Text("%s   frame %d   %.2f s", m_World.ActiveSceneName().c_str(), time.frameCount, time.time);
    ImGui::Checkbox("Draw colliders", &m_DrawColliders);
    ImGui::SameLine();
    ImGui::Checkbox("Pick with a click", &m_PickOnClick);
    Counts();
    FrameGraph();
    States();
    Hierarchy();
    // Looked up after Hierarchy, which may just have changed the selection.
    if (Engine::Entity* e = m_Selected.Get()) Details(*e);
    // Applied after the walk: an edit may wake, disable or add components and children.
    if (m_Edit) {
        // Moved out and cleared before the call, so it runs once, and an edit stored during the
        // call would wait for the next drawing.
        const std::function<void()> edit = std::move(m_Edit);
        m_Edit = nullptr;
        edit();
    }
}

void SceneInspector::Counts() {
    // A folded header returns before CountWorld, so the counting is done only while it is shown.
    if (!ImGui::CollapsingHeader("Counts", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const WorldCounts c = CountWorld(m_World);
    ImGui::Text("entities %d (in scenes %d, active %d)", c.entities, c.sceneEntities, c.activeEntities);
    ImGui::Text("timers %d  routines %d  tweens %d", c.timers, c.routines, c.tweens);
    ImGui::Text("colliders %d", c.colliders);
}

void SceneInspector::FrameGraph() {
    if (!ImGui::CollapsingHeader("Frame time", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // to_string gives six decimals, and five characters keep the useful part: 16.683333 becomes
    // "16.68".
    const std::string caption = "mean " + std::to_string(m_FrameTimes.MeanMs()).substr(0, 5) + " ms, max " +
                                std::to_string(m_FrameTimes.MaxMs()).substr(0, 5) + " ms";
    // PlotLines starts at the offset and wraps round, so the data need not begin with the oldest
    // time. The top of the scale is a quarter above the longest time and at least 1 ms: a maximum
    // of 20 ms gives 25.
    ImGui::PlotLines("##frames", m_FrameTimes.Data(), static_cast<int>(m_FrameTimes.Size()), static_cast<int>(m_FrameTimes.Offset()),
                     caption.c_str(), 0.0f, std::max(1.0f, m_FrameTimes.MaxMs() * 1.25f),
                     {ImGui::GetContentRegionAvail().x, 50});
}

void SceneInspector::States() {
    if (!ImGui::CollapsingHeader("Game states", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::Text("now %s", std::string(Essential::GameStateName(Essential::GameStateInfo::Singleton().State)).c_str());
    ImGui::BeginChild("states", {0, 80}, true);
    // The test comes before the decrement, so the unsigned index runs from Size() - 1 down to 0
    // and an empty history is skipped.
    for (size_t k = m_History.Size(); k-- > 0;) {  // newest first
        const GameStateHistory::Entry& e = m_History.At(k);
        ImGui::Text("%8.2f s  frame %6d  %s", e.time, e.frame, std::string(Essential::GameStateName(e.state)).c_str());
    }
    ImGui::EndChild();
}

void SceneInspector::Hierarchy() {
    if (!ImGui::CollapsingHeader("Hierarchy", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::BeginChild("hierarchy", {0, 150}, true);
    const int scenes[] = {m_World.ActiveSceneHandle(), Engine::World::c_PersistentScene};
    for (int handle : scenes) {
        const char* label = handle == Engine::World::c_PersistentScene ? "(persistent)" : m_World.ActiveSceneName().c_str();
        if (handle == Engine::World::c_PersistentScene && m_World.ActiveSceneHandle() == handle) continue;
        ImGui::PushID(handle);
        if (ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen)) {
            for (Engine::Entity* root : m_World.RootEntities(handle)) Node(*root);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    // A reveal lasts for one drawing, so the user can fold the nodes again. While the header is
    // folded, the early return above keeps the request for later.
    m_Reveal = false;
    ImGui::EndChild();
}

void SceneInspector::Node(Engine::Entity& e) {
    Engine::Entity* selected = m_Selected.Get();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (e.GetTransform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == &e) flags |= ImGuiTreeNodeFlags_Selected;
    // Forces open only the rows above the selection; the selected row keeps its own fold state.
    if (m_Reveal && selected && IsAncestorOf(e, *selected)) ImGui::SetNextItemOpen(true);
    // Every row uses the labels "##active" and "node", so the entity's address is what tells them
    // apart.
    ImGui::PushID(&e);
    bool active = e.ActiveSelf();
    // Holds a Ref and tests it when the edit runs, so an entity destroyed in between is skipped.
    // Waiting also keeps SetActive out of the walk over the children.
    if (ImGui::Checkbox("##active", &active)) m_Edit = [ref = Engine::Ref<Engine::Entity>(&e), active] {
        if (ref) ref->SetActive(active);
    };
    ImGui::SameLine();
    if (!e.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", e.Name().c_str());
    if (!e.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds. This sets m_Selected without Select because the
    // clicked row is already in view and needs no reveal.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) m_Selected = &e;
    if (m_Reveal && selected == &e) ImGui::SetScrollHereY();
    if (open) {
        for (Engine::Transform* child : e.GetTransform().Children()) Node(child->GetEntity());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void SceneInspector::Details(Engine::Entity& e) {
    if (!ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::Text("%s", e.Name().c_str());
    // The closure copies the setter and the value, so it does not depend on the field list when it
    // runs. There is room for one edit per drawing, and a later one replaces it.
    for (const Field& f : EntityFields(e))
        if (FieldValue v; FieldWidget(f, v)) m_Edit = [set = f.set, v] { set(v); };
    for (const auto& c : e.Components()) {
        // Empty slots and components waiting to be destroyed are left out.
        if (!c || c->IsDestroyPending()) continue;
        // The address keeps the fold states of two components with the same title apart.
        ImGui::PushID(c.get());
        if (ImGui::TreeNodeEx("component", ImGuiTreeNodeFlags_DefaultOpen, "%s", ComponentTitle(*c).c_str())) {
            for (const Field& f : ComponentFields(*c))
                if (FieldValue v; FieldWidget(f, v)) m_Edit = [set = f.set, v] { set(v); };
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

}  // namespace Korvan::App
