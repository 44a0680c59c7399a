#pragma once
// The running engine: entities and scenes, the component lifecycle, the frame loop, routines,
// deferred destruction, cloning and the main-thread queue.
//
// One frame, in order:
//   1. advance time;  2. main-thread queue and systems' PreUpdate (input);  3. Start for
//   components enabled since the last frame;  4. fixed steps (FixedUpdate, systems' FixedStep:
//   physics and triggers);  5. Update, then resume routines whose wait is over;  6. LateUpdate,
//   systems' LateStep (tweens);  7. systems' Render;  8. deferred destruction, then a requested
//   scene load.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace Korvan::Engine {

// A piece of the platform that takes part in every frame (physics, input, tweens, renderer).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void PreUpdate() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void LateStep() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // The entity is about to be destroyed or to leave the active hierarchy.
    virtual void OnEntityDeactivated(Entity& /*entity*/) {}
    virtual void OnComponentRemoved(Component& /*component*/) {}
};

struct SceneDefinition {
    std::string name;
    std::function<void()> build;  // creates the scene's entities (they wake after it returns)
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that engine calls act on (the most recently created one that still lives).
    static World& Current();
    static bool HasCurrent();

    // --- Start-up -------------------------------------------------------------------------
    void SetBuildList(std::vector<SceneDefinition> scenes);
    void AddStartupHookBeforeSceneLoad(std::function<void()> hook);
    void AddStartupHookAfterSceneLoad(std::function<void()> hook);
    // Runs the before-hooks, loads build index 0, runs the after-hooks.
    void Boot();
    bool Booted() const { return m_Booted; }

    // --- Frames ---------------------------------------------------------------------------
    // One frame with the given real delta (clamped to the maximum delta, scaled by the time scale).
    void Step(float realDeltaTime);
    // Steps `frames` frames of `dt` each.
    void StepFrames(int frames, float dt);
    // Steps until `seconds` of real time have passed at `dt` per frame.
    void StepSeconds(float seconds, float dt);
    TimeState& GetTime() { return m_Time; }
    const TimeState& GetTime() const { return m_Time; }

