#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Material.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

// A model test of far-anchored tweens: one random scenario played in two worlds, the same in
// everything but that one world's tweens have far anchors. Whenever a tween's anchor is near,
// its target must hold bit for bit what the other world's holds.
namespace {
namespace Tw = Korvan::Tween;
using namespace Korvan::Engine;

// What a scenario names by number: entities (cluster hubs, their balloons, free roots), the
// four channels a tween may drive, and the tweens it made.
enum Channel { c_Position, c_Rotation, c_Scale, c_Glow, c_Channels };
constexpr const char* c_ChannelNames[] = {"position", "rotation", "scale", "glow"};
constexpr const char* c_GlowProperty = "_Outline";

struct Thing {
    int parent = -1;
    bool hub = false;
    // A root that is never parented: the only one a world-space move drives. Such a move reads
    // the parents' poses, which a waiting spin leaves behind (whatever reads a pose exactly must
    // lie within the focus).
    bool free = false;
    bool active = true;
    int destroyedBefore = -1;  // the frame in whose step it went, or -1
    int channel[c_Channels] = {-1, -1, -1, -1};  // its tween on each channel, or -1
};

struct Made {
    int thing = 0;
    Channel channel = c_Position;
    std::string what;
    int anchor = -1;  // the far anchor's thing (in the waiting world only), or -1
    float reach = 0;
    bool nested = false;
};

// One of the two worlds and its objects by the scenario's numbers.
struct Side {
    std::unique_ptr<World> owned;
    World* world = nullptr;  // the one above
    bool far = false;
    std::vector<Entity*> entities;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Tw::Tween> tweens;
    // Completions and kills in the order they ran: held by the callbacks, which may outlive the side.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

class Model {
public:
    explicit Model(uint32_t seed) : m_Seed(seed), m_Random(seed) {
        for (Side& s : m_Sides) {
            s.owned = std::make_unique<World>();
            s.world = s.owned.get();
        }
        m_Sides[0].far = true;
        Both([&](Side&) { Random::InitState(seed); });
        World& waiting = *m_Sides[0].world;
        World::Scope scope(waiting);
        m_Focus = &Focus::Of(waiting);
        Entity* camera = waiting.CreateEntity("Camera");
        m_Camera = camera->AddComponent<Camera>();
        m_Camera->SetFieldOfView(60);
        m_Camera->SetAspect(0.5625f);
        m_Camera->SetFarClipPlane(40);
        m_Focus->AddView(*m_Camera, 0.5f);
        m_CameraAt = {0, 2, -12};
        camera->GetTransform().SetPosition(m_CameraAt);
        m_PinAt = {0, 0, 0};
        for (int i = 0; i < 10; ++i) MakeCluster(i);
        for (int i = 0; i < 3; ++i) MakeThing(-1, false, true, {Float(-6, 6), Float(-30, 0), Float(-1, 1)});
    }

    // Plays `frames` frames; false after the first difference (reported with what replays it).
    bool Play(int frames) {
        for (m_Frame = 0; m_Frame < frames; ++m_Frame) {
            Act();
            const float dt = Chance(0.02f) ? 0.0f : Float(0.004f, 0.05f);
            const bool passed = dt > 0 && m_TimeScale > 0;  // else the tweens have no pass that could write
            const bool cover = passed && Chance(0.03f);
            if (cover) m_Focus->SetSpheres(&m_Cover, {{{0, 0, 0}, std::numeric_limits<float>::infinity()}}, false);
            MoveFocus();
            std::vector<Vector3> before(m_Things.size());
            for (size_t k = 0; k < m_Things.size(); ++k)
                if (Alive(static_cast<int>(k))) before[k] = m_Sides[0].entities[k]->GetTransform().Position();
            for (Side& s : m_Sides) s.world->Step(dt);
            if (passed) m_LastPass = m_Frame;
            if (!CompareEvents() || !Compare(before, cover, passed)) return false;
            if (cover) m_Focus->ClearSpheres(&m_Cover);
        }
        return true;
    }

private:
    template <class F>
    void Both(F&& f) {
        for (Side& s : m_Sides) {
            World::Scope scope(*s.world);
            f(s);
        }
    }

