// Component lifecycle, execution order, activation, deferred destruction and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// The hooks of all recorders write here, so the tests can compare the order of calls across
// objects. It outlives each test, which is why SetUp empties it.
std::vector<std::string> g_Log;

// Writes one line per lifecycle hook as it is called. The tag is read at that moment, so a tag set
// after AddComponent shows only in later lines; Awake and OnEnable of an active entity have
// already been logged as "r".
class Recorder : public Behaviour {
public:
    std::string tag = "r";
    void Awake() override { g_Log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_Log.push_back(tag + ".OnEnable"); }
    void Start() override { g_Log.push_back(tag + ".Start"); }
    void Update() override { g_Log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_Log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_Log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_Log.push_back(tag + ".OnDestroy"); }
};

// The negative order puts it ahead of a plain Recorder. The tag is set in the constructor, because
// Awake may run before AddComponent returns.
class Early : public Recorder {
public:
    static constexpr int c_ExecutionOrder = -200;
    Early() { tag = "early"; }
};

class Plain : public Behaviour {};  // no update hooks

class LifecycleTest : public TestWorld {
protected:
    // The log is emptied after the base has set up its world, so a test starts with no lines at
    // all.
    void SetUp() override {
        TestWorld::SetUp();
        g_Log.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, FullLifeOfAComponentInFrameOrder) {
    Entity* e = Entity::Create("a");
    // A Ref can be tested after its object is freed, when a raw pointer could no longer be used.
    // The tests rely on that to tell pending objects from freed ones.
    Ref<Recorder> r = e->AddComponent<Recorder>();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    g_Log.clear();
    // Destroy runs no hook itself. OnDisable and OnDestroy come in the next frame, and that frame
    // calls neither Update nor LateUpdate on the object.
    World().Destroy(e);
    EXPECT_TRUE(r) << "a destroyed object stays valid until the end of the frame";
    EXPECT_TRUE(g_Log.empty());
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"})) << "a pending object gets no more updates";
}

TEST_F(LifecycleTest, ExecutionOrderRulesWakeAndStartWithinASceneLoad) {
    // The recorder with the default order is created first on purpose, so creation order and
    // execution order disagree and the log shows which one rules.
    World().SetBuildList({{"Main", [] {
                               Entity::Create("late")->AddComponent<Recorder>();
                               Entity::Create("early")->AddComponent<Early>();
                           }}});
    World().Boot();
    // Each component gets its Awake and OnEnable together before the next one wakes; it is not a
    // round of all Awakes followed by a round of all OnEnables.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"early.Awake", "early.OnEnable", "r.Awake", "r.OnEnable"}));
    g_Log.clear();
    Frames(1);
    EXPECT_EQ(g_Log[0], "early.Start");
    EXPECT_EQ(g_Log[1], "r.Start");
    // Both Starts come before the first Update, so an Update may count on every component of the
    // loaded scene having started.
    EXPECT_EQ(g_Log[2], "early.Update");
}

TEST_F(LifecycleTest, InactiveEntityDefersWakeAndDisabledComponentSkipsEnableAndStart) {
    Entity* e = Entity::Create("a");
    // Switched off before the component is added, as adding to an active entity would run Awake
    // and OnEnable at once.
    e->SetActive(false);
    auto* r = e->AddComponent<Recorder>();
    EXPECT_TRUE(g_Log.empty());
    r->SetEnabled(false);
    e->SetActive(true);
    // Awake depends on the entity being active and not on the component being enabled, so
    // activation wakes it but OnEnable has to wait for SetEnabled(true).
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.Awake"}));
    e->AddComponent<Plain>();
    Frames(2);
    EXPECT_EQ(g_Log.size(), 1u) << "a disabled component neither starts nor updates";
    EXPECT_EQ(World::Current().RunningUpdaterCount(), 0u);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(World::Current().RunningUpdaterCount(), 2u) << "its Update and LateUpdate; the plain one has neither";
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    Entity* parent = Entity::Create("p");
    Entity* child = Entity::Create("c", &parent->GetTransform());
    child->AddComponent<Recorder>();
    Frames(1);
    g_Log.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its state in the hierarchy is false. Keeping the two
    // apart lets the child come back with its parent without being switched on itself.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_Log, (std::vector<std::string>{"r.OnDisable"}));
    Frames(1);
    EXPECT_EQ(g_Log.size(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(g_Log.back(), "r.OnEnable");
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheEntity) {
    Entity* e = Entity::Create("a");
    Ref<Recorder> r = e->AddComponent<Recorder>();
    // Only the component is passed, so the entity has to outlive it. The Ref made from e below
    // checks exactly that.
    World().Destroy(r.Get());
    EXPECT_EQ(e->GetComponent<Recorder>(), nullptr) << "a pending component is no longer found";
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<Entity>(e));
    EXPECT_EQ(g_Log.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAParentAndItsChildInOneFrameIsSafe) {
    Entity* parent = Entity::Create("p");
    Entity* child = Entity::Create("c", &parent->GetTransform());
    Ref<Entity> c = child;
    // The child is now pending twice over, once by itself and once as part of its parent's tree.
    // It must still be freed a single time, and the parent must not reach for it afterwards.
    World().Destroy(child);
    World().Destroy(parent);
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(World().EntityCount(), 0u);
}

// What Destroy left pending stays usable until the frame ends, whatever is destroyed at once
// meanwhile; what lies inside the tree destroyed at once goes with it.
TEST_F(LifecycleTest, DestroyImmediateTakesItsTreeAndLeavesEarlierDestroysToTheFrameEnd) {
    Entity* pending = Entity::Create("pending");
    pending->AddComponent<Recorder>()->tag = "pending";
    Entity* host = Entity::Create("host");
    Ref<Recorder> component = host->AddComponent<Recorder>();
    component->tag = "component";
    Entity* now = Entity::Create("now");
    Entity* inside = Entity::Create("inside", &now->GetTransform());
    inside->AddComponent<Recorder>()->tag = "inside";
    const Ref<Entity> pendingRef = pending, insideRef = inside, nowRef = now;
    // Three kinds of pending object: a root outside the tree, a component on a host that stays,
    // and an entity inside the tree that is about to go at once. Only the last may be affected by
    // DestroyImmediate.
    World().Destroy(pending);
    World().Destroy(component.Get());
    World().Destroy(inside);
    // Drops the Awake and OnEnable lines of the set-up, so what follows in the log comes from
    // destruction alone.
    g_Log.clear();

    World().DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    EXPECT_FALSE(insideRef) << "pending inside the tree: it goes with it";
    EXPECT_EQ(g_Log, (std::vector<std::string>{"inside.OnDisable", "inside.OnDestroy"}));
    // ASSERT, because the lines after it dereference the reference.
    ASSERT_TRUE(pendingRef);
    ASSERT_TRUE(component);
    EXPECT_TRUE(pendingRef->IsDestroyPending());
    EXPECT_EQ(pendingRef->GetTransform().Parent(), nullptr);

    World().DestroyImmediate(Entity::Create("another")->AddComponent<Plain>());
    EXPECT_TRUE(pendingRef) << "a component destroyed at once takes only itself";
    Frames(1);
    EXPECT_FALSE(pendingRef);
    EXPECT_FALSE(component);
    // The frame end handles what was left in the order in which Destroy was called: the entity
    // first, then the component on the host.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"inside.OnDisable", "inside.OnDestroy", "pending.OnDisable", "pending.OnDestroy",
                                             "component.OnDisable", "component.OnDestroy"}));
}

