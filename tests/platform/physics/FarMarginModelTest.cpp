// The far margin against its model: a random scenario played in a world without the margin and
// in one with it reports the same trigger pairs, in the same frames and order, and its ray casts
// hit the same colliders. The scenario is a column of spinning, swaying, scaled clusters swept by
// a pin that descends, drifts, stands and jumps, while colliders are moved next to it, re-parented,
// switched between layers, disabled, deactivated, destroyed, cloned, reshaped and hit by dynamic
// bodies. A mismatch names the seed, the margin and the first frame that differs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Entity.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Korvan::Engine {
namespace {

constexpr int c_Pin = 8;
constexpr int c_Balloon = 9;
constexpr int c_Ignored = 10;  // a layer the pin ignores (while the matrix says so)
constexpr float c_Frame = 1.0f / 60.0f;

// What a run writes down, a list of lines per frame: the reports in the order they come, each
// ray cast's hits, and how many colliders the world holds.
struct Record {
    std::vector<std::vector<std::string>> frames;
    int mostParked = 0;
    int reports = 0;
    void Note(std::string line) { frames.back().push_back(std::move(line)); }
};

// Names a collider's entity the same way in both runs, and notes what it is told. A popping one
// destroys its entity when it first hears of another, as a balloon does.
struct Probe : Component {
    int tag = -1;
    bool pops = false;
    Record* record = nullptr;
    void OnTriggerEnter(Collider* other) override {
        const Probe* o = other->GetEntity().GetComponent<Probe>();
        record->Note(std::to_string(tag) + " hears " + (o ? std::to_string(o->tag) : "?"));
        ++record->reports;
        if (pops && !GetEntity().IsDestroyPending()) GetWorld().Destroy(&GetEntity());
    }
};

// The scenario's dice: raw draws of one generator, the same on every platform.
struct Dice {
    std::mt19937 bits;
    explicit Dice(uint32_t seed) : bits(seed) {}
    int Below(int n) { return static_cast<int>(bits() % static_cast<uint32_t>(n)); }
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(bits() >> 8) * (1.0f / 16777216.0f); }
    bool Chance(float p) { return Between(0, 1) < p; }
    Vector3 In(float r) { return {Between(-r, r), Between(-r, r), Between(-r, r)}; }
};

struct Hub {
    Ref<Entity> entity;
    Vector3 base;  // the local position it sways about
    Vector3 axis;
    float rate = 0;  // degrees per frame
    float angle = 0;
    float sway = 0;  // amplitude along x
    float swayRate = 0;
};

class Model {
public:
    Model(World& world, uint32_t seed, Record& record) : m_World(world), m_Dice(seed), m_Record(record) {}

    void Build() {
        Physics::IgnoreLayerCollision(c_Pin, c_Ignored, true);
        Entity* pin = m_World.CreateEntity("Pin");  // as the game has it
        pin->SetLayer(c_Pin);
        pin->GetTransform().SetPosition({0, 2, 0});
        pin->AddComponent<Rigidbody>()->SetIsKinematic(true);
        pin->AddComponent<SphereCollider>()->SetRadius(0.1f);
        Tag(*pin, false);
        m_Pin = pin;
        const int hubs = 10 + m_Dice.Below(7);
        float y = 0;
        for (int i = 0; i < hubs; ++i) {
            MakeHub({m_Dice.Between(-0.6f, 0.6f), y, m_Dice.Between(-0.3f, 0.3f)});
            y -= m_Dice.Between(1.8f, 3.2f);
        }
        m_Bottom = y;
    }

    void Frame(int frame) {
        Animate(frame);
        MovePin();
        Events();
        m_World.Step(c_Frame);
        if (m_Body && --m_BodyLife <= 0) {
            m_World.Destroy(m_Body.Get());
            m_Body = nullptr;
        }
    }

private:
    void MakeHub(Vector3 at) {
        Entity* hub = m_World.CreateEntity("Hub");
        hub->GetTransform().SetPosition(at);
        hub->GetTransform().SetLocalScale(RandomScale());
        std::vector<Transform*> holders{&hub->GetTransform()};
        for (int h = m_Dice.Below(3); h > 0; --h) {
            Entity* holder = m_World.CreateEntity("Holder", &hub->GetTransform());
            holder->GetTransform().SetLocalPosition(m_Dice.In(0.7f));
            if (m_Dice.Chance(0.3f)) holder->GetTransform().SetLocalRotation(Quaternion::Euler(m_Dice.In(90)));
            if (m_Dice.Chance(0.3f)) holder->GetTransform().SetLocalScale(RandomScale());
            holders.push_back(&holder->GetTransform());
            m_Holders.emplace_back(holder);
        }
        for (int c = 3 + m_Dice.Below(6); c > 0; --c) MakeTrigger(*holders[static_cast<size_t>(m_Dice.Below(static_cast<int>(holders.size())))]);
        AddHub(*hub);
    }