    float Float(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(m_Random() >> 8) * (1.0f / 16777216.0f); }
    int Int(int lo, int hi) { return lo + static_cast<int>(m_Random() % static_cast<uint32_t>(hi - lo)); }  // [lo, hi)
    bool Chance(float p) { return Float(0, 1) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Int(0, static_cast<int>(v.size())))]; }

    bool Alive(int k) const { return m_Things[static_cast<size_t>(k)].destroyedBefore < 0; }
    // Its objects are still there before this frame's step (destroyed ones go at its end).
    bool Exists(int k) const {
        const int d = m_Things[static_cast<size_t>(k)].destroyedBefore;
        return d < 0 || d == m_Frame;
    }
    // Gone from both worlds before the last tween pass: its objects were destroyed at the end
    // of an earlier step.
    bool Gone(int k) const {
        const int d = m_Things[static_cast<size_t>(k)].destroyedBefore;
        return d >= 0 && d < m_LastPass;
    }
    std::vector<int> Living(bool hubsOnly = false) const {
        std::vector<int> out;
        for (size_t k = 0; k < m_Things.size(); ++k)
            if (Alive(static_cast<int>(k)) && (!hubsOnly || m_Things[k].hub)) out.push_back(static_cast<int>(k));
        return out;
    }
    Transform& TransformOf(Side& s, int k) { return s.entities[static_cast<size_t>(k)]->GetTransform(); }

    int MakeThing(int parent, bool hub, bool free, Vector3 at) {
        const int k = static_cast<int>(m_Things.size());
        Thing t;
        t.parent = parent;
        t.hub = hub;
        t.free = free;
        m_Things.push_back(t);
        const Quaternion turn = Quaternion::Euler(0, 0, Float(0, 360));
        Both([&](Side& s) {
            Entity* e = s.world->CreateEntity("Thing" + std::to_string(k), parent < 0 ? nullptr : &TransformOf(s, parent));
            e->GetTransform().SetLocalPose(at, turn, Vector3::One());
            s.entities.push_back(e);
            auto material = std::make_shared<Material>("Balloon");
            material->SetFloat(c_GlowProperty, 0.25f);
            s.materials.push_back(material);
        });
        return k;
    }

    // A hub down the column with a few balloons around it, as the game's clusters are.
    void MakeCluster(int row) {
        const int hub = MakeThing(-1, true, false, {Float(-3, 3), -3.0f * static_cast<float>(row) + Float(-0.5f, 0.5f), 0});
        for (int n = Int(1, 4); n-- > 0;) MakeThing(hub, false, false, {Float(-1.5f, 1.5f), Float(-1.5f, 1.5f), Float(-0.3f, 0.3f)});
    }

    std::vector<int> Subtree(int k) const {
        std::vector<int> out{k};
        for (size_t n = 0; n < out.size(); ++n)
            for (size_t j = 0; j < m_Things.size(); ++j)
                if (m_Things[j].parent == out[n] && Alive(static_cast<int>(j))) out.push_back(static_cast<int>(j));
        return out;
    }

    bool ChannelFree(int k, Channel ch) const {
        const int t = m_Things[static_cast<size_t>(k)].channel[ch];
        return t < 0 || !m_Sides[1].tweens[static_cast<size_t>(t)];  // asked of the writing world: no wake
    }

    // --- Tweens ---------------------------------------------------------------------------------

    Tw::Ease RandomEase() {
        static constexpr Tw::Ease eases[] = {Tw::Ease::Unset,     Tw::Ease::Linear,    Tw::Ease::InOutSine, Tw::Ease::OutQuad,
                                             Tw::Ease::InCubic,   Tw::Ease::InOutExpo, Tw::Ease::OutElastic, Tw::Ease::InOutBack,
                                             Tw::Ease::OutBounce, Tw::Ease::InCirc};
        return eases[Int(0, static_cast<int>(std::size(eases)))];
    }

