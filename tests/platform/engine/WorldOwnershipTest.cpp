// Who owns what: per-world contexts, the world of an entity, required components, subscriptions
// that remove themselves, and Refs made while a tree is cloned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/InstanceRecord.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {

using namespace Engine;

// The default of 0 tells a newly made context from one that a test has written to.
struct Counter {
    int value = 0;
};

// Records the order in which contexts go.
std::vector<std::string>* g_Gone = nullptr;
// The destructor writes through g_Gone without a check, so the pointer must be set before a world
// holding this context is destroyed.
struct First {
    ~First() { g_Gone->push_back("first"); }
};
struct Second {
    Second() { World::Current().Context<First>(); }  // made while this one is made: goes after it
    ~Second() { g_Gone->push_back("second"); }
};

using WorldOwnership = TestWorld;

// Contexts are destroyed in the reverse of the order in which they were finished. First is
// completed inside Second's constructor, so Second goes before it and can still rely on it until
// then.
TEST_F(WorldOwnership, EachWorldHasItsOwnContextsAndTheyGoWithItNewestFirst) {
    World().Context<Counter>().value = 3;
    std::vector<std::string> gone;
    // Set before `other` exists, because the contexts write here while that world is being
    // destroyed at the end of the block.
    g_Gone = &gone;
    {
        Engine::World other;
        EXPECT_EQ(other.Context<Counter>().value, 0) << "a new world starts from scratch";
        other.Context<Counter>().value = 5;
        other.Context<Second>();
        EXPECT_EQ(&Engine::World::Current(), &other) << "the newest world is current";
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
    // With `other` gone, the fixture's world is current again and its counter still holds 3.
    EXPECT_EQ(&Engine::World::Current(), world.get());
    EXPECT_EQ(World().Context<Counter>().value, 3);
    // Context creates what is missing, while FindContext only looks, so this can tell that Second
    // was never made in this world.
    EXPECT_EQ(World().FindContext<Second>(), nullptr);
    // `gone` is local, so the global pointer must not outlive the test body.
    g_Gone = nullptr;
}

struct Probe : Behaviour {
    Engine::World* seen = nullptr;
    int counted = 0;
    // Notes the current world and the entity's own counter during a step, for the test to check
    // afterwards.
    void Update() override {
        seen = &Engine::World::Current();
        counted = GetWorld().Context<Counter>().value;
    }
};

// Two worlds live at once, with counters 1 and 2. Each probe must see its own world as current
// while that world steps, whichever was created last.
TEST_F(WorldOwnership, AnEntityActsOnItsOwnWorldAndAWorldIsCurrentWhileItSteps) {
    Probe* mine = World().CreateEntity("mine")->AddComponent<Probe>();
    Engine::World other;  // now the newest world on this thread
    Probe* theirs = other.CreateEntity("theirs")->AddComponent<Probe>();
    World().Context<Counter>().value = 1;
    other.Context<Counter>().value = 2;
    EXPECT_EQ(&mine->GetWorld(), world.get());
    EXPECT_EQ(&theirs->GetWorld(), &other);
    // Steps the fixture's world although `other` is the newest one, so the world has to make
    // itself current for the step.
    Frames(1);
    other.Step(c_Frame);
    EXPECT_EQ(mine->seen, world.get());
    EXPECT_EQ(mine->counted, 1);
    EXPECT_EQ(theirs->seen, &other);
    EXPECT_EQ(theirs->counted, 2);

    // Empties the log first, so the error found below can only come from this SetParent call.
    Debug::Clear();
    theirs->GetTransform().SetParent(&mine->GetTransform());
    EXPECT_EQ(theirs->GetTransform().Parent(), nullptr) << "no parent across worlds";
    EXPECT_TRUE(Debug::Contains(LogType::Error, "another world"));
}

struct Base : Behaviour {};
struct Helper : Behaviour {
    int tag = 0;
};
struct Needy : Behaviour {
    using RequiredComponents = Requires<Base, Helper>;
    bool sawHelpers = false;
    // Runs as the component wakes, so it records whether both required components were there by
    // then, not merely after AddComponent returned.
    void Awake() override { sawHelpers = GetComponent<Base>() && GetComponent<Helper>(); }
};

TEST_F(WorldOwnership, AComponentBringsTheComponentsItRequiresOnlyWhereMissing) {
    Entity* bare = World().CreateEntity("bare");
    Needy* n = bare->AddComponent<Needy>();
    EXPECT_TRUE(n->sawHelpers) << "they exist when it wakes";
    EXPECT_EQ(bare->GetComponents<Base>().size(), 1u);
    EXPECT_EQ(bare->GetComponents<Helper>().size(), 1u);

    Entity* equipped = World().CreateEntity("equipped");
    equipped->AddComponent<Helper>()->tag = 7;
    equipped->AddComponent<Needy>();
    ASSERT_EQ(equipped->GetComponents<Helper>().size(), 1u) << "an existing one is kept";
    // A tag of 7 shows that this is the Helper added earlier; a replacement would have the default
    // 0.
    EXPECT_EQ(equipped->GetComponent<Helper>()->tag, 7);
}

struct Source : Behaviour {
    Event<int> Changed;
};
struct Listener : Behaviour {
    Ref<Source> source;
    Subscriptions subscriptions;
    std::vector<int> heard;
    // Subscribes only if the source is already set, so `source` has to be assigned before the
    // component wakes.
    void Awake() override {
        if (source) subscriptions.Add(source->Changed, this, &Listener::OnChanged);
    }
    void OnChanged(int v) { heard.push_back(v); }
};

TEST_F(WorldOwnership, ASubscriptionEndsWithItsOwnerAndOutlivesItsEventSafely) {
    Source* source = World().CreateEntity("source")->AddComponent<Source>();
    Entity* e = World().CreateEntity("listener");
    // On an inactive entity Awake waits. That leaves time to set `source` before SetActive(true)
    // wakes the listener and makes it subscribe.
    e->SetActive(false);
    Listener* listener = e->AddComponent<Listener>();
    listener->source = source;
    e->SetActive(true);
    source->Changed.Invoke(1);
    EXPECT_EQ(listener->heard, std::vector<int>{1});
    EXPECT_EQ(source->Changed.Count(), 1u);

    // The listener never unsubscribes by itself: destroying it also destroys its Subscriptions
    // member, which takes the handler off the event. The frame lets the destruction take place
    // before the count is read.
    Destroy(listener);
    Frames(1);
    EXPECT_EQ(source->Changed.Count(), 0u) << "removed when the owner went";

    // The other way round: the event goes first, then the subscription.
    auto event = std::make_unique<Event<int>>();
    auto held = std::make_unique<Subscription>(*event, Callback<int>::FromFunction([](int) {}));
    EXPECT_TRUE(held->Active());
    // Destroying the event must reach the subscription that is still held, so that it reports
    // itself inactive.
    event.reset();
    EXPECT_FALSE(held->Active());
    held.reset();  // must not touch the dead event (the sanitizer build checks)
}

// A copy constructor that passes a Ref through a temporary, as field-by-field copies do.
struct Pointer : Behaviour {
    Ref<Entity> target;
    // Declaring a copy constructor removes the implicit default one, which AddComponent<Pointer>()
    // needs.
    Pointer() = default;
    Pointer(const Pointer& o) : Behaviour(o) {
        // `temporary` is gone before the clone is complete, so the link into the copy must end up
        // on `target` and not on the address of this local.
        Ref<Entity> temporary = o.target;
        target = temporary;
    }
};

TEST_F(WorldOwnership, RefsPassedThroughTemporariesWhileCloningPointIntoTheCopy) {
    Entity* root = World().CreateTemplate("root");
    Entity* child = World().CreateEntity("child", &root->GetTransform());
    // The target lies inside the tree being cloned, so the copy's Ref must lead to the copied
    // child, not to the template's child.
    root->AddComponent<Pointer>()->target = child;
    Entity* copy = World().Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    Entity* copiedChild = copy->GetTransform().Find("child") ? &copy->GetTransform().Find("child")->GetEntity() : nullptr;
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copy->GetComponent<Pointer>()->target.Get(), copiedChild);
}

