#include "platform/render/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Screen.h"
#include "platform/render/EventTrigger.h"
#include "platform/render/Image.h"
#include "platform/render/Toggle.h"

namespace Korvan::Render {
using namespace Korvan::Engine;

namespace {
// Half the view height at `distance` in front of the camera.
float HalfHeightAt(const Camera& cam, float distance) {
    return cam.orthographic() ? cam.orthographicSize() : std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad) * distance;
}

Camera* EventCamera(const Canvas& canvas) {
    if (Camera* c = canvas.worldCamera()) return c;
    return canvas.renderMode() == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

bool Inside(const std::array<Vector2, 4>& q, Vector2 p) {
    // A convex quad (a rectangle seen through any camera): p is on the inner side of every edge.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[static_cast<size_t>(i)], b = q[static_cast<size_t>((i + 1) % 4)];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    return sign != 0;
}
}  // namespace

UiSystem& UiSystem::Get() { return World::Current().System<UiSystem>(); }

void UiSystem::Register(Canvas& canvas) {
    for (const auto& c : m_Canvases)
        if (c.Get() == &canvas) return;
    m_Canvases.emplace_back(&canvas);
    m_Stamp.reset();
}

void UiSystem::CollectRootCanvases() {
    // Inserted after every canvas of the same order: stable, and unlike std::stable_sort it
    // needs no buffer, so an unchanged list costs no allocation.
    m_Roots.clear();
    for (const auto& ref : m_Canvases) {
        Canvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyPending() || !c->isRootCanvas()) continue;
        const auto at = std::upper_bound(m_Roots.begin(), m_Roots.end(), c->sortingOrder(),
                                         [](int order, const Canvas* other) { return order < other->sortingOrder(); });
        m_Roots.insert(at, c);
    }
}

Vector3 UiSystem::CanvasWorldScale(const Canvas& canvas) { return canvas.GetTransform().LossyScale(); }

UiSystem::LayoutStamp UiSystem::CurrentStamp() const {
    const Screen::Metrics screen = Screen::metrics();
    return {GetWorld().LayoutVersion(), screen.width, screen.height, screen.dpi};
}

bool UiSystem::CanvasStatesChanged() {
    // Compared and overwritten one by one: the same answer as building the list and comparing
    // it whole, without the second list.
    bool changed = false;
    size_t n = 0;
    for (const auto& ref : m_Canvases) {
        const Canvas* c = ref.Get();
        if (!c) continue;
        CanvasState s;
        s.canvas = c;
        s.mode = c->renderMode();
        s.sortingOrder = c->sortingOrder();
        s.planeDistance = c->planeDistance();
        if (const auto* scaler = c->GetEntity().GetComponent<CanvasScaler>()) {
            s.scaler = scaler;
            s.scaleMode = scaler->uiScaleMode();
            s.matchMode = scaler->screenMatchMode();
            s.referenceResolution = scaler->referenceResolution();
            s.match = scaler->matchWidthOrHeight();
            s.scaleFactor = scaler->scaleFactor();
        }
        if (const Camera* cam = c->worldCamera()) {
            s.camera = cam;
            s.cameraPose = cam->GetTransform().Version();
            s.orthographic = cam->orthographic();
            s.orthographicSize = cam->orthographicSize();
            s.fieldOfView = cam->fieldOfView();
        }
        if (n == m_States.size()) {
            m_States.push_back(s);
            changed = true;
        } else if (!(m_States[n] == s)) {
            m_States[n] = s;
            changed = true;
        }
        ++n;
    }
    if (n != m_States.size()) {
        m_States.resize(n);
        changed = true;
    }
    return changed;
}

void UiSystem::Layout() {
    std::erase_if(m_Canvases, [](const Ref<Canvas>& c) { return !c; });
    // Both checks run every time, so the kept canvas states are always the latest.
    const bool canvasesChanged = CanvasStatesChanged();
    if (!canvasesChanged && m_Stamp && *m_Stamp == CurrentStamp()) return;
    CollectRootCanvases();
    for (Canvas* c : m_Roots) LayoutCanvas(*c);
    // Taken after the layout's own writes: the next frame compares against the placed state.
    m_Stamp = CurrentStamp();
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Transform& t = canvas.GetTransform();
    auto* rect = canvas.GetEntity().GetComponent<RectTransform>();
    Camera* cam = canvas.worldCamera();
    const RenderMode mode = canvas.renderMode();
    t.WatchForLayout();  // the layout writes it: a move by anyone else is undone on the next one

    if (mode == RenderMode::WorldSpace) {
        canvas.m_ScaleFactor = 1.0f;
        if (rect) {
            const Rect r = rect->rect();
            canvas.m_Size = {r.width, r.height};
        }
    } else {
        // Placed in world values, so a move of anything above it moves it off its place too.
        for (Transform* above = t.Parent(); above; above = above->Parent()) above->WatchForLayout();
        const auto* scaler = canvas.GetEntity().GetComponent<CanvasScaler>();
        const float s = scaler && scaler->Enabled() ? scaler->ScaleFor(screen, Screen::dpi()) : 1.0f;
        canvas.m_ScaleFactor = s > 0 ? s : 1.0f;
        canvas.m_Size = screen / canvas.m_ScaleFactor;
        if (mode == RenderMode::ScreenSpaceCamera && cam && cam->IsActiveAndEnabled()) {
            const Transform& ct = cam->GetTransform();
            const float d = canvas.planeDistance();
            const float worldPerUnit = 2.0f * HalfHeightAt(*cam, d) / canvas.m_Size.y;
            t.SetPosition(ct.Position() + ct.Forward() * d);
            t.SetRotation(ct.Rotation());
            t.SetLocalScale(Vector3::One() * worldPerUnit);
        } else {
            // Overlay: canvas units times the scale factor are screen pixels, origin bottom left.
            t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
            t.SetRotation(Quaternion::Identity());
            t.SetLocalScale(Vector3::One() * canvas.m_ScaleFactor);
        }
        if (rect) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 0});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta(canvas.m_Size);
        }
    }
    LayoutChildren(t);
}