    void SetApplicationPaused(bool paused);
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }

    // --- Scenes ---------------------------------------------------------------------------
    int SceneCount() const { return static_cast<int>(m_BuildList.size()); }
    std::string SceneName(int buildIndex) const;
    const std::string& ActiveSceneName() const { return m_ActiveSceneName; }
    int ActiveSceneIndex() const { return m_ActiveSceneIndex; }
    // Replaces the current scene at the end of this frame.
    void LoadScene(int buildIndex);
    int ActiveSceneHandle() const { return m_ActiveScene; }
    static constexpr int c_PersistentScene = 0;
    // Moves a root entity to the scene that survives scene loads.
    void DontDestroyOnLoad(Entity& entity);
    std::vector<Entity*> RootEntities(int sceneHandle) const;
    std::vector<Entity*> AllRootEntities() const;

    // --- Objects --------------------------------------------------------------------------
    Entity* CreateEntity(std::string name, Transform* parent = nullptr);
    // An entity for a template tree: it lives outside the loaded scenes (never found, never woken,
    // kept across scene loads); its clones are ordinary scene entities.
    Entity* CreateTemplate(std::string name);
    static constexpr int c_TemplateScene = -2;
    // Destroys at the end of the frame (Refs stay valid until then).
    void Destroy(Object* object);
    void Destroy(Entity* entity) { Destroy(static_cast<Object*>(entity)); }
    void Destroy(Component* component) { Destroy(static_cast<Object*>(component)); }
    void DestroyImmediate(Object* object);
    // Deep copy of an entity tree with its components' field values. Refs that point inside the
    // copied tree point at the copies; events and running routines are not copied.
    Entity* Instantiate(const Entity& original, Transform* parent = nullptr);
    Entity* Instantiate(const Entity& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (Entity* root : AllRootEntities()) {
            if ((found = root->GetComponentInChildren<T>(includeInactive))) break;
        }
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Entity* root : AllRootEntities())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    size_t EntityCount() const { return m_Entities.size(); }

    // --- Systems ----------------------------------------------------------------------------
    template <class T>
    T& System() {
        for (auto& s : m_Systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto s = std::make_unique<T>();
        T& ref = *s;
        m_Systems.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : m_Systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T>
    void ForEachSystem(T&& fn) {
        for (size_t i = 0; i < m_Systems.size(); ++i) fn(*m_Systems[i]);
    }

    // --- Routines and the main-thread queue ---------------------------------------------------
    Scheduler& GetScheduler() { return m_Scheduler; }
    // Thread-safe: runs `fn` on the main thread at step 2 of the next frame.
    void Post(std::function<void()> fn);

    // --- Lifecycle plumbing used by Entity and Component ---------------------------------------
    void OnComponentAttached(Component& c);
    void OnEnabledChanged(Component& c);
    void OnActiveChanged(Entity& e);

private:
    struct SceneRecord {
        int handle;
        std::string name;
        int buildIndex;
        std::vector<Entity*> roots;
    };

    SceneRecord* FindScene(int handle);
    const SceneRecord* FindScene(int handle) const;
    void AddRoot(Entity& e, int sceneHandle);
    void RemoveRoot(Entity& e);
    void RefreshActive(Entity& e, bool parentActive, std::vector<Component*>& woken, std::vector<Component*>& slept);
    void WakeAll(std::vector<Component*>& components);
    Entity* CloneTree(const Entity& original, Transform* parent, CloneContext& ctx, std::vector<Component*>& created);
    Entity* InstantiatePlaced(const Entity& original, Transform* parent, const std::function<void(Transform&)>& place);
    void SetSceneRecursive(Entity& e, int scene);
    std::vector<Ref<Component>> AwakeComponents() const;
    void BeginWakeBatch() { ++m_WakeBatchDepth; }
    void EndWakeBatch();
    void Wake(Component& c);
    void BecomeLive(Component& c);
    void BecomeDormant(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void RunStarts();
    void RunUpdates(int slot);
    void FlushDestroyed();
    void DestroyNow(Object* o);
    void DestroyEntityTree(Entity& e);
    void DoSceneLoad(int buildIndex);
    void SetParentInternal(Transform& child, Transform* parent);
    friend class Transform;
    friend class Entity;

    static World* s_Current;
    World* m_PreviousCurrent = nullptr;

    std::vector<SceneDefinition> m_BuildList;
    std::vector<std::function<void()>> m_BeforeHooks, m_AfterHooks;
    bool m_Booted = false;
    bool m_QuitRequested = false;

    TimeState m_Time;
    std::vector<std::unique_ptr<Entity>> m_Entities;
    std::vector<SceneRecord> m_Scenes;
    int m_NextSceneHandle = 1;
    int m_ActiveScene = c_PersistentScene;
    int m_ActiveSceneIndex = -1;
    std::string m_ActiveSceneName;
    int m_PendingSceneLoad = -1;

    // Update, LateUpdate, FixedUpdate lists, ordered by execution order; holes are compacted at
    // the end of the frame.
    std::vector<Component*> m_Updaters[3];
    std::vector<Component*> m_NewUpdaters[3];
    bool m_UpdaterHoles[3] = {false, false, false};
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<Object*> m_DestroyQueue;
    int m_WakeBatchDepth = 0;
    std::vector<Component*> m_WakeBatch;

    Scheduler m_Scheduler;
    std::vector<std::unique_ptr<WorldSystem>> m_Systems;

    std::mutex m_PostMutex;
    std::vector<std::function<void()>> m_Posted;
};

// Free helpers that act on the current world, for brevity in game code.
inline void Destroy(Object* o) { World::Current().Destroy(o); }
inline Entity* Instantiate(const Entity& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline Entity* Instantiate(const Entity& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
// Clones the entity of a template component and returns the copy's component of the same type.
template <class T>
T* Instantiate(const T& templateComponent, Transform* parent = nullptr) {
    Entity* e = World::Current().Instantiate(templateComponent.GetEntity(), parent);
    return e ? e->template GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const T& templateComponent, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    Entity* e = World::Current().Instantiate(templateComponent.GetEntity(), position, rotation, parent);
    return e ? e->template GetComponent<T>() : nullptr;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(Entity& e) { World::Current().DontDestroyOnLoad(e); }

}  // namespace Korvan::Engine