// Awake offers the instance to the record and OnDestroy withdraws it, so a duplicate makes both
// calls as well.
struct Unique : Behaviour {
    void Awake() override { InstanceRecord<Unique>::RecordFirst(*this); }
    void OnDestroy() override { InstanceRecord<Unique>::Forget(*this); }
};

TEST_F(WorldOwnership, AnInstanceRecordIsPerWorldAndADuplicateLeavesItAlone) {
    Unique* first = World().CreateEntity("a")->AddComponent<Unique>();
    Unique* duplicate = World().CreateEntity("b")->AddComponent<Unique>();
    EXPECT_EQ(InstanceRecord<Unique>::Get(World()), first);
    // The duplicate calls Forget on its way out. As it is not the recorded instance, `first` must
    // stay recorded.
    Destroy(duplicate);
    Frames(1);
    EXPECT_EQ(InstanceRecord<Unique>::Get(World()), first);
    {
        Engine::World other;
        // Without an argument Get asks the current world, which is `other` inside this block.
        EXPECT_EQ(InstanceRecord<Unique>::Get(), nullptr) << "the other world has none";
    }
    // Destroying the recorded instance does clear the record.
    Destroy(first);
    Frames(1);
    EXPECT_EQ(InstanceRecord<Unique>::Get(World()), nullptr);
}

}  // namespace
}  // namespace Korvan::Testing
