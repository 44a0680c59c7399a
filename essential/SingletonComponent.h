#pragma once
// The single live instance of a scene component type: found in the loaded scenes or created on
// demand, duplicates destroyed, root instances kept across scene loads.
#include <mutex>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/World.h"

namespace Korvan::Essential {

template <class T>
class SingletonComponent : public Engine::Behaviour {
public:
    static T* Singleton() {
        if (s_ShuttingDown) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + Engine::FullTypeName<T>() + "' already destroyed. Returning null.");
            return s_Singleton.Get();
        }
        std::lock_guard<std::recursive_mutex> lock(s_Lock);
        if (s_Singleton) return s_Singleton.Get();
        T* found = Engine::World::Current().FindObjectOfType<T>(true);
        s_Singleton = found;
        if (found) return found;
        Engine::Entity* e = Engine::Entity::Create(Engine::SimpleTypeName<T>());
        T* created = e->AddComponent<T>();
        if (!s_Singleton) s_Singleton = created;
        return created;
    }

    void ResetName() {
        const std::string& name = GetEntity().Name();
        if (name.empty() || name[0] != '[') GetEntity().SetName("[" + name + "]");
    }

    void Awake() override {
        if (!s_Singleton) {
            s_Singleton = static_cast<T*>(this);
        } else if (s_Singleton.Get() != static_cast<T*>(this)) {
            Engine::World::Current().Destroy(this);
        }
        if (!GetTransform().Parent()) {
            ResetName();
            Engine::World::Current().DontDestroyOnLoad(GetEntity());
        }
    }
    void OnApplicationQuit() override { s_ShuttingDown = true; }
    void OnDestroy() override { s_ShuttingDown = true; }

protected:
    static inline bool s_ShuttingDown = false;
    static inline std::recursive_mutex s_Lock;
    static inline Engine::Ref<T> s_Singleton;
};

}  // namespace Korvan::Essential
