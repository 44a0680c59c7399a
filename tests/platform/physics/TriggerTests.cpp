// Trigger reports: which pairs meet, once per overlap, and what leaves the world.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/engine/Focus.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Engine {
namespace {

struct TriggerLog : Component {
    std::vector<std::string> entered;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        entered.push_back(other->Name());
        if (onEnter) onEnter(other);
    }
};

class TriggerTest : public Testing::TestWorld {
protected:
    static constexpr int c_Pin = 8;
    static constexpr int c_Balloon = 9;

    void SetUp() override {
        TestWorld::SetUp();
        LayerMask::SetLayerName(c_Pin, "Pin");
        LayerMask::SetLayerName(c_Balloon, "BalloonModel");
        Time::SetFixedDeltaTime(c_Frame);  // one physics step per frame
    }

    // The pin as the game has it: a kinematic body with a solid sphere on the "Pin" layer.
    Entity* MakePin(Vector3 at) {
        Entity* pin = World().CreateEntity("Pin");
        pin->SetLayer(LayerMask::NameToLayer("Pin"));
        pin->GetTransform().SetPosition(at);
        pin->AddComponent<Rigidbody>()->SetIsKinematic(true);
        pin->AddComponent<SphereCollider>()->SetRadius(0.1f);
        pin->AddComponent<TriggerLog>();
        return pin;
    }
    Entity* MakeTrigger(const std::string& name, Vector3 at, bool kinematic = false) {
        Entity* e = World().CreateEntity(name);
        e->SetLayer(c_Balloon);
        e->GetTransform().SetPosition(at);
        if (kinematic) e->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* c = e->AddComponent<SphereCollider>();
        c->SetRadius(0.25f);
        c->SetIsTrigger(true);
        e->AddComponent<TriggerLog>();
        return e;
    }
    static std::vector<std::string>& Log(Entity* e) { return e->GetComponent<TriggerLog>()->entered; }
    // Moves the pin down the column in small steps, one frame each.
    void Sweep(Entity* pin, float fromY, float toY, int frames) {
        for (int i = 0; i <= frames; ++i) {
            float y = fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(frames);
            pin->GetTransform().SetPosition({0, y, 0});
            Frames(1);
        }
    }
};

TEST_F(TriggerTest, KinematicPinEntersStaticAndKinematicTriggersOnceEach) {
    Entity* pin = MakePin({0, 1, 0});
    Entity* fixed = MakeTrigger("Static", {0, 0, 0});
    Entity* moving = MakeTrigger("Kinematic", {0, -1, 0}, true);
    Sweep(pin, 1, -2, 60);  // passes through both, lingering inside each for several steps

    EXPECT_EQ(Log(fixed), std::vector<std::string>{"Pin"});
    EXPECT_EQ(Log(moving), std::vector<std::string>{"Pin"});
    EXPECT_EQ(Log(pin), (std::vector<std::string>{"Static", "Kinematic"}));
}

TEST_F(TriggerTest, TheContactObserverHearsEachStartedPairOnceInReportingOrder) {
    Entity* pin = MakePin({0, 1, 0});
    MakeTrigger("Static", {0, 0, 0});
    MakeTrigger("Kinematic", {0, -1, 0}, true);
    std::vector<std::string> heard;
    World().System<PhysicsWorld>().SetContactObserver(
        [&](const Collider& a, const Collider& b) { heard.push_back(a.Name() + "+" + b.Name()); });
    Sweep(pin, 1, -2, 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"Pin+Static", "Pin+Kinematic"}));
    World().System<PhysicsWorld>().SetContactObserver({});
    Sweep(pin, -2, 1, 60);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Log(pin), (std::vector<std::string>{"Static", "Kinematic", "Kinematic", "Static"}));
}

TEST_F(TriggerTest, PairReportsAgainOnlyAfterItStoppedOverlapping) {
    Entity* pin = MakePin({0, 1, 0});
    Entity* balloon = MakeTrigger("Balloon", {0, 0, 0});
    Sweep(pin, 1, 0, 10);    // enter
    Sweep(pin, 0, 0.1f, 5);  // wiggle inside: still one overlap
    EXPECT_EQ(Log(balloon).size(), 1u);
    Sweep(pin, 0.1f, 1, 10);  // leave
    Sweep(pin, 1, 0, 10);     // and come back
    EXPECT_EQ(Log(balloon).size(), 2u);
}