namespace {
// Destroys another component in the middle of the update loop. The exchange empties victim before
// the call, so the next frame does not destroy the same, already freed, component again.
class DestroysAtOnce : public Behaviour {
public:
    Component* victim = nullptr;
    void Update() override {
        if (victim) GetWorld().DestroyImmediate(std::exchange(victim, nullptr));
    }
};
}  // namespace

// An update that destroys a component at once, one later in the same loop or the last one: the
// loop neither reads the freed component nor skips or repeats the others.
TEST_F(LifecycleTest, DestroyImmediateFromAnUpdateLeavesTheRestOfTheLoopAlone) {
    // Victim 0 is the recorder right after the destroyer in the loop, where closing the gap could
    // make the loop skip one. Victim 2 is the last, where the loop could run past the new end.
    for (int victim : {0, 2}) {
        SCOPED_TRACE(victim);
        // Created before the recorders, so its Update runs ahead of theirs and the victim has not
        // yet been updated in that frame.
        auto* destroyer = Entity::Create("destroyer")->AddComponent<DestroysAtOnce>();
        std::vector<Recorder*> recorders;
        for (const char* tag : {"a", "b", "c"}) {
            recorders.push_back(Entity::Create(tag)->AddComponent<Recorder>());
            recorders.back()->tag = tag;
        }
        // A first frame with no victim gets all the components started, so the next one is an
        // ordinary pass with each of them in the loop.
        Frames(1);
        g_Log.clear();
        destroyer->victim = recorders[victim];
        Frames(1);
        std::vector<std::string> updates;
        for (const std::string& line : g_Log)
            if (line.ends_with(".Update")) updates.push_back(line);
        EXPECT_EQ(updates, victim == 0 ? (std::vector<std::string>{"b.Update", "c.Update"})
                                       : (std::vector<std::string>{"a.Update", "b.Update"}));
        World().Destroy(&destroyer->GetEntity());
        // Clears the scene for the second pass. The victim's own pointer is compared but not
        // followed, since its component is already freed; its entity stays behind without a
        // recorder.
        for (Recorder* r : recorders)
            if (r != recorders[victim]) World().Destroy(&r->GetEntity());
        Frames(1);
    }
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
    World().SetBuildList({{"Main", [] { Entity::Create("keep"); }}, {"Level", [] { Entity::Create("level"); }}});
    World().Boot();
    // Boot loaded the first entry of the build list, whose only entity is this one, so it is root
    // 0 of the active scene.
    Entity* keep = World().RootEntities(World().ActiveSceneHandle())[0];
    World().DontDestroyOnLoad(*keep);
    Entity* doomed = Entity::Create("doomed");
    Ref<Entity> keepRef = keep, doomedRef = doomed;
    doomed->AddComponent<Recorder>();
    // The index refers to the build list, so 1 is "Level". The call only asks for the load, and
    // the frame carries it out.
    World().LoadScene(1);
    EXPECT_EQ(World().ActiveSceneName(), "Main") << "the load happens at the end of the frame";
    Frames(1);
    EXPECT_EQ(World().ActiveSceneName(), "Level");
    EXPECT_EQ(World().ActiveSceneIndex(), 1);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(doomedRef);
    // The old scene's entities go through their normal end: the recorder on doomed gets its
    // OnDestroy as the load replaces the scene.
    EXPECT_EQ(g_Log.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesInactiveObjectsOnlyWhenAsked) {
    Entity* e = Entity::Create("a");
    auto* p = e->AddComponent<Plain>();
    e->SetActive(false);
    EXPECT_EQ(World().FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(World().FindObjectOfType<Plain>(true), p);
    // A template is left out even when inactive objects are asked for, so it is something other
    // than an entity that is merely switched off.
    Entity* t = World().CreateTemplate("template");
    t->AddComponent<Recorder>();
    EXPECT_EQ(World().FindObjectOfType<Recorder>(true), nullptr) << "templates are not in the loaded scenes";
    EXPECT_TRUE(g_Log.empty()) << "templates never wake";
}

TEST_F(LifecycleTest, BootRunsHooksAroundTheFirstSceneLoad) {
    World().SetBuildList({{"Main", [] { g_Log.push_back("scene"); }}});
    // The hook for after the load is registered first, so the expected order can only come from
    // the kind of hook and not from the order of registration.
    World().AddStartupHookAfterSceneLoad([] { g_Log.push_back("after"); });
    World().AddStartupHookBeforeSceneLoad([] { g_Log.push_back("before"); });
    World().Boot();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"before", "scene", "after"}));
    EXPECT_EQ(World().ActiveSceneName(), "Main");
}