    // A tween on a free channel of thing k, made alike in both worlds; its index, or -1.
    int MakeTween(int k, bool forSequence) {
        std::vector<Channel> open;
        for (int ch = 0; ch < c_Channels; ++ch)
            if (ChannelFree(k, static_cast<Channel>(ch))) open.push_back(static_cast<Channel>(ch));
        if (open.empty()) return -1;
        const Channel ch = Pick(open);
        const Thing& thing = m_Things[static_cast<size_t>(k)];
        Made m;
        m.thing = k;
        m.channel = ch;
        m.nested = forSequence;
        // Some shorter than a frame: a pass then crosses several loop ends.
        const float duration = Chance(0.05f) ? 0.0f : Chance(0.15f) ? Float(0.003f, 0.05f) : Float(0.1f, 2.0f);
        const int kind = Int(0, 4);
        const Vector3 v{Float(-2, 2), Float(-2, 2), Float(-2, 2)};
        const Tw::ShakeParams shake{Int(2, 20), Float(0, 180), Chance(0.1f), Chance(0.7f)};
        bool mayFrom = false;
        std::function<Tw::Tween(Side&)> make;
        auto t = [this, k](Side& s) -> Transform& { return TransformOf(s, k); };
        switch (ch) {
        case c_Position:
            if (kind == 0 && thing.free) {
                m.what = "Move";
                make = [=](Side& s) { return Tw::Move(t(s), v + Vector3{0, -10, 0}, duration); };
            } else if (kind == 1) {
                m.what = "LocalMoveY";
                make = [=](Side& s) { return Tw::LocalMoveY(t(s), v.y, duration); };
            } else if (kind == 2) {
                m.what = "ShakePosition";
                make = [=](Side& s) { return Tw::ShakePosition(t(s), duration, v * 0.3f, shake); };
            } else {
                m.what = "LocalMove";
                make = [=](Side& s) { return Tw::LocalMove(t(s), v, duration); };
            }
            mayFrom = m.what != "ShakePosition";
            break;
        case c_Rotation:
            if (kind <= 1) {
                // A cluster's spin about z, or a tumble about all three axes.
                const Vector3 added = kind == 0 ? Vector3{0, 0, Chance(0.5f) ? 360.0f : -360.0f} : v * 100.0f;
                m.what = "LocalRotateBy";
                make = [=](Side& s) { return Tw::LocalRotateBy(t(s), added, duration); };
            } else if (kind == 2) {
                m.what = "ShakeRotation";
                make = [=](Side& s) { return Tw::ShakeRotation(t(s), duration, v * 20.0f, shake); };
            } else {
                m.what = "LocalRotate";
                make = [=](Side& s) { return Tw::LocalRotate(t(s), v * 90.0f, duration); };
                mayFrom = true;
            }
            break;
        case c_Scale:
            if (kind <= 1) {
                m.what = "ShakeScale";
                make = [=](Side& s) { return Tw::ShakeScale(t(s), duration, 0.3f, shake); };
            } else {
                m.what = "Scale";
                const float end = Float(0.6f, 1.3f);
                make = [=](Side& s) { return Tw::Scale(t(s), end, duration); };
                mayFrom = true;
            }
            break;
        default: {
            m.what = "MaterialFloat";
            const float end = Float(0, 1);
            make = [=](Side& s) { return Tw::MaterialFloat(s.materials[static_cast<size_t>(k)], c_GlowProperty, end, duration); };
            mayFrom = true;
        }
        }
        // The anchor: the thing itself, its hub, or anything else; and sometimes none.
        if (Chance(0.85f)) {
            const int roll = Int(0, 3);
            if (roll == 0 && thing.parent >= 0) m.anchor = thing.parent;
            else if (roll == 1) m.anchor = Pick(Living());
            else m.anchor = k;
            m.reach = m.anchor == thing.parent ? Float(1.5f, 3.0f) : Float(0.0f, 1.0f);
        }
        const int loops = Chance(0.3f) ? 1 : Chance(0.5f) ? -1 : Int(2, 5);
        const Tw::LoopType loopType = static_cast<Tw::LoopType>(Int(0, 3));
        const float delay = Chance(0.6f) ? 0.0f : Float(0, 1.0f);
        const Tw::Ease ease = RandomEase();
        const bool setEase = !m.what.starts_with("Shake") || Chance(0.3f);
        const bool from = mayFrom && !forSequence && Chance(0.15f);
        const bool autoKill = Chance(0.8f);
        const int index = static_cast<int>(m_Made.size());
        std::ostringstream desc;
        desc << m.what << " of thing " << k << " for " << duration << " s, loops " << loops << " type "
             << static_cast<int>(loopType) << ", delay " << delay << ", ease " << static_cast<int>(ease) << (from ? ", from" : "")
             << (autoKill ? "" : ", kept") << (forSequence ? ", in a sequence" : "");
        if (m.anchor >= 0) desc << ", anchor " << m.anchor << " reach " << m.reach;
        m.what = desc.str();
        Both([&](Side& s) {
            Tw::Tween tw = make(s);
            if (setEase) tw.SetEase(ease);
            tw.SetLoops(loops, loopType).SetDelay(delay).SetAutoKill(autoKill);
            auto events = s.events;
            tw.OnComplete([events, index] { events->push_back("complete " + std::to_string(index)); });
            tw.OnKill([events, index] { events->push_back("kill " + std::to_string(index)); });
            if (s.far && m.anchor >= 0) tw.SetFarAnchor(TransformOf(s, m.anchor), m.reach);
            if (from) tw.From();
            s.tweens.push_back(tw);
        });
        m_Made.push_back(m);
        m_Things[static_cast<size_t>(k)].channel[ch] = index;
        return index;
    }