// Steps with a dynamic body in the world run Bullet's dynamics; steps without one run its
// collision detection alone. A body far from the sweep, thrown in and taken out halfway, changes
// no report and no frame a report comes in.
TEST_F(TriggerTest, ADynamicBodyComingAndGoingChangesNoReport) {
    auto sweep = [&](bool withBody) {
        Entity* pin = MakePin({0, 1.5f, 0});
        std::vector<Entity*> triggers;
        for (int i = 0; i < 4; ++i) triggers.push_back(MakeTrigger("T" + std::to_string(i), {0, -1.0f * i, 0}));
        Entity* body = nullptr;
        float fallen = 0;
        std::vector<std::string> reports;
        for (int frame = 0; frame <= 120; ++frame) {
            if (withBody && frame == 20) {
                body = World().CreateEntity("Body");
                body->GetTransform().SetPosition({50, 0, 0});
                body->AddComponent<SphereCollider>()->SetRadius(0.2f);
                body->AddComponent<Rigidbody>();
            }
            if (body && frame == 70) {
                fallen = -body->GetTransform().Position().y;
                World().Destroy(body);
                body = nullptr;
            }
            pin->GetTransform().SetPosition({0, 1.5f - 5.0f * static_cast<float>(frame) / 120.0f, 0});
            const size_t before = Log(pin).size();
            Frames(1);
            for (size_t k = before; k < Log(pin).size(); ++k) reports.push_back(std::to_string(frame) + ":" + Log(pin)[k]);
        }
        World().Destroy(pin);
        for (Entity* t : triggers) World().Destroy(t);
        Frames(1);
        return std::pair{reports, fallen};
    };
    const auto [alone, unused] = sweep(false);
    const auto [beside, fallen] = sweep(true);
    EXPECT_EQ(alone.size(), 4u);
    EXPECT_EQ(beside, alone);
    EXPECT_GT(fallen, 1.0f) << "the body fell: its steps ran the dynamics";
}

// A collider in the broad phase that changes layer is filtered by its new layer from the next
// step on, however little else changed, with the far margin off and on.
TEST_F(TriggerTest, ALayerChangeReachesAColliderAlreadyInTheWorld) {
    constexpr int c_Ignored = 10;
    Physics::IgnoreLayerCollision(c_Pin, c_Ignored, true);
    for (float margin : {0.0f, 1.5f}) {
        SCOPED_TRACE(margin);
        World().System<PhysicsWorld>().SetFarMargin(margin);
        Entity* pin = MakePin({0, 1, 0});
        Entity* balloon = MakeTrigger("Balloon", {0, 0, 0});
        Frames(3);
        balloon->SetLayer(c_Ignored);
        Sweep(pin, 1, 0, 10);
        EXPECT_TRUE(Log(balloon).empty()) << "met on the layer the pin ignores";
        Sweep(pin, 0, 1, 10);
        balloon->SetLayer(c_Balloon);
        Sweep(pin, 1, 0, 10);
        EXPECT_EQ(Log(balloon), std::vector<std::string>{"Pin"});
        World().Destroy(pin);
        World().Destroy(balloon);
        Frames(1);
    }
    Physics::IgnoreLayerCollision(c_Pin, c_Ignored, false);
}

// Far more pairs at once than Bullet's contact pools hold: the ones past a pool come from the
// heap and report the same, on entering and on entering again.
TEST_F(TriggerTest, MorePairsAtOnceThanThePoolsHoldAreEachReported) {
    constexpr int c_Count = 48;
    Entity* pin = MakePin({0, 5, 0});
    std::vector<Entity*> ring;
    for (int i = 0; i < c_Count; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / c_Count;
        ring.push_back(MakeTrigger("T" + std::to_string(i), {0.3f * std::cos(a), 0.3f * std::sin(a), 0}));
    }
    for (int round = 1; round <= 2; ++round) {
        pin->GetTransform().SetPosition({0, 0, 0});
        Frames(2);
        EXPECT_EQ(Log(pin).size(), static_cast<size_t>(c_Count * round));
        for (Entity* t : ring) EXPECT_EQ(Log(t).size(), static_cast<size_t>(round)) << t->Name();
        pin->GetTransform().SetPosition({0, 5, 0});
        Frames(2);
    }
    std::vector<std::string> names = Log(pin);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()) - names.begin(), c_Count);
}

