#pragma once
// The single instance of a component type in a world, for components that record themselves when
// they wake (and for the singleton-component base). The record lives in the world's context, so
// every world has its own and it goes with the world.
//
//   void Awake() override { InstanceRecord<PinBehaviour>::Record(*this); }
//   static PinBehaviour* Instance() { return InstanceRecord<PinBehaviour>::Get(); }
#include "platform/engine/Object.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {

template <class T>
class InstanceRecord {
public:
    // The recorded instance of this thread's current world; null when none lives.
    static T* Get() {
        World* w = World::CurrentOrNull();
        return w ? Get(*w) : nullptr;
    }
    static T* Get(const World& world) {
        const Slot* slot = world.FindContext<Slot>();
        return slot ? slot->instance.Get() : nullptr;
    }
    // Records `c` as the instance of its world (replacing a previous one).
    static void Record(T& c) { SlotOf(c).instance = &c; }
    // Records `c` unless another live instance is recorded; true when `c` is the instance.
    static bool RecordFirst(T& c) {
        Slot& slot = SlotOf(c);
        if (!slot.instance) slot.instance = &c;
        return slot.instance.Get() == &c;
    }
    // Forgets `c` when it is the recorded instance; a duplicate leaves the record alone.
    static bool Forget(T& c) {
        Slot* slot = c.GetWorld().template FindContext<Slot>();
        if (!slot || slot->instance.Get() != &c) return false;
        slot->instance = nullptr;
        return true;
    }
    // Marks the record as ended when `c` is the recorded instance (it stays readable while it
    // lives); a duplicate leaves the record alone.
    static bool MarkGone(T& c) {
        Slot* slot = c.GetWorld().template FindContext<Slot>();
        if (!slot || slot->instance.Get() != &c) return false;
        slot->gone = true;
        return true;
    }
    static bool Gone(const World& world) {
        const Slot* slot = world.FindContext<Slot>();
        return slot && slot->gone;
    }
    static void Reset(World& world) { world.Context<Slot>() = Slot{}; }

private:
    struct Slot {
        Ref<T> instance;
        bool gone = false;
    };
    static Slot& SlotOf(T& c) { return c.GetWorld().template Context<Slot>(); }
};

}  // namespace Korvan::Engine