void UiSystem::LayoutChildren(Transform& parent) {
    for (Transform* child : parent.Children()) {
        Entity& e = child->GetEntity();
        if (!e.ActiveInHierarchy()) continue;
        // An element's own transform needs no watching: ApplyLayout leaves a moved element where
        // the move took it until something it places from changes, and then takes the move into
        // the anchored position.
        if (auto* rt = e.GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutChildren(*child);
    }
}

std::vector<Entity*> UiSystem::Elements(const Canvas& canvas) const {
    std::vector<Entity*> out;
    struct Walk {
        std::vector<Entity*>& out;
        void operator()(const Transform& t) const {
            for (Transform* child : t.Children()) {
                Entity& e = child->GetEntity();
                if (!e.ActiveInHierarchy() || e.IsDestroyPending()) continue;
                if (e.GetComponent<RectTransform>()) out.push_back(&e);
                (*this)(*child);
            }
        }
    };
    Walk{out}(canvas.GetTransform());
    return out;
}

std::array<Vector2, 4> UiSystem::ScreenCorners(const RectTransform& rect, const Canvas& canvas) const {
    const std::array<Vector3, 4> world = rect.GetWorldCorners();
    std::array<Vector2, 4> out;
    const Camera* cam = EventCamera(canvas);
    const bool viaCamera = canvas.renderMode() != RenderMode::ScreenSpaceOverlay && cam && cam->IsActiveAndEnabled();
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 p = viaCamera ? cam->WorldToScreenPoint(world[i]) : world[i];
        out[i] = {p.x, p.y};
    }
    return out;
}

bool UiSystem::ElementHit(Entity& e, const Canvas& canvas, Vector2 pixel) const {
    if (!TakesPresses(e)) return false;
    return Inside(ScreenCorners(*e.GetComponent<RectTransform>(), canvas), pixel);
}

bool UiSystem::TakesPresses(const Entity& e) {
    const auto* button = e.GetComponent<Button>();
    const auto* toggle = e.GetComponent<Toggle>();
    const auto* trigger = e.GetComponent<EventTrigger>();
    const auto* image = e.GetComponent<Image>();
    return (button && button->IsActiveAndEnabled()) || (toggle && toggle->IsActiveAndEnabled()) ||
           (trigger && trigger->IsActiveAndEnabled()) || (image && image->IsActiveAndEnabled() && image->raycastTarget());
}

void UiSystem::RaiseTrigger(Entity* e, EventTriggerType type, int pointerId, Vector2 pixel) {
    if (!e) return;
    auto* trigger = e->GetComponent<EventTrigger>();
    if (!trigger) return;
    try {
        trigger->Raise(type, {pointerId, pixel});
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

Entity* UiSystem::Raycast(Vector2 pixel) {
    Layout();
    const std::vector<Canvas*>& canvases = m_Roots;  // hit tests do not lay out again
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Entity*> elements = Elements(**c);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (ElementHit(**e, **c, pixel)) return *e;
    }
    return nullptr;
}

bool UiSystem::PointerDown(int pointerId, Vector2 pixel) {
    Entity* hit = Raycast(pixel);
    if (!hit) return false;
    std::erase_if(m_Presses, [&](const Press& p) { return p.pointerId == pointerId; });
    Button* button = hit->GetComponent<Button>();
    if (button && !button->IsActiveAndEnabled()) button = nullptr;
    if (button) button->m_Pressed = true;
    m_Presses.push_back({pointerId, Ref<Button>(button), Ref<Entity>(hit)});
    RaiseTrigger(hit, EventTriggerType::PointerDown, pointerId, pixel);
    return true;
}

void UiSystem::PointerMove(int /*pointerId*/, Vector2 /*pixel*/) {}

bool UiSystem::PointerUp(int pointerId, Vector2 pixel) {
    auto it = std::find_if(m_Presses.begin(), m_Presses.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == m_Presses.end()) return false;
    Ref<Button> pressed = it->button;
    Ref<Entity> target = it->target;
    m_Presses.erase(it);
    RaiseTrigger(target.Get(), EventTriggerType::PointerUp, pointerId, pixel);
    // Each step re-checks its object: the handler before it may have destroyed or moved things.
    if (Entity* e = target.Get(); e && Raycast(pixel) == e) {
        if (auto* toggle = e->GetComponent<Toggle>()) {
            try {
                toggle->Click();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
        RaiseTrigger(target.Get(), EventTriggerType::PointerClick, pointerId, pixel);
    }
    if (Button* b = pressed.Get()) {
        b->m_Pressed = false;
        Entity* hit = Raycast(pixel);
        // Released over the pressed button (or over something drawn on it that takes no presses).
        if (hit == &b->GetEntity()) {
            try {
                b->Click();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }
    return true;
}

}  // namespace Korvan::Render