    void AddHub(Entity& hub) {
        Hub h;
        h.entity = &hub;
        h.base = hub.GetTransform().LocalPosition();
        h.axis = m_Dice.Chance(0.5f) ? Vector3{0, 0, 1} : m_Dice.Chance(0.5f) ? Vector3{0, 1, 0} : m_Dice.In(1);
        if (m_Dice.Chance(0.6f)) h.rate = m_Dice.Between(-8, 8);
        if (m_Dice.Chance(0.25f)) {
            h.sway = m_Dice.Between(0.1f, 1.5f);
            h.swayRate = m_Dice.Between(0.01f, 0.1f);
        }
        m_Hubs.push_back(h);
    }

    void MakeTrigger(Transform& parent) {
        Entity* e = m_World.CreateEntity("Trigger", &parent);
        e->SetLayer(c_Balloon);
        const float r = m_Dice.Between(0.2f, 1.2f), a = m_Dice.Between(0, 2 * Mathf::PI);
        e->GetTransform().SetLocalPosition({r * std::cos(a), r * std::sin(a), m_Dice.Between(-0.2f, 0.2f)});
        if (m_Dice.Chance(0.2f)) e->GetTransform().SetLocalScale(RandomScale());
        if (m_Dice.Chance(0.2f)) e->GetTransform().SetLocalRotation(Quaternion::Euler(m_Dice.In(180)));
        Collider* c = nullptr;
        if (m_Dice.Chance(0.6f)) {
            auto* sphere = e->AddComponent<SphereCollider>();
            sphere->SetRadius(m_Dice.Between(0.1f, 0.35f));
            c = sphere;
        } else {
            auto* box = e->AddComponent<BoxCollider>();
            box->SetSize({m_Dice.Between(0.15f, 0.5f), m_Dice.Between(0.15f, 0.5f), m_Dice.Between(0.15f, 0.5f)});
            c = box;
        }
        if (m_Dice.Chance(0.25f)) c->SetCenter(m_Dice.In(0.2f));
        c->SetIsTrigger(true);
        Tag(*e, m_Dice.Chance(0.3f));
        m_Triggers.emplace_back(e);
    }

    // Mostly one; else uniform, or bent (a negative or unequal component).
    Vector3 RandomScale() {
        const int kind = m_Dice.Below(5);
        if (kind < 3) return Vector3::One();
        if (kind == 3) return Vector3::One() * m_Dice.Between(0.6f, 1.6f);
        Vector3 s{m_Dice.Between(0.6f, 1.6f), m_Dice.Between(0.6f, 1.6f), m_Dice.Between(0.6f, 1.6f)};
        if (m_Dice.Chance(0.5f)) s.x = -s.x;
        return s;
    }

    void Tag(Entity& e, bool pops) {
        auto* probe = e.AddComponent<Probe>();
        probe->tag = m_NextTag++;
        probe->pops = pops;
        probe->record = &m_Record;
    }

    void Animate(int frame) {
        for (Hub& h : m_Hubs) {
            if (!h.entity) continue;
            Transform& t = h.entity->GetTransform();
            if (h.rate != 0) {
                h.angle += h.rate;
                t.SetLocalRotation(Quaternion::AngleAxis(h.angle, h.axis));
            }
            if (h.sway != 0) t.SetLocalPosition(h.base + Vector3{h.sway * std::sin(h.swayRate * static_cast<float>(frame)), 0, 0});
        }
    }