    void MakeSequence(int k) {
        std::vector<int> children;
        for (int n = Int(1, 4); n-- > 0;)
            if (int c = MakeTween(k, true); c >= 0) children.push_back(c);
        if (children.empty()) return;
        const int loops = Chance(0.5f) ? Int(1, 4) : -1;
        const Tw::LoopType loopType = static_cast<Tw::LoopType>(Int(0, 2));
        std::vector<int> how;
        for (size_t n = 0; n < children.size(); ++n) how.push_back(n == 0 ? 0 : Int(0, 3));
        const float gap = Float(0, 0.5f);
        Both([&](Side& s) {
            Tw::Sequence seq = Tw::Sequence::Create();
            for (size_t n = 0; n < children.size(); ++n) {
                const Tw::Tween& child = s.tweens[static_cast<size_t>(children[n])];
                if (how[n] == 1) seq.Join(child);
                else if (how[n] == 2) seq.AppendInterval(gap).Append(child);
                else seq.Append(child);
            }
            seq.SetLoops(loops, loopType);
        });
    }

    // --- The scenario's moves ---------------------------------------------------------------------

    void Act() {
        if (Chance(0.5f)) {
            const std::vector<int> living = Living();
            if (!living.empty()) MakeTween(Pick(living), false);
        }
        if (Chance(0.03f)) {
            const std::vector<int> living = Living();
            if (!living.empty()) MakeSequence(Pick(living));
        }
        if (!m_Made.empty() && Chance(0.15f)) Control(Int(0, static_cast<int>(m_Made.size())));
        if (Chance(0.01f) && Living(true).size() > 3) Destroy(Pick(Living(!Chance(0.3f))));
        if (Chance(0.01f)) MakeCluster(Int(0, 12));
        if (Chance(0.02f)) Reparent();
        if (Chance(0.005f)) {
            m_TimeScale = Chance(0.2f) ? 0.0f : Float(0.3f, 2.0f);
            Both([&](Side&) { Tw::SetTimeScale(m_TimeScale); });
        }
        if (Chance(0.02f)) {
            const std::vector<int> living = Living();
            if (!living.empty()) {
                const int k = Pick(living);
                Thing& t = m_Things[static_cast<size_t>(k)];
                t.active = !t.active;
                Both([&](Side& s) { s.entities[static_cast<size_t>(k)]->SetActive(t.active); });
            }
        }
        if (Chance(0.02f)) {
            // A hub jumps elsewhere in the column, unless a tween drives its position: pausing
            // or killing a waiting tween writes what it owes over a write made since its last
            // pass, where the writing world's tween wrote before that write (and a pass after it
            // overwrites it in both worlds).
            std::vector<int> hubs;
            for (int k : Living(true))
                if (ChannelFree(k, c_Position)) hubs.push_back(k);
            if (!hubs.empty()) {
                const int k = Pick(hubs);
                const Vector3 at{Float(-3, 3), Float(-33, 0), 0};
                Both([&](Side& s) { TransformOf(s, k).SetLocalPosition(at); });
            }
        }
        if (Chance(0.01f)) {
            const std::vector<int> living = Living();
            if (!living.empty()) {
                const int k = Pick(living);
                m_Sides[0].materials[static_cast<size_t>(k)].reset();  // the material goes: its tween ends
                m_Sides[1].materials[static_cast<size_t>(k)].reset();
                Both([&](Side& s) {
                    auto material = std::make_shared<Material>("Balloon");
                    material->SetFloat(c_GlowProperty, 0.25f);
                    s.materials[static_cast<size_t>(k)] = material;
                });
            }
        }
    }