TEST_F(TriggerTest, TriggerMovedOntoAStillPinIsReported) {
    Entity* pin = MakePin({0, 0, 0});
    Entity* balloon = MakeTrigger("Balloon", {3, 0, 0});
    Frames(2);
    EXPECT_TRUE(Log(balloon).empty());
    balloon->GetTransform().SetPosition({0.2f, 0, 0});
    Frames(2);
    EXPECT_EQ(Log(balloon), std::vector<std::string>{"Pin"});
    EXPECT_EQ(Log(pin), std::vector<std::string>{"Balloon"});
}

TEST_F(TriggerTest, PairsWithoutABodyOrIgnoredByTheMatrixStaySilent) {
    Entity* a = MakeTrigger("A", {0, 0, 0});
    Entity* b = MakeTrigger("B", {0.1f, 0, 0});  // two fixed triggers overlap: no body, no report
    Physics::IgnoreLayerCollision(c_Pin, c_Balloon, true);
    Entity* pin = MakePin({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(Log(a).empty());
    EXPECT_TRUE(Log(b).empty());
    EXPECT_TRUE(Log(pin).empty());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c_Balloon, c_Pin));

    Physics::IgnoreLayerCollision(c_Pin, c_Balloon, false);  // the matrix applies at once
    Frames(2);
    EXPECT_EQ(Log(pin), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TriggerTest, InactiveDisabledAndDestroyedCollidersAreNeverReported) {
    Entity* pin = MakePin({0, 1, 0});
    Entity* inactive = MakeTrigger("Inactive", {0, 0, 0});
    Entity* disabled = MakeTrigger("Disabled", {0, 0, 0.05f});
    Entity* destroyed = MakeTrigger("Destroyed", {0, 0, -0.05f});
    MakeTrigger("Live", {0.05f, 0, 0});
    Entity* holder = World().CreateEntity("Holder");
    MakeTrigger("UnderDestroyed", {0, 0.05f, 0})->GetTransform().SetParent(&holder->GetTransform());
    Entity* lostCollider = MakeTrigger("LostCollider", {0, -0.05f, 0});
    Frames(1);  // all in the world, none touching the pin yet
    inactive->SetActive(false);
    disabled->GetComponent<SphereCollider>()->SetEnabled(false);
    auto& physics = World().System<PhysicsWorld>();
    const int live = physics.ColliderCount();
    // Pending until the end of the frame, but already out of the world.
    World().Destroy(destroyed);
    World().Destroy(holder);
    World().Destroy(lostCollider->GetComponent<SphereCollider>());
    physics.Sync();
    EXPECT_EQ(physics.ColliderCount(), live - 3);
    pin->GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(Log(pin), std::vector<std::string>{"Live"});
    EXPECT_TRUE(Log(inactive).empty());
    EXPECT_TRUE(Log(disabled).empty());

    // Coming back while overlapping is a new contact.
    disabled->GetComponent<SphereCollider>()->SetEnabled(true);
    inactive->SetActive(true);
    Frames(2);
    EXPECT_EQ(Log(disabled), std::vector<std::string>{"Pin"});
    EXPECT_EQ(Log(inactive), std::vector<std::string>{"Pin"});
}

// Taken under the pin in the frame it would have met it, a trigger is the pin body's own.
TEST_F(TriggerTest, AColliderTakenUnderABodyNeverMeetsThatBody) {
    Entity* pin = MakePin({0, 1, 0});
    Entity* taken = MakeTrigger("Taken", {0, 0, 0});
    Frames(1);
    pin->GetTransform().SetPosition({0, 0, 0});
    taken->GetTransform().SetParent(&pin->GetTransform());
    Frames(2);
    EXPECT_TRUE(Log(pin).empty());
    EXPECT_TRUE(Log(taken).empty());
}

TEST_F(TriggerTest, HandlerDestroyingDuringTheReportsStopsOnlyWhatItDestroyed) {
    Entity* pin = MakePin({0, 1, 0});
    std::vector<Entity*> balloons;
    for (int i = 0; i < 4; ++i) balloons.push_back(MakeTrigger("B" + std::to_string(i), {0.05f * i, 0, 0}));
    // The first balloon to hear of the pin destroys itself and its neighbour at once.
    int calls = 0;
    for (int i = 0; i < 4; ++i) {
        Entity* self = balloons[static_cast<size_t>(i)];
        Entity* neighbour = balloons[static_cast<size_t>((i + 1) % 4)];
        self->GetComponent<TriggerLog>()->onEnter = [&, self, neighbour](Collider*) {
            if (calls++ == 0) {
                World().DestroyImmediate(neighbour);
                World().Destroy(self);
            }
        };
    }
    pin->GetTransform().SetPosition({0.05f, 0, 0});
    Frames(3);
    // Pairs go out in a stable order, the pin's side first. B0 took B1 with it; B2 and B3 still
    // report; the destroyed ones are never reported again.
    EXPECT_EQ(Log(pin), (std::vector<std::string>{"B0", "B2", "B3"}));
    EXPECT_EQ(World().EntityCount(), 3u);
}

TEST_F(TriggerTest, HandlerThrowingIsLoggedAndTheOtherSideStillHears) {
    Entity* pin = MakePin({0, 0, 0});
    Entity* balloon = MakeTrigger("Balloon", {0, 0, 0});
    pin->GetComponent<TriggerLog>()->onEnter = [](Collider*) { throw std::runtime_error("boom"); };
    Frames(2);
    EXPECT_EQ(Log(balloon), std::vector<std::string>{"Pin"});
    EXPECT_TRUE(Debug::Contains(LogType::Exception, "boom"));
}

TEST_F(TriggerTest, ColliderFollowsItsEntityIncludingScaleAndRotation) {
    Entity* pin = MakePin({0, 0, 0});
    Entity* parent = World().CreateEntity("Cluster");
    Entity* box = World().CreateEntity("Box", &parent->GetTransform());
    box->GetTransform().SetLocalPosition({2, 0, 0});
    auto* c = box->AddComponent<BoxCollider>();
    c->SetSize({0.2f, 0.2f, 0.2f});
    c->SetIsTrigger(true);
    box->AddComponent<TriggerLog>();
    Frames(2);
    EXPECT_TRUE(Log(box).empty());
    // Turning the parent by 90 degrees about z carries the box from x 2 to y 2; scaling the parent
    // by 0.05 then brings it to y 0.1, where its 0.01 edge meets the pin's 0.1 radius.
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
    pin->GetTransform().SetPosition({0, 2, 0});
    Frames(2);
    EXPECT_EQ(Log(box).size(), 1u);
    pin->GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    parent->GetTransform().SetLocalScale(Vector3::One() * 0.05f);
    Frames(2);
    EXPECT_EQ(Log(box).size(), 2u);
}


// A far margin leaves out only what nothing that moves is near: a column swept with it reports
// the very contacts, in the same frames, as without it, while the far end stays out of Bullet.
TEST_F(TriggerTest, FarMarginKeepsEveryContactOfASweepAndParksWhatIsFar) {
    struct Run {
        std::vector<std::pair<int, std::string>> contacts;  // frame, trigger
        int mostParked = 0;
    };
    auto sweep = [this](float margin) {
        Run run;
        const int start = Time::frameCount();
        auto& physics = World().System<PhysicsWorld>();
        physics.SetFarMargin(margin);
        std::vector<Entity*> column;
        for (int i = 0; i < 20; ++i) {
            Entity* t = MakeTrigger("T" + std::to_string(i), {(i % 3 - 1) * 0.2f, -1.0f * static_cast<float>(i), 0});
            t->GetComponent<TriggerLog>()->onEnter = [&run, start, t](Collider*) { run.contacts.emplace_back(Time::frameCount() - start, t->Name()); };
            column.push_back(t);
        }
        // One fixed trigger that spins around a moving parent: it must be where it is when the pin comes.
        Entity* hub = World().CreateEntity("Hub");
        hub->GetTransform().SetPosition({0, -12, 0});
        Entity* orbiting = MakeTrigger("Orbiting", {0.5f, -12, 0});
        orbiting->GetTransform().SetParent(&hub->GetTransform());
        orbiting->GetComponent<TriggerLog>()->onEnter = [&run, start](Collider*) { run.contacts.emplace_back(Time::frameCount() - start, "Orbiting"); };
        Entity* pin = MakePin({0, 1, 0});
        for (int i = 0; i <= 400; ++i) {
            hub->GetTransform().SetRotation(Quaternion::Euler(0, 0, 3.0f * static_cast<float>(i)));
            pin->GetTransform().SetPosition({0.3f * std::sin(0.1f * static_cast<float>(i)), 1 - 0.06f * static_cast<float>(i), 0});
            Frames(1);
            run.mostParked = std::max(run.mostParked, physics.ParkedCount());
            EXPECT_EQ(physics.ColliderCount(), 22);  // parked colliders are still the world's
        }
        for (Entity* e : column) World().Destroy(e);
        World().Destroy(hub);
        World().Destroy(pin);
        Frames(1);
        return run;
    };
    const Run all = sweep(0);
    const Run parked = sweep(1.5f);
    EXPECT_EQ(all.mostParked, 0);
    EXPECT_GT(parked.mostParked, 10);
    EXPECT_GE(all.contacts.size(), 15u);
    EXPECT_TRUE(std::any_of(all.contacts.begin(), all.contacts.end(), [](const auto& c) { return c.second == "Orbiting"; }));
    EXPECT_EQ(parked.contacts, all.contacts);
}

// Balloons that pop as the pin meets them (their collider leaves, nothing else changes) leave
// the rest of the column as it was: the same pops in the same frames with a margin as without.
TEST_F(TriggerTest, FarMarginKeepsThePopsOfASweep) {
    auto sweep = [this](float margin) {
        World().System<PhysicsWorld>().SetFarMargin(margin);
        std::vector<std::pair<int, std::string>> pops;
        const int start = Time::frameCount();
        std::vector<Ref<Entity>> column;
        for (int i = 0; i < 30; ++i) {
            Entity* t = MakeTrigger("T" + std::to_string(i), {(i % 3 - 1) * 0.3f, -0.7f * static_cast<float>(i), 0});
            t->GetComponent<TriggerLog>()->onEnter = [this, &pops, start, t](Collider*) {
                pops.emplace_back(Time::frameCount() - start, t->Name());
                World().Destroy(t);
            };
            column.emplace_back(t);
        }
        Entity* pin = MakePin({0, 1, 0});
        for (int i = 0; i <= 400; ++i) {
            pin->GetTransform().SetPosition({0.35f * std::sin(0.13f * static_cast<float>(i)), 1 - 0.06f * static_cast<float>(i), 0});
            Frames(1);
        }
        for (auto& e : column)
            if (e) World().Destroy(e.Get());
        World().Destroy(pin);
        Frames(1);
        return pops;
    };
    const auto all = sweep(0);
    EXPECT_GE(all.size(), 15u);
    EXPECT_EQ(sweep(1.5f), all);
}

// A collider that moves at every step (a spinning cluster's balloon) leaves Bullet as well once
// it is far, and the physics world tells the focus where poses must stay exact: around its
// movers by 2.25 margins, or everywhere without a margin.
TEST_F(TriggerTest, FarMarginParksWhatKeepsMovingAndTellsTheFocusWhereItNeedsExactPoses) {
    auto& physics = World().System<PhysicsWorld>();
    Focus& focus = Focus::Of(World());
    MakePin({0, 0, 0});
    Entity* hub = World().CreateEntity("Hub");
    hub->GetTransform().SetPosition({0, -20, 0});
    MakeTrigger("Orbiting", {0.5f, -20, 0})->GetTransform().SetParent(&hub->GetTransform());
    for (int i = 0; i < 3; ++i) {
        hub->GetTransform().SetRotation(Quaternion::Euler(0, 0, 5.0f * static_cast<float>(i)));
        Frames(1);
    }
    focus.Refresh();
    EXPECT_LE(focus.Gap({0, -20, 0}, 1), 0.0f) << "margin 0: every collider takes part";
    physics.SetFarMargin(1);
    for (int i = 3; i < 6; ++i) {
        hub->GetTransform().SetRotation(Quaternion::Euler(0, 0, 5.0f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(physics.ParkedCount(), 1);
    focus.Refresh();
    EXPECT_LE(focus.Gap({0, -2.3f, 0}, 0), 0.0f);
    EXPECT_GT(focus.Gap({0, -20, 0}, 1), 0.0f);
}

// A parked collider is looked at again only when something may have brought it near (its own
// pose, an ancestor's, a new parent) or what it meets changed (its layer): each way of bringing
// one next to a resting pin reports in the frame it does without a margin, or stays silent alike.
TEST_F(TriggerTest, FarMarginWakesAParkedColliderWhateverBringsItNear) {
    enum class Bring { Itself, Parent, Reparent, IgnoredLayer };
    constexpr int c_Ignored = 10;
    auto firstContact = [this](Bring bring, float margin) {
        auto& physics = World().System<PhysicsWorld>();
        physics.SetFarMargin(margin);
        Physics::IgnoreLayerCollision(c_Pin, c_Ignored, true);
        Entity* pin = MakePin({0, 0, 0});
        Entity* holder = World().CreateEntity("Holder");
        Entity* hub = World().CreateEntity("Hub");
        hub->GetTransform().SetPosition({0, -30, 0});
        Entity* trigger = MakeTrigger("T", {0, -30, 0});
        trigger->GetTransform().SetParent(&hub->GetTransform());
        Frames(30);  // long at rest: nothing asks for the far trigger any more
        const int parked = physics.ParkedCount();
        switch (bring) {
            case Bring::Itself: trigger->GetTransform().SetPosition({0.1f, 0, 0}); break;
            case Bring::Parent: hub->GetTransform().SetPosition({0, 0.1f, 0}); break;
            case Bring::Reparent: trigger->GetTransform().SetParent(&holder->GetTransform(), false); break;
            case Bring::IgnoredLayer:
                trigger->SetLayer(c_Ignored);
                Frames(5);
                trigger->GetTransform().SetPosition({0.1f, 0, 0});
                break;
        }
        const int start = Time::frameCount();
        int contact = -1;
        for (int i = 0; i < 5 && contact < 0; ++i) {
            Frames(1);
            if (!Log(pin).empty()) contact = Time::frameCount() - start;
        }
        World().Destroy(pin);
        World().Destroy(holder);
        World().Destroy(hub);
        Frames(1);
        return std::pair{parked, contact};
    };
    for (Bring bring : {Bring::Itself, Bring::Parent, Bring::Reparent, Bring::IgnoredLayer}) {
        SCOPED_TRACE(static_cast<int>(bring));
        const auto [parkedWithout, without] = firstContact(bring, 0);
        const auto [parkedWith, with] = firstContact(bring, 1.5f);
        EXPECT_EQ(parkedWithout, 0);
        EXPECT_EQ(parkedWith, 1);
        EXPECT_EQ(without, bring == Bring::IgnoredLayer ? -1 : 1);
        EXPECT_EQ(with, without);
    }
}

// A parked collider on a turning parent (or on a holder on it) is judged by a sphere around the
// parent's origin while only the turn changes its pose; whatever else brings it near (the parent
// moving or growing, an ancestor growing, its own pose or its holder's, leaving the hub, the pin
// coming while it turns, after it stopped or after a ray cast brought everything back) reports
// in the frame it does without a margin.
TEST_F(TriggerTest, FarMarginWakesAColliderOnASpinningParentWhateverBringsItNear) {
    enum class Bring { ParentMoves, ParentGrows, AncestorGrows, ItsOwnPose, HoldersPose, Detached, PinComes, PinComesAfterTheSpin, PinComesAfterARay };
    // `held`: the collider sits on a holder on the spinning hub, as a balloon's model on its balloon.
    auto firstContact = [this](Bring bring, float margin, bool held) {
        auto& physics = World().System<PhysicsWorld>();
        physics.SetFarMargin(margin);
        Entity* pin = MakePin({0, 0, 0});
        Entity* base = World().CreateEntity("Base");
        base->GetTransform().SetPosition({0, -10, 0});
        Entity* hub = World().CreateEntity("Hub");
        hub->GetTransform().SetParent(&base->GetTransform(), false);
        Entity* holder = World().CreateEntity("Holder");
        holder->GetTransform().SetParent(&hub->GetTransform(), false);
        Entity* trigger = MakeTrigger("T", {0, 0, 0});
        trigger->GetTransform().SetParent(held ? &holder->GetTransform() : &hub->GetTransform(), false);
        trigger->GetTransform().SetLocalPosition(held ? Vector3{0.01f, 0.3f, 0} : Vector3{0.03f, 1, 0});
        if (held) holder->GetTransform().SetLocalPosition({0.02f, 0.7f, 0});
        int frame = 0;
        bool spinning = true;
        auto spin = [&] {
            if (spinning) hub->GetTransform().SetLocalRotation(Quaternion::Euler(0, 7.0f * static_cast<float>(frame++), 0));
            Frames(1);
        };
        for (int i = 0; i < 30; ++i) spin();
        const int parked = physics.ParkedCount();
        switch (bring) {
            case Bring::ParentMoves: hub->GetTransform().SetLocalPosition({0, 9, 0}); break;
            case Bring::ParentGrows: hub->GetTransform().SetLocalScale({10, 10, 10}); break;
            case Bring::AncestorGrows: base->GetTransform().SetLocalScale({10, 10, 10}); break;
            case Bring::ItsOwnPose: trigger->GetTransform().SetLocalPosition(held ? Vector3{0.01f, 9.3f, 0} : Vector3{0.03f, 10, 0}); break;
            case Bring::HoldersPose: holder->GetTransform().SetLocalPosition({0.02f, 9.7f, 0}); break;
            case Bring::Detached:
                trigger->GetTransform().SetParent(nullptr, false);
                trigger->GetTransform().SetLocalPosition({0.1f, 0, 0});
                break;
            case Bring::PinComes: break;
            case Bring::PinComesAfterARay: Physics::Raycast({5, -10, 0}, {1, 0, 0}); break;
            case Bring::PinComesAfterTheSpin: spinning = false; break;
        }
        int contact = -1;
        for (int i = 1; i <= 60 && contact < 0; ++i) {
            if (bring >= Bring::PinComes) pin->GetTransform().SetPosition({0, -0.25f * static_cast<float>(i), 0});
            spin();
            if (!Log(pin).empty()) contact = i;
        }
        World().Destroy(pin);
        World().Destroy(base);
        if (bring == Bring::Detached) World().Destroy(trigger);  // no longer under the base
        Frames(1);
        return std::pair{parked, contact};
    };
    for (bool held : {false, true})
        for (Bring bring : {Bring::ParentMoves, Bring::ParentGrows, Bring::AncestorGrows, Bring::ItsOwnPose, Bring::HoldersPose,
                            Bring::Detached, Bring::PinComes, Bring::PinComesAfterTheSpin, Bring::PinComesAfterARay}) {
            if (bring == Bring::HoldersPose && !held) continue;
            SCOPED_TRACE(std::to_string(static_cast<int>(bring)) + (held ? " held" : ""));
            const auto [parkedWithout, without] = firstContact(bring, 0, held);
            const auto [parkedWith, with] = firstContact(bring, 1.5f, held);
            EXPECT_EQ(parkedWithout, 0);
            EXPECT_EQ(parkedWith, 1);
            EXPECT_GT(without, bring >= Bring::PinComes ? 20 : 0);
            EXPECT_EQ(with, without);
        }
}

// A body that lands on two solid colliders at once is pushed off both in an order that does not
// depend on what else the broad phase holds (the column beside them parked or not): with the far
// margin it bounces, bit for bit, as without it.
TEST_F(TriggerTest, FarMarginKeepsTheBounceOfABodyOnTwoCollidersAtOnce) {
    auto bounce = [this](float margin, int beside) {
        World().System<PhysicsWorld>().SetFarMargin(margin);
        std::vector<Entity*> made;
        auto solid = [&](Vector3 at, float radius) {
            Entity* e = World().CreateEntity("Solid");
            e->GetTransform().SetPosition(at);
            e->AddComponent<SphereCollider>()->SetRadius(radius);
            made.push_back(e);
        };
        for (int i = 0; i < beside; ++i) solid({1.5f * static_cast<float>(i % 7) - 4.5f, -3.0f - 1.2f * static_cast<float>(i), 0}, 0.3f);
        solid({-0.25f, 0, 0}, 0.2f);
        solid({0.25f, 0, 0.05f}, 0.2f);
        Frames(2);
        Entity* body = World().CreateEntity("Body");
        body->GetTransform().SetPosition({0.02f, 0.3f, 0});
        body->AddComponent<SphereCollider>()->SetRadius(0.2f);
        body->AddComponent<Rigidbody>();
        made.push_back(body);
        std::vector<Vector3> path;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            path.push_back(body->GetTransform().Position());
        }
        for (Entity* e : made) World().Destroy(e);
        Frames(1);
        return path;
    };
    for (int beside : {0, 3, 8, 20, 40}) {
        SCOPED_TRACE(beside);
        const auto without = bounce(0, beside);
        EXPECT_GT(std::fabs(without.back().x - 0.02f), 0.01f) << "pushed sideways off the two";
        EXPECT_EQ(bounce(1, beside), without);
    }
}

TEST_F(TriggerTest, FarMarginStillLetsRaysHitWhatIsParked) {
    auto& physics = World().System<PhysicsWorld>();
    physics.SetFarMargin(1);
    MakePin({0, 10, 0});
    MakeTrigger("Far", {0, -10, 0});
    Frames(2);
    ASSERT_EQ(physics.ParkedCount(), 1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, -5, 0}, {0, -1, 0}, hit, 10, Physics::c_DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider ? hit.collider->Name() : "", "Far");
    EXPECT_THROW(physics.SetFarMargin(-1), std::invalid_argument);
}

// Bullet's convex ray test counts some rays that pass close by a box as hits, and its broad
// phase culls by volumes that are looser the more recently an object moved: a ray along the edge
// of a box hits it or not by the box's pose alone, whether the box rests there, kept moving until
// it got there, just came back from parking or just changed layer.
TEST_F(TriggerTest, ARayAlongABoxsEdgeHitsItByItsPoseAlone) {
    struct Ray {
        Vector3 from, direction;
    };
    struct Box {
        Vector3 size, euler;
        std::vector<Ray> rays;
    };
    // Upright: rays down past the left face, from 3 hundredths outside to 1 inside, upright and
    // leaning. Turned: rays that pass 2 to 7 hundredths outside its bound, which Bullet's test
    // counts as hits.
    Box upright{{0.67f, 0.23f, 0.35f}, {}, {}};
    for (float lean : {0.0f, -0.012f})
        for (int k = 0; k <= 40; ++k) upright.rays.push_back({{-0.365f + 0.001f * static_cast<float>(k), 0.5f, 0}, {lean, -1, 0}});
    const Box turned{{0.48f, 0.46f, 0.34f},
                     {234, 21, 76},
                     {{{0.33697167f, 2, 0.150965363f}, {-0.00895456504f, -1, 0}},
                      {{0.331118613f, 2, 0.162121236f}, {-0.015120795f, -1, 0}},
                      {{0.295508504f, 2, 0.19198966f}, {0.01082954f, -1, 0}},
                      {{0.322040796f, 2, 0.180966735f}, {-0.00121710263f, -1, 0}},
                      {{0.5f, 2, 0}, {0, -1, 0}},
                      {{0, 2, 0}, {0, -1, 0}}}};
    enum class Before { Rests, Moved, Unparked, LayerChanged };
    constexpr int c_Other = 11;
    auto hits = [this](const Box& shape, Before before) {
        auto& physics = World().System<PhysicsWorld>();
        physics.SetFarMargin(before == Before::Unparked ? 1.0f : 0.0f);
        Entity* pin = MakePin({0, 20, 0});
        Entity* box = World().CreateEntity("Box");
        box->SetLayer(c_Balloon);
        box->GetTransform().SetRotation(Quaternion::Euler(shape.euler));
        auto* c = box->AddComponent<BoxCollider>();
        c->SetSize(shape.size);
        c->SetIsTrigger(true);
        for (int i = 10; i >= 0; --i) {
            if (before == Before::Moved) box->GetTransform().SetPosition({0.01f * static_cast<float>(i), 0, 0});
            Frames(1);
        }
        if (before == Before::LayerChanged) box->SetLayer(c_Other);
        EXPECT_EQ(physics.ParkedCount(), before == Before::Unparked ? 1 : 0);
        std::vector<float> distances;
        for (const Ray& ray : shape.rays) {
            const auto all = Physics::RaycastAll(ray.from, ray.direction, 4, Physics::c_AllLayers, QueryTriggerInteraction::Collide);
            distances.push_back(all.empty() ? -1 : all.front().distance);
        }
        World().Destroy(pin);
        World().Destroy(box);
        Frames(1);
        return distances;
    };
    for (const Box& shape : {upright, turned}) {
        SCOPED_TRACE(shape.rays.size());
        const auto rests = hits(shape, Before::Rests);
        const auto misses = std::count(rests.begin(), rests.end(), -1.0f);
        EXPECT_TRUE(misses > 0 && misses < static_cast<std::ptrdiff_t>(rests.size())) << "the rays cross the edge";
        for (Before before : {Before::Moved, Before::Unparked, Before::LayerChanged}) {
            SCOPED_TRACE(static_cast<int>(before));
            EXPECT_EQ(hits(shape, before), rests);
        }
    }
}

}  // namespace
}  // namespace Korvan::Engine