TEST_F(LifecycleTest, PostedCallbacksRunOnTheMainThreadNextFrame) {
    std::thread other([&] { World().Post([] { g_Log.push_back("posted"); }); });
    // Joined before the log is looked at, so the callback is certain to be posted by then. The
    // empty log shows that Post only queues it; the frame runs it on the thread of the test, and
    // so g_Log needs no lock.
    other.join();
    EXPECT_TRUE(g_Log.empty());
    Frames(1);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"posted"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing component is made before the recorder. The recorder's Update must still appear
    // in the log of that same frame.
    Entity::Create("a")->AddComponent<Thrower>();
    Entity::Create("b")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(Debug::Contains(LogType::Exception, "boom"));
    EXPECT_NE(std::find(g_Log.begin(), g_Log.end(), "r.Update"), g_Log.end());
}

TEST_F(LifecycleTest, RemovingComponentsKeepsTheOthersInOrderAndClonable) {
    class Tagged : public Behaviour {
    public:
        int id = 0;
    };
    Entity* host = Entity::Create("host");
    std::vector<Tagged*> all;
    for (int i = 0; i < 10; ++i) (all.emplace_back(host->AddComponent<Tagged>()))->id = i;
    // Six of the ten go in one frame, in neighbouring pairs with single survivors between them,
    // which leaves 0, 3, 6 and 9.
    for (int i : {1, 2, 4, 5, 7, 8}) World().Destroy(all[static_cast<size_t>(i)]);
    Frames(1);
    // Reads the ids through the pointers, so the same check serves the host and its copy, whose
    // components are other objects.
    auto ids = [](const std::vector<Tagged*>& v) {
        std::vector<int> out;
        for (auto* t : v) out.push_back(t->id);
        return out;
    };
    EXPECT_EQ(ids(host->GetComponents<Tagged>()), (std::vector<int>{0, 3, 6, 9}));
    // The pointer taken at the start still names id 3: closing gaps in the list may move its
    // entries but not the components. This second removal works on a list that has already been
    // through the first.
    World().Destroy(all[3]);
    Frames(1);
    EXPECT_EQ(ids(host->GetComponents<Tagged>()), (std::vector<int>{0, 6, 9}));
    // Cloned after both removals, so the copy must carry over just the three survivors, in order
    // and with their ids.
    Entity* copy = World().Instantiate(*host);
    EXPECT_EQ(ids(copy->GetComponents<Tagged>()), (std::vector<int>{0, 6, 9}));
    EXPECT_EQ(host->GetComponent<Transform>(), &host->GetTransform());
}