    // A handle operation on tween n, in both worlds; the answers must agree.
    void Control(int n) {
        const int op = Int(0, 9);
        const float time = Float(0, 3);
        const bool andPlay = Chance(0.5f);
        const Made& m = m_Made[static_cast<size_t>(n)];
        float elapsed[2] = {};
        int loops[2] = {};
        bool state[2][3] = {};
        int killed[2] = {};
        int side = 0;
        Both([&](Side& s) {
            Tw::Tween& tw = s.tweens[static_cast<size_t>(n)];
            switch (op) {
            case 0: tw.Pause(); break;
            case 1: tw.Play(); break;
            case 2: tw.Restart(); break;
            case 3: tw.Goto(time, andPlay); break;
            case 4: tw.Complete(); break;
            case 5: tw.Kill(andPlay); break;
            case 6:
                if (Exists(m.thing)) killed[side] = Tw::KillTweensOf(&TransformOf(s, m.thing), andPlay);
                break;
            default: break;  // only asked (which wakes a sleeping tween)
            }
            elapsed[side] = tw.ElapsedTime();
            loops[side] = tw.CompletedLoops();
            state[side][0] = tw.IsActive();
            state[side][1] = tw.IsPlaying();
            state[side][2] = tw.IsComplete();
            ++side;
        });
        static constexpr const char* ops[] = {"Pause", "Play", "Restart", "Goto", "Complete", "Kill", "KillTweensOf", "ask", "ask"};
        const bool same = std::bit_cast<uint32_t>(elapsed[0]) == std::bit_cast<uint32_t>(elapsed[1]) && loops[0] == loops[1] &&
                          std::equal(state[0], state[0] + 3, state[1]) && killed[0] == killed[1];
        if (!same) {
            ADD_FAILURE() << Where() << "tween " << n << " (" << m.what << ") after " << ops[op] << ": elapsed "
                          << elapsed[0] << " vs " << elapsed[1] << ", loops " << loops[0] << " vs " << loops[1] << ", active/playing/complete "
                          << state[0][0] << state[0][1] << state[0][2] << " vs " << state[1][0] << state[1][1] << state[1][2]
                          << ", killed " << killed[0] << " vs " << killed[1];
            m_Failed = true;
        }
    }

    void Destroy(int k) {
        for (int j : Subtree(k)) m_Things[static_cast<size_t>(j)].destroyedBefore = m_Frame;
        Both([&](Side& s) { s.world->Destroy(s.entities[static_cast<size_t>(k)]); });
    }

    // A balloon moves to another cluster or becomes a root, or a cluster goes under another
    // one. Its local values are kept: keeping its world pose would read its parents' poses,
    // which a waiting spin leaves behind (whatever reads a pose exactly must lie within the focus).
    void Reparent() {
        std::vector<int> movable;
        for (int k : Living())
            if (!m_Things[static_cast<size_t>(k)].free) movable.push_back(k);
        if (movable.empty()) return;
        const int k = Pick(movable);
        const std::vector<int> below = Subtree(k);
        std::vector<int> hubs;
        for (int h : Living(true))
            if (std::find(below.begin(), below.end(), h) == below.end()) hubs.push_back(h);
        const int parent = Chance(0.2f) || hubs.empty() ? -1 : Pick(hubs);
        m_Things[static_cast<size_t>(k)].parent = parent;
        Both([&](Side& s) { TransformOf(s, k).SetParent(parent < 0 ? nullptr : &TransformOf(s, parent), false); });
    }

