#pragma once
// The single live instance of a scene component type: found in the loaded scenes or created on
// demand, duplicates destroyed, root instances kept across scene loads. The registration and the
// shutdown mark belong to the world, so each world has its own singletons.
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/InstanceRecord.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

template <class T>
class SingletonComponent : public Engine::Behaviour {
public:
    static T* Singleton() { return Singleton(Engine::World::Current()); }
    static T* Singleton(Engine::World& world) {
        if (Engine::InstanceRecord<T>::Gone(world) || world.ShuttingDown()) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + Engine::FullTypeName<T>() + "' already destroyed. Returning null.");
            return Engine::InstanceRecord<T>::Get(world);
        }
        if (T* live = Engine::InstanceRecord<T>::Get(world)) return live;
        if (T* found = world.FindObjectOfType<T>(true)) {
            Engine::InstanceRecord<T>::RecordFirst(*found);
            return found;
        }
        Engine::Entity* e = world.CreateEntity(Engine::SimpleTypeName<T>());
        T* created = e->AddComponent<T>();
        Engine::InstanceRecord<T>::RecordFirst(*created);
        return created;
    }

    void ResetName() {
        const std::string& name = GetEntity().Name();
        if (name.empty() || name[0] != '[') GetEntity().SetName("[" + name + "]");
    }

    void Awake() override {
        if (!Engine::InstanceRecord<T>::RecordFirst(static_cast<T&>(*this))) GetWorld().Destroy(this);
        if (!GetTransform().Parent()) {
            ResetName();
            GetWorld().DontDestroyOnLoad(GetEntity());
        }
    }
    // Quitting ends every singleton of the world; a destroyed duplicate leaves the registered one alone.
    void OnApplicationQuit() override { Engine::InstanceRecord<T>::MarkGone(static_cast<T&>(*this)); }
    void OnDestroy() override { Engine::InstanceRecord<T>::MarkGone(static_cast<T&>(*this)); }

    // No lock guards the search and the creation: a world, and so its registrations, is used from
    // one thread only.
};

}  // namespace Korvan::Essential