    // Descends, drifts sideways, stands, climbs, or jumps anywhere along the column in one frame.
    void MovePin() {
        Transform& t = m_Pin->GetTransform();
        if (--m_ModeLeft <= 0) {
            m_ModeLeft = 5 + m_Dice.Below(55);
            const int mode = m_Dice.Below(20);
            if (mode < 10) m_Velocity = {m_Dice.Between(-0.03f, 0.03f), -m_Dice.Between(0.02f, 0.12f), 0};
            else if (mode < 13) m_Velocity = {m_Dice.Between(-0.08f, 0.08f), m_Dice.Between(-0.01f, 0.01f), 0};
            else if (mode < 16) m_Velocity = Vector3::Zero();
            else if (mode < 18) m_Velocity = {0, m_Dice.Between(0.03f, 0.08f), 0};
            else {
                t.SetPosition({m_Dice.Between(-1.5f, 1.5f), m_Dice.Between(m_Bottom - 2, 2), m_Dice.Between(-0.2f, 0.2f)});
                m_ModeLeft = 0;
                return;
            }
        }
        Vector3 p = t.Position() + m_Velocity;
        if (std::fabs(p.x) > 1.8f) m_Velocity.x = -m_Velocity.x;
        if (p.y > 3 || p.y < m_Bottom - 3) m_Velocity.y = -m_Velocity.y;
        p.x = std::clamp(p.x, -1.8f, 1.8f);
        p.y = std::clamp(p.y, m_Bottom - 3, 3.0f);
        t.SetPosition(p);
    }

    template <class T>
    T* Pick(std::vector<Ref<T>>& from) {
        if (from.empty()) return nullptr;
        Ref<T>& r = from[static_cast<size_t>(m_Dice.Below(static_cast<int>(from.size())))];
        return r && !r->IsDestroyPending() ? r.Get() : nullptr;
    }
    Entity* PickHub() {
        if (m_Hubs.empty()) return nullptr;
        Ref<Entity>& r = m_Hubs[static_cast<size_t>(m_Dice.Below(static_cast<int>(m_Hubs.size())))].entity;
        return r && !r->IsDestroyPending() ? r.Get() : nullptr;
    }
    // A trigger, a holder or a hub.
    Entity* PickAny() {
        const int kind = m_Dice.Below(10);
        return kind < 6 ? Pick(m_Triggers) : kind < 8 ? Pick(m_Holders) : PickHub();
    }