    // The camera goes down the column with the pin ahead of it; either jumps now and then,
    // goes and comes back; the camera turns a little or changes its view.
    void MoveFocus() {
        m_CameraAt.y -= Float(0, 0.08f);
        if (Chance(0.01f)) m_CameraAt.y = Float(-35, 5);
        Transform& camera = m_Camera->GetTransform();
        camera.SetPosition(m_CameraAt);
        if (Chance(0.01f)) camera.SetRotation(Quaternion::Euler(Float(-5, 5), Float(-5, 5), 0));
        if (Chance(0.01f)) m_Camera->SetFieldOfView(Float(30, 70));
        if (Chance(0.005f)) m_Camera->SetOrthographic(!m_Camera->orthographic());
        if (Chance(0.01f)) m_Camera->GetEntity().SetActive(!m_Camera->GetEntity().ActiveSelf());
        m_PinAt = {m_PinAt.x + Float(-0.1f, 0.1f), m_CameraAt.y - 2 + Float(-0.05f, 0.05f), 0};
        if (Chance(0.01f)) m_PinAt = {Float(-4, 4), Float(-35, 0), 0};
        if (m_PinShown && Chance(0.01f)) {
            m_PinShown = false;
            m_Focus->ClearSpheres(&m_Pin);
        } else if (m_PinShown || Chance(0.05f)) {
            const bool again = !m_PinShown || Chance(0.01f);
            m_PinShown = true;
            if (Chance(0.05f)) m_PinRadius = Float(0.5f, 2.5f);
            std::vector<Focus::Sphere> spheres{{m_PinAt, m_PinRadius}};
            if (m_TwoMovers) spheres.push_back({m_PinAt + Vector3{2, 1, 0}, 0.5f});
            if (Chance(0.01f)) m_TwoMovers = !m_TwoMovers;
            m_Focus->SetSpheres(&m_Pin, std::move(spheres), !again);
        }
    }

    // --- Checks ------------------------------------------------------------------------------

    std::string Where() const {
        std::ostringstream out;
        out << "seed " << m_Seed << ", frame " << m_Frame << ": ";
        return out.str();
    }

    bool CompareEvents() {
        std::vector<std::string>& a = *m_Sides[0].events;
        std::vector<std::string>& b = *m_Sides[1].events;
        if (a != b) {
            std::ostringstream out;
            out << "waiting world:";
            for (const auto& e : a) out << " [" << e << "]";
            out << "; writing world:";
            for (const auto& e : b) out << " [" << e << "]";
            ADD_FAILURE() << Where() << "callbacks differ: " << out.str();
            return false;
        }
        a.clear();
        b.clear();
        return !m_Failed;
    }

    static std::vector<uint32_t> Bits(std::initializer_list<float> values) {
        std::vector<uint32_t> out;
        for (float v : values) out.push_back(std::bit_cast<uint32_t>(v));
        return out;
    }
    std::vector<uint32_t> Value(Side& s, int k, Channel ch) {
        const Transform& t = TransformOf(s, k);
        switch (ch) {
        case c_Position: { const Vector3 p = t.LocalPosition(); return Bits({p.x, p.y, p.z}); }
        case c_Rotation: { const Quaternion q = t.LocalRotation(); return Bits({q.x, q.y, q.z, q.w}); }
        case c_Scale: { const Vector3 v = t.LocalScale(); return Bits({v.x, v.y, v.z}); }
        default: return Bits({s.materials[static_cast<size_t>(k)]->GetFloat(c_GlowProperty)});
        }
    }