TEST_F(LifecycleTest, AHostThatLosesComponentsFrameAfterFrameClosesItsHoles) {
    // The timer host's case: many components, a few destroyed each frame, for hours.
    Entity* host = World().CreateEntity("host");
    std::vector<Plain*> parts;
    for (int i = 0; i < 10; ++i) parts.push_back(host->AddComponent<Plain>());
    // Taken while no component has been destroyed yet, so the number of slots equals the number of
    // live components.
    const size_t before = host->Components().size();
    for (int i = 0; i < 6; ++i) {
        // One per frame, so no single frame leaves many holes. The list shrinks only if the holes
        // add up from frame to frame.
        Destroy(parts[static_cast<size_t>(i)]);
        Frames(1);
    }
    EXPECT_LT(host->Components().size(), before) << "holes left by earlier frames count too";
    size_t live = 0;
    // A destroyed component may leave an empty slot, so anyone walking Components() has to expect
    // null entries. The live ones are counted apart from the size, which need not shrink by the
    // full six.
    for (const auto& c : host->Components()) live += c ? 1 : 0;
    EXPECT_EQ(live, before - 6);
}

// Whatever joins a destroyed tree before the frame ends goes with it, and the lists that call
// updates let go of it first; what leaves the tree still goes, on its own.
TEST_F(LifecycleTest, WhatJoinsOrLeavesADestroyedTreeInItsFrameGoesAtTheFrameEnd) {
    // Each entry brings something into a tree that is already pending and returns a Ref to the
    // entity that must be gone after the frame. For an added component that is the doomed entity
    // itself.
    const std::vector<std::pair<const char*, std::function<Ref<Entity>(Entity& doomed)>>> joins = {
        {"a component added", [](Entity& doomed) { doomed.AddComponent<Recorder>(); return Ref<Entity>(&doomed); }},
        {"a child made", [](Entity& doomed) {
             Entity* child = Entity::Create("joined", &doomed.GetTransform());
             child->AddComponent<Recorder>();
             return Ref<Entity>(child);
         }},
        {"an entity moved in", [](Entity& doomed) {
             Entity* other = Entity::Create("moved");
             other->AddComponent<Recorder>();
             other->GetTransform().SetParent(&doomed.GetTransform());
             return Ref<Entity>(other);
         }},
        {"a destroyed entity moved in", [](Entity& doomed) {
             Entity* other = Entity::Create("moved");
             other->AddComponent<Recorder>();
             // Pending in its own right before it moves under another pending entity, so it is
             // reached in two ways and must be freed once.
             doomed.GetWorld().Destroy(other);
             other->GetTransform().SetParent(&doomed.GetTransform());
             return Ref<Entity>(other);
         }},
    };
    for (const auto& [what, join] : joins) {
        SCOPED_TRACE(what);
        Entity* doomed = Entity::Create("doomed");
        // Destroyed before join runs, so the newcomer was not there when the tree was marked.
        World().Destroy(doomed);
        const Ref<Entity> joined = join(*doomed);
        Frames(1);
        EXPECT_FALSE(joined);
        // Each newcomer carries a recorder, whose Update and LateUpdate would count here if the
        // lists had kept them.
        EXPECT_EQ(World().RunningUpdaterCount(), 0u);
        Frames(1);  // the update lists hold nothing freed
        EXPECT_EQ(World().EntityCount(), 0u);
    }
    // Pending with its parent's tree, then moved out of it before the frame ends.
    Entity* parent = Entity::Create("parent");
    Entity* child = Entity::Create("child", &parent->GetTransform());
    const Ref<Entity> left = child;
    World().Destroy(parent);
    // Leaving the tree does not call off the destruction: the child was marked along with its
    // parent and now has to be freed as a root of its own.
    child->GetTransform().SetParent(nullptr);
    Frames(1);
    EXPECT_FALSE(left) << "still pending after the frame's end";
    EXPECT_EQ(World().EntityCount(), 0u);
}

// A DestroyImmediate takes its own roots out of the scene, not the earlier pending ones.
TEST_F(LifecycleTest, DestroyImmediateLeavesEarlierPendingRootsInTheirScene) {
    Entity* pending = Entity::Create("pending");
    Entity* now = Entity::Create("now");
    World().Destroy(pending);
    World().DestroyImmediate(now);
    // The root now is gone at once, while pending is still listed, although it is marked. It
    // leaves the list when the frame ends.
    EXPECT_EQ(World().RootEntities(World().ActiveSceneHandle()), std::vector<Entity*>{pending});
    Frames(1);
    EXPECT_TRUE(World().RootEntities(World().ActiveSceneHandle()).empty());
}
