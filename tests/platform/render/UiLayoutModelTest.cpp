// The canvas system under a random sequence of edits: after each few, a layout that skipped work
// because nothing it reads had changed must leave every canvas and element exactly where a layout
// from scratch puts them, to the bit, and hit tests must find the same elements.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/LayoutGroup.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Toggle.h"
#include "platform/render/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::UiSystem;

// Floats as their bits in hex, so -0 and 0 differ and a last-bit difference shows.
void Put(std::ostringstream& s, float f) { s << ' ' << std::hex << std::bit_cast<uint32_t>(f) << std::dec; }
// The vector overloads go through the float one, so a vector is written as the bits of its
// components in order. For example {1, -0} becomes " 3f800000 80000000", and equal text means
// equal bits.
void Put(std::ostringstream& s, Vector2 v) {
    Put(s, v.x);
    Put(s, v.y);
}
void Put(std::ostringstream& s, Vector3 v) {
    Put(s, v.x);
    Put(s, v.y);
    Put(s, v.z);
}
// Stricter than comparing orientations: q and -q turn things the same way but are written
// differently, so a layout that flips the sign counts as a difference.
void Put(std::ostringstream& s, Quaternion q) {
    Put(s, q.x);
    Put(s, q.y);
    Put(s, q.z);
    Put(s, q.w);
}

// A random user interface and the edits made to it. Entities are held by Ref and named "e<n>",
// so a report names the one that differs.
class UiModel {
public:
    // The seed is kept beside the generator because the generator's state moves on with each draw,
    // and the report needs the starting value to replay a failure. `frames` must hold a callable,
    // as Build calls it at once.
    UiModel(uint32_t seed, std::function<void(int)> frames) : m_Seed(seed), m_Rng(seed), m_Frames(std::move(frames)) {}