    // Every channel of every thing, but those whose tween may be waiting: a playing top-level
    // tween with a far anchor whose sphere is beyond the focus, or that moved during the step
    // (the tween asked where it was then), or any such one after a step without a pass (the
    // anchor may have moved after the last pass's tween asked). `cover`: the focus covered the
    // whole world.
    bool Compare(const std::vector<Vector3>& before, bool cover, bool passed) {
        Side& a = m_Sides[0];
        Side& b = m_Sides[1];
        int compared = 0;
        m_Behind.resize(m_Things.size());
        for (size_t k = 0; k < m_Things.size(); ++k) {
            const Thing& thing = m_Things[k];
            if (!Alive(static_cast<int>(k))) continue;
            for (int ch = 0; ch < c_Channels; ++ch) {
                const int n = thing.channel[ch];
                if (n >= 0 && !cover) {
                    const Made& m = m_Made[static_cast<size_t>(n)];
                    const Tw::Tween& writing = b.tweens[static_cast<size_t>(n)];
                    if (m.anchor >= 0 && !m.nested && writing.IsPlaying()) {
                        if (!Gone(m.anchor)) {
                            if (!Alive(m.anchor) || !passed) continue;  // goes at the end of this step: not looked at
                            const Vector3 at = TransformOf(a, m.anchor).Position();
                            const bool stayed = std::bit_cast<std::array<uint32_t, 3>>(at) ==
                                                std::bit_cast<std::array<uint32_t, 3>>(before[static_cast<size_t>(m.anchor)]);
                            if (!stayed || m_Focus->Gap(at, m.reach) > 0) {
                                m_Behind[k] |= (Value(a, static_cast<int>(k), static_cast<Channel>(ch)) !=
                                                Value(b, static_cast<int>(k), static_cast<Channel>(ch))) << ch;
                                continue;
                            }
                        }
                    }
                }
                ++compared;
                const auto va = Value(a, static_cast<int>(k), static_cast<Channel>(ch));
                const auto vb = Value(b, static_cast<int>(k), static_cast<Channel>(ch));
                if (va == vb && (m_Behind[k] >> ch & 1)) {
                    ++m_CaughtUp;
                    m_Behind[k] &= ~(1 << ch);
                }
                if (va != vb) {
                    std::ostringstream out;
                    out << Where() << "thing " << k << " " << c_ChannelNames[ch] << (cover ? " (focus everywhere)" : "") << " differs:";
                    for (size_t j = 0; j < va.size(); ++j) out << " " << std::bit_cast<float>(va[j]) << "/" << std::bit_cast<float>(vb[j]);
                    if (n >= 0) out << "; its last tween " << n << ": " << m_Made[static_cast<size_t>(n)].what;
                    ADD_FAILURE() << out.str();
                    return false;
                }
            }
        }
        m_Compared += compared;
        return true;
    }

public:
    long Compared() const { return m_Compared; }
    long CaughtUp() const { return m_CaughtUp; }
    size_t TweensMade() const { return m_Made.size(); }

private:
    uint32_t m_Seed;
    std::mt19937 m_Random;
    Side m_Sides[2];
    Focus* m_Focus = nullptr;
    Camera* m_Camera = nullptr;
    Vector3 m_CameraAt, m_PinAt;
    float m_PinRadius = 1.5f;
    float m_TimeScale = 1;  // the tweens' global time scale
    bool m_PinShown = false, m_TwoMovers = false;
    int m_Pin = 0, m_Cover = 0;  // their addresses name focus sources
    std::vector<Thing> m_Things;
    std::vector<Made> m_Made;
    int m_Frame = 0;
    int m_LastPass = -1;  // the last frame whose step had a tween pass
    long m_Compared = 0;
    // Per thing, a bit per channel that was seen behind its twin while waiting; counted in
    // m_CaughtUp when it is next compared (and equal).
    std::vector<int> m_Behind;
    long m_CaughtUp = 0;
    bool m_Failed = false;
};

// The fixture sets up what every world of the process shares (prefs, screen, a quiet log).
class FarAnchorModelTest : public Korvan::Testing::TestWorld {};

// A failure names the seed, the frame, the thing and its last tween; a seed put alone in the
// list replays that run.
TEST_F(FarAnchorModelTest, ATweenWhoseAnchorIsNearShowsWhatItWouldShowHadItNeverWaited) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        Model model(seed);
        EXPECT_TRUE(model.Play(600)) << "seed " << seed;
        EXPECT_GT(model.TweensMade(), 150u);
        EXPECT_GT(model.CaughtUp(), 20) << "tweens waited and then came near";
        EXPECT_GT(model.Compared(), 10000);
    }
}

}  // namespace