    void Events() {
        const Vector3 pin = m_Pin->GetTransform().Position();
        if (m_Dice.Chance(0.02f))
            if (Entity* e = Pick(m_Triggers)) e->GetTransform().SetPosition(pin + m_Dice.In(0.3f));
        if (m_Dice.Chance(0.015f))
            if (Entity* e = m_Dice.Chance(0.7f) ? Pick(m_Triggers) : Pick(m_Holders)) {
                Entity* to = m_Dice.Chance(0.25f) ? nullptr : PickHub();
                const bool stays = m_Dice.Chance(0.5f);
                if (!to || !to->GetTransform().IsChildOf(e->GetTransform()))
                    e->GetTransform().SetParent(to ? &to->GetTransform() : nullptr, stays);
            }
        if (m_Dice.Chance(0.02f))
            if (Entity* e = Pick(m_Triggers)) e->SetLayer(e->Layer() == c_Balloon ? c_Ignored : c_Balloon);
        if (m_Dice.Chance(0.004f)) {
            m_IgnoreMatrix = !m_IgnoreMatrix;
            Physics::IgnoreLayerCollision(c_Pin, c_Ignored, m_IgnoreMatrix);
        }
        if (m_Dice.Chance(0.02f))
            if (Entity* e = Pick(m_Triggers))
                if (auto* c = e->GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
        if (m_Dice.Chance(0.015f))
            if (Entity* e = PickAny()) e->SetActive(!e->ActiveSelf());
        if (m_Dice.Chance(0.008f))
            if (Entity* e = PickAny()) {
                if (m_Dice.Chance(0.25f))
                    m_World.DestroyImmediate(e);
                else
                    m_World.Destroy(e);
            }
        if (m_Dice.Chance(0.008f))
            if (Entity* original = PickHub()) Clone(*original, pin);
        if (m_Dice.Chance(0.04f)) Ray(pin);
        if (m_Dice.Chance(0.01f))
            if (Entity* hub = PickHub()) hub->GetTransform().SetLocalScale(RandomScale());
        if (m_Dice.Chance(0.01f) && !m_Hubs.empty()) {
            Hub& h = m_Hubs[static_cast<size_t>(m_Dice.Below(static_cast<int>(m_Hubs.size())))];
            h.rate = h.rate != 0 ? 0 : m_Dice.Between(-8, 8);
        }
        if (m_Dice.Chance(0.005f) && !m_Hubs.empty()) {
            Hub& h = m_Hubs[static_cast<size_t>(m_Dice.Below(static_cast<int>(m_Hubs.size())))];
            h.sway = h.sway != 0 ? 0 : m_Dice.Between(0.1f, 1.5f);
            h.swayRate = m_Dice.Between(0.01f, 0.1f);
        }
        if (m_Dice.Chance(0.01f))
            if (Entity* e = Pick(m_Triggers)) Reshape(*e);
        if (m_Dice.Chance(0.004f))
            if (Entity* e = Pick(m_Triggers))
                if (auto* c = e->GetComponent<Collider>()) c->SetIsTrigger(!c->IsTrigger());
        if (m_Dice.Chance(0.006f) && !m_Body) ThrowBody(pin);
    }

    // A copy of a hub next to the pin or anywhere along the column, with its own motion.
    void Clone(Entity& original, Vector3 pin) {
        const Vector3 at = m_Dice.Chance(0.5f) ? pin + m_Dice.In(1.5f) : Vector3{m_Dice.Between(-1, 1), m_Dice.Between(m_Bottom, 0), 0};
        Entity* copy = m_World.Instantiate(original, at, Quaternion::Euler(m_Dice.In(180)));
        for (Probe* p : copy->GetComponentsInChildren<Probe>(true)) {
            p->tag = m_NextTag++;
            m_Triggers.emplace_back(&p->GetEntity());
        }
        AddHub(*copy);
    }

    void Reshape(Entity& e) {
        if (auto* sphere = e.GetComponent<SphereCollider>()) sphere->SetRadius(m_Dice.Between(0.05f, 0.4f));
        if (auto* box = e.GetComponent<BoxCollider>()) box->SetSize({m_Dice.Between(0.1f, 0.6f), m_Dice.Between(0.1f, 0.6f), 0.3f});
        if (auto* c = e.GetComponent<Collider>(); c && m_Dice.Chance(0.5f)) c->SetCenter(m_Dice.In(0.25f));
    }

    // Down through the clusters around the pin, across the column at a random height, or down
    // along the side of a box (within a few hundredths of its bound, where Bullet's ray test is
    // loose): every hit, by collider and distance (ties in distance by collider).
    void Ray(Vector3 pin) {
        const int kind = m_Dice.Below(3);
        Vector3 from{-5, m_Dice.Between(m_Bottom, 0), m_Dice.Between(-0.3f, 0.3f)};
        Vector3 direction{1, m_Dice.Between(-0.1f, 0.1f), 0};
        if (kind == 0) {
            from = pin + Vector3{m_Dice.Between(-1, 1), 3, 0};
            direction = {m_Dice.Between(-0.2f, 0.2f), -1, 0};
        } else if (kind == 1) {
            Entity* e = Pick(m_Triggers);
            const auto* box = e ? e->GetComponent<BoxCollider>() : nullptr;
            if (!box) return;
            const Transform& t = e->GetTransform();
            const Vector3 half = Vector3::Scale(box->Size(), t.LossyScale()) * 0.5f;
            const Quaternion q = t.Rotation();
            // The half width of the box's bound along x.
            const float reach = std::fabs((q * Vector3::Right()).x * half.x) + std::fabs((q * Vector3::Up()).x * half.y) +
                                std::fabs((q * Vector3::Forward()).x * half.z);
            const Vector3 centre = t.TransformPoint(box->Center());
            const float side = m_Dice.Chance(0.5f) ? 1.0f : -1.0f;
            from = {centre.x + side * (reach + m_Dice.Between(-0.02f, 0.03f)), centre.y + 2, centre.z + m_Dice.Between(-0.1f, 0.1f)};
            direction = {m_Dice.Between(-0.01f, 0.01f), -1, 0};
        }
        std::vector<std::pair<float, int>> hits;
        for (const RaycastHit& hit : Physics::RaycastAll(from, direction, 12, Physics::c_AllLayers, QueryTriggerInteraction::Collide)) {
            const Probe* p = hit.collider ? hit.collider->GetEntity().GetComponent<Probe>() : nullptr;
            hits.emplace_back(hit.distance, p ? p->tag : -1);
        }
        std::sort(hits.begin(), hits.end());
        std::string line = "ray";
        for (auto [distance, tag] : hits) {
            char text[48];
            std::snprintf(text, sizeof text, " %d@%a", tag, static_cast<double>(distance));
            line += text;
        }
        m_Record.Note(line);
    }

    // A dynamic body with a solid sphere, falling through the clusters near the pin for a while.
    void ThrowBody(Vector3 pin) {
        Entity* body = m_World.CreateEntity("Body");
        body->GetTransform().SetPosition(pin + Vector3{m_Dice.Between(-1.5f, 1.5f), m_Dice.Between(0.5f, 3), 0});
        body->AddComponent<SphereCollider>()->SetRadius(m_Dice.Between(0.1f, 0.3f));
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetVelocity({m_Dice.Between(-1, 1), m_Dice.Between(-2, 1), 0});
        rb->SetUseGravity(m_Dice.Chance(0.7f));
        Tag(*body, false);
        m_Body = body;
        m_BodyLife = 20 + m_Dice.Below(70);
    }

    World& m_World;
    Dice m_Dice;
    Record& m_Record;
    Ref<Entity> m_Pin;
    std::vector<Hub> m_Hubs;
    std::vector<Ref<Entity>> m_Holders;
    std::vector<Ref<Entity>> m_Triggers;
    Ref<Entity> m_Body;
    int m_BodyLife = 0;
    int m_NextTag = 0;
    float m_Bottom = 0;
    Vector3 m_Velocity;
    int m_ModeLeft = 0;
    bool m_IgnoreMatrix = true;
};

Record Play(uint32_t seed, float margin, int frames) {
    Record record;
    auto world = std::make_unique<World>();
    {
        World::Scope scope(*world);
        Time::SetFixedDeltaTime(c_Frame);  // one physics step per frame
        auto& physics = world->System<PhysicsWorld>();
        physics.SetFarMargin(margin);
        Model model(*world, seed, record);
        record.frames.emplace_back();  // "frame -1": the build
        model.Build();
        for (int frame = 0; frame < frames; ++frame) {
            record.frames.emplace_back();
            model.Frame(frame);
            record.Note("colliders " + std::to_string(physics.ColliderCount()));
            record.mostParked = std::max(record.mostParked, physics.ParkedCount());
        }
        world.reset();
    }
    return record;
}

// The first frame whose lines differ, with both sides; empty when the runs agree.
std::string FirstDifference(const Record& without, const Record& with) {
    const size_t n = std::max(without.frames.size(), with.frames.size());
    for (size_t f = 0; f < n; ++f) {
        const auto* a = f < without.frames.size() ? &without.frames[f] : nullptr;
        const auto* b = f < with.frames.size() ? &with.frames[f] : nullptr;
        if (a && b && *a == *b) continue;
        std::string text = "first difference in frame " + std::to_string(static_cast<int>(f) - 1) + "\n  without the margin:";
        if (a)
            for (const auto& line : *a) text += "\n    " + line;
        text += "\n  with it:";
        if (b)
            for (const auto& line : *b) text += "\n    " + line;
        return text;
    }
    return {};
}

// Eight seeds with margins from one to three, 20 s of frames each. A failure names the seed
// and the margin: Play(seed, 0, frames) and Play(seed, margin, frames) replay both sides.
TEST(FarMarginModel, ARandomScenarioReportsAndHitsTheSameWithTheMarginAsWithout) {
    constexpr int c_Frames = 1200;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const float margin = 1.0f + 0.4f * static_cast<float>(seed % 6);
        const Record without = Play(seed, 0, c_Frames);
        const Record with = Play(seed, margin, c_Frames);
        const std::string difference = FirstDifference(without, with);
        EXPECT_TRUE(difference.empty()) << "seed " << seed << ", margin " << margin << ": " << difference;
        EXPECT_EQ(without.mostParked, 0);
        EXPECT_GT(with.mostParked, 20) << "seed " << seed << ": the margin parked little";
        EXPECT_GT(without.reports, 10) << "seed " << seed << ": the pin met little";
    }
}

}  // namespace
}  // namespace Korvan::Engine
