// Events: subscription order, equality by receiver + method, changes during a notification.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// An aggregate, so the tests fill it by position: log, name, source, other. Its handlers write to
// a log shared between listeners, which turns the order of calls into something to compare.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* source = nullptr;
    Listener* other = nullptr;
    void OnA(int v) { log->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { log->push_back(name + ".B" + std::to_string(v)); }
    void AddOtherDuringNotify(int v) {
        log->push_back(name + ".add" + std::to_string(v));
        source->Add(other, &Listener::OnA);
    }
    // What it removes is the OnA subscription of other, not its own, so this handler stays
    // subscribed and runs again at the next Invoke.
    void RemoveSelfDuringNotify(int v) {
        log->push_back(name + ".remove" + std::to_string(v));
        source->Remove(other, &Listener::OnA);
    }
};
// A receiver owned by the world, unlike Listener, so it can be destroyed while an event still
// holds a subscription to it.
class ObjectListener : public Behaviour {
public:
    int calls = 0;
    void On() { ++calls; }
};
}  // namespace

using EventTest = TestWorld;

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndRemoveDropsTheLastEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&a, &Listener::OnA);
    e.Add(&b, &Listener::OnA);
    e.Add(&a, &Listener::OnA);
    e.Add(&a, &Listener::OnB);
    e.Remove(&a, &Listener::OnA);  // the second a.OnA goes
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.A1", "b.A1", "a.B1"}));
    e.Remove(&b, &Listener::OnB);  // not subscribed: nothing
    // Four were added and one removed. The second Remove names a known receiver with a method it
    // never subscribed, and both must match.
    EXPECT_EQ(e.Count(), 3u);
}

TEST_F(EventTest, ChangesDuringANotificationTakeEffectFromTheNextOne) {
    std::vector<std::string> log;
    Event<int> e;
    Listener late{&log, "late"};
    Listener adder{&log, "adder", &e, &late};
    e.Add(&adder, &Listener::AddOtherDuringNotify);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder.add1"}));
    log.clear();
    Listener remover{&log, "remover", &e, &late};
    // Drops the adder and the late listener it subscribed, so the removal case starts from an
    // empty event.
    e.Clear();
    e.Add(&remover, &Listener::RemoveSelfDuringNotify);
    e.Add(&late, &Listener::OnA);
    e.Invoke(2);
    // The remover ran first and had already dropped late, yet late still gets this notification.
    // Only the next Invoke leaves it out.
    EXPECT_EQ(log, (std::vector<std::string>{"remover.remove2", "late.A2"}));
    log.clear();
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"remover.remove3"}));
}

TEST_F(EventTest, ADestroyedReceiverIsNeverCalled) {
    auto* l = Entity::Create("l")->AddComponent<ObjectListener>();
    Event<> e;
    e.Add(l, &ObjectListener::On);
    e.Invoke();
    EXPECT_EQ(l->calls, 1);
    Callback<> cb(l, &ObjectListener::On);
    // From here on l must not be dereferenced, because the frame frees the listener with its
    // entity. Only the event and the callback are used after that.
    World().Destroy(&l->GetEntity());
    Frames(1);
    EXPECT_FALSE(cb);
    e.Invoke();  // would touch freed memory if it called
    cb();
}