    // Builds the interface, then edits it `steps` times, comparing after each step. Answers the
    // first difference ("" when there was none).
    std::string Run(int steps) {
        Build();
        for (m_Step = 0; m_Step < steps; ++m_Step) {
            // Emptied each step so a report lists just the edits made since the last comparison.
            // It also drops what EditScaler logged while Build was adding canvases.
            m_Op.str("");
            // Mostly one edit a step: a second one that the layout does see would hide a miss.
            const int edits = Chance(70) ? 1 : 2 + Below(2);
            for (int i = 0; i < edits; ++i) Edit();
            // Compare ends with a full layout, so each step starts from a freshly computed state,
            // and a difference found here comes from this step's edits. The run stops there, since
            // m_Op holds no earlier steps.
            if (std::string diff = Compare(); !diff.empty()) return diff;
        }
        return "";
    }

private:
    // --- random draws (from the standard engine's raw output, so a seed replays anywhere) -------
    int Below(int n) { return static_cast<int>(m_Rng() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // The shift leaves 24 random bits, which a float holds exactly, and the factor is 2^-24, so
    // the fraction lies in [0, 1). A draw of 0x80000000 becomes 8388608, then 0.5, and Uniform(-2,
    // 2) answers 0.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(m_Rng() >> 8) * (1.0f / 16777216.0f); }
    // Round values as authored UI has, and odd ones that round in the layout's sums.
    float Pick(std::initializer_list<float> round, float lo, float hi) {
        // Half the draws come from the list, which must not be empty. A one-value list such as {5}
        // therefore gives exactly 5 about half the time.
        if (Chance(50)) return *(round.begin() + Below(static_cast<int>(round.size())));
        return Uniform(lo, hi);
    }
    // Whether to flip something that is `on`: switching off is rarer than switching back on, so
    // most of the interface stays live.
    bool Flips(bool on) { return !on || Chance(35); }
    // Braced lists are evaluated left to right, so x is drawn before y with any compiler. Plain
    // function arguments have no such order, and a seed would then replay differently.
    Vector2 Fraction() { return {Pick({0, 0.5f, 1}, 0, 1), Pick({0, 0.5f, 1}, 0, 1)}; }
    Vector2 Offset() { return {Pick({0, 10, -20}, -300, 300), Pick({0, 10, -20}, -300, 300)}; }
    // Sizes can be zero or negative as well as ordinary, so the layout is also compared on empty
    // and inverted rectangles.
    Vector2 Size() { return {Pick({0, 100, 200}, -40, 500), Pick({0, 100, 200}, -40, 500)}; }

    template <class T>
    T* Any(std::vector<Ref<T>>& list) {
        // Dead and dying entries are removed from the caller's list for good, so no later edit
        // touches them. Without this, an element handed to Destroy could be edited again while it
        // waits to go.
        std::erase_if(list, [](const Ref<T>& r) { return !r || r->IsDestroyPending(); });
        // An empty list answers null without using a draw; callers must test for it.
        return list.empty() ? nullptr : list[static_cast<size_t>(Below(static_cast<int>(list.size())))].Get();
    }
    Entity* AnyElement() { return Any(m_Elements); }
    Canvas* AnyCanvas() { return Any(m_Canvases); }
    // Somewhere an element may go: another element, a canvas, or (rarely) a plain holder.
    Transform* AnyParent(Entity* mover) {
        // A try fails when the drawn list is empty or the candidate lies below the mover. Of 20
        // kinds, 0 to 9 mean an element, 10 to 18 a canvas and 19 a holder.
        for (int tries = 0; tries < 4; ++tries) {
            Entity* e = nullptr;
            const int kind = Below(20);
            if (kind < 10)
                e = AnyElement();
            else if (kind < 19) {
                if (Canvas* c = AnyCanvas()) e = &c->GetEntity();
            } else {
                e = Any(m_Holders);
            }
            // Parenting the mover to something below itself would close a loop in the hierarchy,
            // so such candidates are refused. With no mover, as for a new element, nothing is
            // excluded.
            if (e && (!mover || !e->GetTransform().IsChildOf(mover->GetTransform()))) return &e->GetTransform();
        }
        // Callers read null differently: a new element or a moved canvas goes to the top of the
        // hierarchy, while an element being re-parented stays where it is.
        return nullptr;
    }
    // One counter serves cameras, holders, canvases and elements alike and never goes back, so a
    // destroyed entity's name isn't given out again within a run.
    std::string Name() { return "e" + std::to_string(m_Next++); }
    static std::string NameOf(const Entity* e) { return e ? e->Name() : std::string("-"); }
    static std::string NameOf(const Transform* t) { return t ? t->GetEntity().Name() : std::string("-"); }

    // --- building ---------------------------------------------------------------------------
    Entity* AddElement(Transform* parent) {
        Entity* e = Entity::Create(Name(), parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->SetAnchorMin(Fraction());
        // Six in ten elements have both anchors at one point. The rest draw the second anchor
        // independently, so it may fall below the first on either axis.
        rt->SetAnchorMax(Chance(60) ? rt->anchorMin() : Fraction());
        rt->SetPivot(Fraction());
        rt->SetAnchoredPosition(Offset());
        rt->SetSizeDelta(Size());
        switch (Below(6)) {
            case 0: e->AddComponent<Button>(); break;
            case 1: e->AddComponent<Image>()->SetRaycastTarget(Chance(60)); break;
            case 2: e->AddComponent<Text>()->SetText("label"); break;
            case 3: e->AddComponent<Toggle>(); break;
            // The two calls return different pointer types, which a conditional expression can't
            // combine; casting both to void makes it valid.
            case 4: Chance(50) ? (void)e->AddComponent<HorizontalLayoutGroup>() : (void)e->AddComponent<VerticalLayoutGroup>(); break;
            default: break;
        }
        m_Elements.emplace_back(e);
        return e;
    }

    // Serves new canvases and the render mode edit alike. Only the new mode's own settings are
    // written, so a camera, plane distance or scale from an earlier mode stays behind, and the
    // layout has to cope with such leftovers.
    void SetUpCanvas(Canvas* c) {
        switch (Below(3)) {
            case 0: c->SetRenderMode(RenderMode::ScreenSpaceOverlay); break;
            case 1:
                c->SetRenderMode(RenderMode::ScreenSpaceCamera);
                c->SetWorldCamera(Chance(80) ? Any(m_Cameras) : nullptr);
                c->SetPlaneDistance(Pick({5, 100}, 1, 50));
                break;
            default: {
                c->SetRenderMode(RenderMode::WorldSpace);
                Entity& e = c->GetEntity();
                auto* rt = e.GetComponent<RectTransform>();
                // The world-space case sets a size through the rect, and AddCanvas gives one to
                // only some canvases, so it is added here when absent.
                if (!rt) rt = e.AddComponent<RectTransform>();
                rt->SetSizeDelta(Size());
                // One factor is used for all three axes. At 0.01 a canvas 200 units wide covers 2
                // world units, given unscaled parents.
                e.GetTransform().SetLocalScale(Vector3::One() * Pick({0.01f, 1}, 0.005f, 0.05f));
                break;
            }
        }
        // Only -1, 0 and 1 are drawn, so with several canvases equal orders are common and the
        // order among ties is exercised too.
        c->SetSortingOrder(Below(3) - 1);
    }

    Canvas* AddCanvas(Transform* parent) {
        Entity* e = Entity::Create(Name(), parent);
        if (Chance(40)) e->AddComponent<RectTransform>();
        auto* c = e->AddComponent<Canvas>();
        if (Chance(60)) EditScaler(*e->AddComponent<CanvasScaler>());
        SetUpCanvas(c);
        m_Canvases.emplace_back(c);
        return c;
    }

    void Build() {
        // Edits change the screen's size and dpi, so both are set again here; each seed then
        // starts from the same screen whatever the previous one left.
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(96);
        for (int i = 0; i < 2; ++i) {
            Entity* rig = Entity::Create(Name());
            // Each camera hangs below a rig that is also a holder. Moving the rig changes the
            // camera's world pose without touching its own transform, and elements or canvases may
            // be placed under the rig as well.
            m_Holders.emplace_back(rig);
            Entity* e = Entity::Create(Name(), &rig->GetTransform());
            e->GetTransform().SetLocalPosition({Uniform(-2, 2), Uniform(-2, 2), -10});
            auto* cam = e->AddComponent<Camera>();
            // The first camera is orthographic and tagged as the main one, the second perspective,
            // so both projections are present from the start.
            cam->SetOrthographic(i == 0);
            cam->SetOrthographicSize(5);
            if (i == 0) e->SetTag(Camera::c_MainCameraTag);
            m_Cameras.emplace_back(cam);
        }
        const int canvases = 1 + Below(3);
        for (int i = 0; i < canvases; ++i) {
            // Some canvases sit below a plain object, which may move.
            Transform* parent = nullptr;
            if (Chance(30)) {
                Entity* holder = Entity::Create(Name());
                m_Holders.emplace_back(holder);
                parent = &holder->GetTransform();
            }
            AddCanvas(parent);
        }
        const int elements = 4 + Below(10);
        // While no element exists yet, half the tries draw from an empty list, so the first one
        // has about a 1 in 16 chance of getting no parent at all.
        for (int i = 0; i < elements; ++i) AddElement(AnyParent(nullptr));
        // A frame runs before the first edit, so step 0 already edits an interface that has lived
        // through one.
        m_Frames(1);
    }

    // --- edits ------------------------------------------------------------------------------
    void EditScaler(CanvasScaler& s) {
        // Only the setting is logged, without an entity name. The casts take the values 0 to 2, so
        // each enum must define those three.
        switch (Below(5)) {
            case 0: m_Op << " mode"; s.SetUiScaleMode(static_cast<CanvasScaler::ScaleMode>(Below(3))); break;
            case 1: m_Op << " match mode"; s.SetScreenMatchMode(static_cast<CanvasScaler::ScreenMatchMode>(Below(3))); break;
            case 2: m_Op << " reference"; s.SetReferenceResolution({Pick({540, 1080}, 300, 2000), Pick({960, 1920}, 300, 2000)}); break;
            case 3: m_Op << " match"; s.SetMatchWidthOrHeight(Pick({0, 0.5f, 1}, 0, 1)); break;
            default: m_Op << " factor"; s.SetScaleFactor(Pick({1, 2}, 0.3f, 3)); break;
        }
    }

    void EditRect(Entity& e) {
        auto* rt = e.GetComponent<RectTransform>();
        Transform& t = e.GetTransform();
        if (!rt) return;
        switch (Below(11)) {
            case 0: m_Op << " anchorMin"; rt->SetAnchorMin(Fraction()); break;
            case 1: m_Op << " anchorMax"; rt->SetAnchorMax(Fraction()); break;
            case 2: m_Op << " pivot"; rt->SetPivot(Fraction()); break;
            case 3: m_Op << " sizeDelta"; rt->SetSizeDelta(Size()); break;
            case 4: m_Op << " anchoredPosition"; rt->SetAnchoredPosition(Offset()); break;
            case 5: m_Op << " offsetMin"; rt->SetOffsetMin(Offset()); break;
            case 6: m_Op << " offsetMax"; rt->SetOffsetMax(Offset()); break;
            case 7: m_Op << " local scale"; t.SetLocalScale({Pick({1, 2}, 0.2f, 3), Pick({1, 2}, 0.2f, 3), 1}); break;
            case 8: m_Op << " local rotation"; t.SetLocalEulerAngles({0, 0, Pick({0, 90}, -180, 180)}); break;
            default: {
                // As a tween of the transform does.
                m_Op << " transform moved";
                const Vector3 lp = t.LocalPosition();
                // This goes past the RectTransform setters, so the layout has to notice a position
                // changed on the transform itself. The default case catches 9 and 10, making this
                // edit twice as likely as each other one.
                t.SetLocalPosition(lp + Vector3{Uniform(-40, 40), Uniform(-40, 40), 0});
                break;
            }
        }
    }

    void EditComponent(Entity& e) {
        Behaviour* b = nullptr;
        // An element without a Text falls through to the switch below, so this draw doesn't waste
        // the edit.
        if (Chance(20)) {
            if (auto* text = e.GetComponent<Text>()) {
                m_Op << " text";
                // The step number makes each long label differ from those of other steps, so
                // setting it is a real change; the empty label covers text with nothing to
                // measure.
                text->SetText(Chance(50) ? "a longer label " + std::to_string(m_Step) : "");
                text->SetFontSize(Pick({24, 36}, 8, 80));
                return;
            }
        }
        switch (Below(6)) {
            case 0: b = e.GetComponent<Button>(); break;
            case 1: b = e.GetComponent<Image>(); break;
            case 2: b = e.GetComponent<Text>(); break;
            case 3: b = e.GetComponent<Toggle>(); break;
            // Asked for by the base type, so one case serves both the horizontal and the vertical
            // group.
            case 4: b = e.GetComponent<HorizontalOrVerticalLayoutGroup>(); break;
            default:
                if (auto* image = e.GetComponent<Image>()) {
                    m_Op << " raycastTarget";
                    image->SetRaycastTarget(!image->raycastTarget());
                }
                return;
        }
        // Many elements lack the drawn component, and then nothing happens. The log still shows
        // the element's name, with no action after it.
        if (!b || !Flips(b->Enabled())) return;
        m_Op << " component enabled " << !b->Enabled();
        b->SetEnabled(!b->Enabled());
    }

    void EditCanvas(Canvas& c) {
        Entity& e = c.GetEntity();
        switch (Below(11)) {
            case 0:
                if (!Flips(c.Enabled())) break;
                m_Op << " canvas enabled " << !c.Enabled();
                c.SetEnabled(!c.Enabled());
                break;
            case 1:
                if (!Flips(e.ActiveSelf())) break;
                m_Op << " canvas active " << !e.ActiveSelf();
                e.SetActive(!e.ActiveSelf());
                break;
            case 2: m_Op << " sorting order"; c.SetSortingOrder(Below(3) - 1); break;
            case 3: m_Op << " render mode"; SetUpCanvas(&c); break;
            case 4: m_Op << " plane distance"; c.SetPlaneDistance(Pick({5, 100}, 1, 50)); break;
            case 5:
                if (auto* s = e.GetComponent<CanvasScaler>()) {
                    // With an enabled scaler, about 5% of visits (0.15 x 0.35) switch it off,
                    // about 9% destroy it and the rest change a setting. A disabled one is
                    // switched on in 15%.
                    if (Chance(15) && Flips(s->Enabled())) {
                        m_Op << " scaler enabled " << !s->Enabled();
                        s->SetEnabled(!s->Enabled());
                    } else if (Chance(10)) {
                        m_Op << " scaler destroyed";
                        // `s` dangles after this call and must not be used again. A later visit
                        // finds no scaler and takes the branch that adds one.
                        World::Current().DestroyImmediate(s);
                    } else {
                        m_Op << " scaler setting";
                        EditScaler(*s);
                    }
                } else {
                    m_Op << " scaler added";
                    EditScaler(*e.AddComponent<CanvasScaler>());
                }
                break;
            case 6: {
                m_Op << " canvas transform moved";
                e.GetTransform().SetPosition({Uniform(-100, 100), Uniform(-100, 100), 0});
                break;
            }
            case 7: {
                // Into another canvas, below a holder, or to the top.
                Transform* to = Chance(30) ? nullptr : AnyParent(&e);
                m_Op << " canvas re-parented to " << NameOf(to);
                e.GetTransform().SetParent(to, Chance(50));
                break;
            }
            case 8: m_Op << " camera"; c.SetWorldCamera(Chance(80) ? Any(m_Cameras) : nullptr); break;
            case 9:
                m_Op << " canvas sibling index";
                // The index runs from 0 to 3 and may exceed the number of siblings, so the
                // transform must accept one past the end.
                e.GetTransform().SetSiblingIndex(Below(4));
                break;
            default:
                if (auto* rt = e.GetComponent<RectTransform>()) {
                    m_Op << " canvas rect size";
                    rt->SetSizeDelta(Size());
                } else {
                    m_Op << " canvas rect added";
                    e.AddComponent<RectTransform>()->SetSizeDelta(Size());
                }
                break;
        }
    }

    void EditCamera(Camera& cam) {
        Transform& t = cam.GetEntity().GetTransform();
        switch (Below(7)) {
            case 0: m_Op << " camera moved"; t.SetLocalPosition({Uniform(-3, 3), Uniform(-3, 3), -10}); break;
            case 1: m_Op << " camera turned"; t.SetLocalEulerAngles({0, 0, Pick({0}, -30, 30)}); break;
            case 2: m_Op << " camera orthographic"; cam.SetOrthographic(!cam.orthographic()); break;
            case 3: m_Op << " camera size"; cam.SetOrthographicSize(Pick({5}, 1, 10)); break;
            case 4: m_Op << " camera field of view"; cam.SetFieldOfView(Pick({60}, 20, 90)); break;
            case 5:
                if (!Flips(cam.Enabled())) break;
                m_Op << " camera enabled " << !cam.Enabled();
                cam.SetEnabled(!cam.Enabled());
                break;
            default: {
                m_Op << " camera's rig moved";
                // Parent() is used without a test because Build puts every camera below a rig, and
                // no edit re-parents a camera or destroys a rig directly.
                t.Parent()->SetPosition({Uniform(-3, 3), Uniform(-3, 3), 0});
                break;
            }
        }
    }

    void Edit() {
        // The bounds below are running totals of percentages: under 22 is a rect edit (22%), 22 to
        // 29 a component edit (8%), 55 to 67 a canvas edit (13%). A new kind has to take its share
        // from the others.
        const int kind = Below(100);
        // Written even when the chosen edit finds nothing to do, so the number of semicolons in a
        // report equals the number of edits tried.
        m_Op << ';';
        if (kind < 22) {
            if (Entity* e = AnyElement()) {
                m_Op << ' ' << e->Name();
                EditRect(*e);
            }
        } else if (kind < 30) {
            if (Entity* e = AnyElement()) {
                m_Op << ' ' << e->Name();
                EditComponent(*e);
            }
        } else if (kind < 35) {
            if (Entity* e = AnyElement(); e && Flips(e->ActiveSelf())) {
                m_Op << ' ' << e->Name() << " active " << !e->ActiveSelf();
                e->SetActive(!e->ActiveSelf());
            }
        } else if (kind < 41) {
            if (Entity* e = AnyElement()) {
                Transform* to = AnyParent(e);
                // Drawn once and kept, since the log and SetParent must agree on it.
                const bool stays = Chance(50);
                m_Op << ' ' << e->Name() << " re-parented to " << NameOf(to) << (stays ? " (world pose stays)" : "");
                if (to) e->GetTransform().SetParent(to, stays);
            }
        } else if (kind < 44) {
            if (Entity* e = AnyElement()) {
                const int index = Below(5);
                m_Op << ' ' << e->Name() << " sibling index " << index;
                e->GetTransform().SetSiblingIndex(index);
            }
        } else if (kind < 48) {
            // The count may still include destroyed elements, which leave the list only when Any
            // next runs over it.
            if (m_Elements.size() < 30) {
                Transform* parent = AnyParent(nullptr);
                Entity* e = AddElement(parent);
                m_Op << " added " << e->Name() << " under " << NameOf(parent);
            }
        } else if (kind < 51) {
            // AnyElement runs first and prunes the list, so the size tested here counts live
            // elements only.
            if (Entity* e = AnyElement(); e && m_Elements.size() < 30) {
                Transform* parent = AnyParent(nullptr);
                // No mover is passed to AnyParent, so the copy may land under the very element it
                // was made from, or below that.
                Entity* copy = World::Current().Instantiate(*e, parent);
                // The copy is renamed before it is logged and tracked; otherwise two elements
                // could share a name and a report would be ambiguous.
                copy->SetName(Name());
                m_Op << " cloned " << e->Name() << " as " << copy->Name() << " under " << NameOf(parent);
                m_Elements.emplace_back(copy);
            }
        } else if (kind < 55) {
            if (Entity* e = AnyElement()) {
                const bool now = Chance(50);
                // Logged before the call, because after DestroyImmediate the element's name can no
                // longer be read.
                m_Op << ' ' << e->Name() << (now ? " destroyed now" : " destroyed");
                now ? World::Current().DestroyImmediate(e) : World::Current().Destroy(e);
            }
        } else if (kind < 68) {
            if (Canvas* c = AnyCanvas()) {
                m_Op << ' ' << c->GetEntity().Name();
                EditCanvas(*c);
            }
        } else if (kind < 71) {
            if (m_Canvases.size() < 4) {
                Canvas* c = AddCanvas(Chance(30) ? AnyParent(nullptr) : nullptr);
                // Comes after AddCanvas, which may have logged a scaler setting already, so that
                // word stands before "canvas added" in the report.
                m_Op << " canvas added " << c->GetEntity().Name();
            }
        } else if (kind < 80) {
            if (Camera* cam = Any(m_Cameras)) EditCamera(*cam);
        } else if (kind < 83) {
            // Nothing in the interface is touched directly: canvases and elements below the holder
            // move only because an ancestor did, which the layout has to detect.
            if (Entity* h = Any(m_Holders)) {
                m_Op << ' ' << h->Name() << " holder moved";
                Transform& t = h->GetTransform();
                if (Chance(50))
                    t.SetPosition({Uniform(-50, 50), Uniform(-50, 50), 0});
                else
                    t.SetLocalEulerAngles({0, 0, Uniform(-20, 20)});
            }
        } else if (kind < 89) {
            if (Canvas* c = AnyCanvas()) {
                auto* scaler = c->GetEntity().GetComponent<CanvasScaler>();
                m_Op << ' ' << c->GetEntity().Name() << (scaler ? " scaler setting" : " scaler added");
                EditScaler(scaler ? *scaler : *c->GetEntity().AddComponent<CanvasScaler>());
            }
        } else if (kind < 94) {
            const int sizes[][2] = {{1080, 1920}, {720, 1280}, {1920, 1080}, {540, 960}, {1170, 2532}};
            // The bound 5 is the number of rows in the table and must change with it.
            const auto* s = sizes[Below(5)];
            m_Op << " screen " << s[0] << 'x' << s[1];
            Screen::SetSize(s[0], s[1]);
        } else if (kind < 98) {
            // Zero is among the round values, so about one draw in eight (a half times a quarter)
            // tests a screen that reports no dpi.
            const float dpi = Pick({0, 96, 300, 440}, 50, 500);
            m_Op << " dpi " << dpi;
            Screen::SetDpi(dpi);
        } else {
            const int n = 1 + Below(3);
            m_Op << " frames " << n;
            // Between builds and comparisons this is the only edit that lets whole frames pass;
            // Compare otherwise calls the layout directly.
            m_Frames(n);
        }
    }

    // --- comparing --------------------------------------------------------------------------
    // Where things are: a line per root canvas and per element, plus what a few pixels hit.
    std::vector<std::string> Placement() {
        // Reads the live state, so Layout must have run just before. Lines follow the order of
        // RootCanvases and Elements, which makes a changed order a difference too.
        UiSystem& ui = UiSystem::Get();
        std::vector<std::string> lines;
        for (Canvas* c : ui.RootCanvases()) {
            const Transform& t = c->GetTransform();
            std::ostringstream s;
            s << "canvas " << c->GetEntity().Name() << ':';
            Put(s, t.Position());
            Put(s, t.Rotation());
            Put(s, t.LossyScale());
            Put(s, c->scaleFactor());
            Put(s, c->size());
            lines.push_back(s.str());
            for (Entity* e : ui.Elements(*c)) {
                std::ostringstream el;
                el << "  element " << e->Name() << ':';
                // Used without a null test, so this relies on Elements listing only entities that
                // have a RectTransform.
                const auto* rt = e->GetComponent<RectTransform>();
                const Rect r = rt->rect();
                Put(el, Vector2{r.x, r.y});
                Put(el, Vector2{r.width, r.height});
                for (Vector3 p : rt->GetWorldCorners()) Put(el, p);
                el << " |";
                for (Vector2 p : ui.ScreenCorners(*rt, *c)) Put(el, p);
                lines.push_back(el.str());
            }
        }
        // Every element's place, also those no canvas lays out now.
        for (const Ref<Entity>& ref : m_Elements) {
            // Refs to destroyed elements test false and are skipped; inactive elements keep their
            // line.
            if (!ref) continue;
            std::ostringstream s;
            s << "local " << ref->Name() << ':';
            Put(s, ref->GetTransform().LocalPosition());
            lines.push_back(s.str());
        }
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        std::ostringstream hits;
        // A grid of 7 by 7 points at eighths of the screen, clear of its edges. At 1080x1920 the
        // first is (135, 240). A miss is written as "-", so gaining or losing a hit shows.
        hits << "hits:";
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) hits << ' ' << NameOf(ui.Raycast({w * static_cast<float>(i) / 8, h * static_cast<float>(j) / 8}));
        lines.push_back(hits.str());
        return lines;
    }

    std::string Compare() {
        UiSystem& ui = UiSystem::Get();
        ui.Layout();
        // Must be taken before InvalidateLayout, since the second layout overwrites the
        // placements. Text snapshots keep the first result apart from it.
        const std::vector<std::string> kept = Placement();
        ui.InvalidateLayout();
        ui.Layout();
        const std::vector<std::string> full = Placement();
        if (kept == full) return "";
        std::ostringstream s;
        s << "seed " << m_Seed << ", step " << m_Step << " (" << m_Op.str() << "):";
        // Runs to the longer list, with "(none)" standing for a line one side lacks. Only the
        // first difference is reported, because one missing line shifts all those after it.
        for (size_t i = 0; i < std::max(kept.size(), full.size()); ++i) {
            const std::string a = i < kept.size() ? kept[i] : "(none)", b = i < full.size() ? full[i] : "(none)";
            if (a != b) {
                s << "\n  kept: " << a << "\n  full: " << b;
                break;
            }
        }
        return s.str();
    }

    uint32_t m_Seed;
    std::mt19937 m_Rng;
    std::function<void(int)> m_Frames;
    int m_Step = 0;
    int m_Next = 0;
    std::ostringstream m_Op;
    // These lists only refer to what the world owns: entries can die at any time through an edit,
    // so reads go through Any or test the Ref first.
    std::vector<Ref<Entity>> m_Elements;
    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<Ref<Entity>> m_Holders;
    std::vector<Ref<Camera>> m_Cameras;
};

using UiLayoutModelTest = TestWorld;

TEST_F(UiLayoutModelTest, ALayoutThatSkippedWorkPlacesAsOneFromScratchThroughRandomEdits) {
    for (uint32_t seed : {1u, 2u, 3u, 42u, 777u, 31337u, 65537u, 2718281u}) {
        // The old world is destroyed before the next is made. Assigning alone would construct the
        // new one first, and two worlds would exist while the old one was torn down.
        world.reset();
        world = std::make_unique<Engine::World>();
        UiModel model(seed, [this](int n) { Frames(n); });
        // Eight seeds of 300 steps give up to 2400 comparisons, each with two layouts.
        const std::string diff = model.Run(300);
        // An expectation, not an assertion, so the remaining seeds still run after one fails and
        // each reports its own first difference.
        EXPECT_EQ(diff, "") << "the layout missed a change";
    }
}

}  // namespace
}  // namespace Korvan::Testing
