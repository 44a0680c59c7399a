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
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeSlot.h"

namespace Korvan::Engine {

class Camera;

// A piece of the platform that takes part in every frame (physics, input, tweens, renderer).
class World;
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // The world that owns this system.
    World& GetWorld() const { return *m_World; }
    virtual void PreUpdate() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void LateStep() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // The entity is about to be destroyed or to leave the active hierarchy.
    virtual void OnEntityDeactivated(Entity& /*entity*/) {}
    // Destroy was called on `object`: it (an entity: its whole tree) is pending from now on.
    virtual void OnDestroyRequested(Object& /*object*/) {}
    // `child` has a new parent, or none.
    virtual void OnParentChanged(Transform& /*child*/) {}
    virtual void OnComponentRemoved(Component& /*component*/) {}

private:
    friend class World;
    World* m_World = nullptr;
};

// Befriended by types that only a world may create (their `Singleton` returns the world's one).
struct ContextAccess {
    template <class T>
    static std::unique_ptr<T> Make() {
        return std::unique_ptr<T>(new T());
    }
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

    // The world that this thread acts on: the one being stepped, booted or destroyed here, else
    // the most recently created one on this thread that still lives. Code that has an entity or
    // a component uses its world instead; this serves the static accessors that have neither.
    static World& Current();
    static bool HasCurrent();
    static World* CurrentOrNull();

    // Makes `world` this thread's current world for the scope's life.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* m_Previous;
    };

    // --- Per-world state ----------------------------------------------------------------------
    // The one T of this world: created on first use, destroyed with the world (after its
    // entities and systems, in reverse order of creation). This is where the single instances
    // of a game live (state machine, score, level index, registrations, generators, ...).
    template <class T>
    T& Context() {
        if (T* t = InSlot<T>(m_ContextSlots)) [[likely]]
            return *t;
        return MakeContext<T>();
    }
    template <class T>
    T* FindContext() const {
        return InSlot<T>(m_ContextSlots);
    }
    // True while the world is being torn down (its contexts still exist until the very end).
    bool ShuttingDown() const { return m_ShuttingDown; }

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
    // The roots of the template trees, in order of creation.
    std::vector<Entity*> TemplateRoots() const;
    // Destroys at the end of the frame (Refs stay valid until then). An entity's tree is pending
    // from the call on and goes whole, with what joins it meanwhile; an entity moved out of it
    // still goes.
    void Destroy(Object* object);
    void Destroy(Entity* entity) { Destroy(static_cast<Object*>(entity)); }
    void Destroy(Component* component) { Destroy(static_cast<Object*>(component)); }
    // Destroys now: the object (an entity with its tree) and whatever its handlers destroy. What
    // was destroyed before stays pending until the end of the frame.
    void DestroyImmediate(Object* object);
    // Deep copy of an entity tree with its components' field values. Refs that point inside the
    // copied tree point at the copies; events and running routines are not copied. What is pending
    // destruction is left out, so a Ref to it keeps the original (and is null once it has gone).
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
    // FindObjectsOfType's answer, in its order, kept until the structure changes: for what
    // searches the scene every frame. The list belongs to the world and holds until the next
    // structure change.
    template <class T>
    const std::vector<T*>& ObjectsOfType(bool includeInactive = false) {
        auto& cache = Context<ObjectsOfTypeCache<T>>();
        const int i = includeInactive ? 1 : 0;
        if (cache.version[i] != m_StructureVersion) {
            cache.found[i] = FindObjectsOfType<T>(includeInactive);
            cache.version[i] = m_StructureVersion;
        }
        return cache.found[i];
    }
    size_t EntityCount() const { return m_Entities.size(); }
    // Components whose Update, LateUpdate or FixedUpdate the next frame calls, a call each.
    size_t RunningUpdaterCount() const;
    // Every camera attached in this world and not yet destroyed, in order of attachment (on
    // inactive entities and templates too): Camera::main looks here before it searches.
    const std::vector<Camera*>& AttachedCameras() const { return m_Cameras; }
    // Transform versions rise across the whole world, so a child can compare with its parents.
    uint64_t NextTransformVersion() { return ++m_TransformVersion; }
    // Rises whenever what a canvas lays out may have changed: an entity or component made,
    // destroyed, switched on or off, re-parented or reordered, a layout rectangle edited, or a
    // transform the layout reads moved. The canvas system skips laying out while it stands still.
    uint64_t LayoutVersion() const { return m_LayoutVersion; }
    void NoteLayoutChange() { ++m_LayoutVersion; }
    // Rises whenever what a search of the scene finds may have changed: an entity or component
    // made or destroyed (from the call on), switched on or off, re-parented or reordered. Each
    // is a layout change too.
    uint64_t StructureVersion() const { return m_StructureVersion; }
    // Rises whenever an entity's layer changes: a system that keeps layers skips reading them
    // while it stands still.
    uint64_t LayerVersion() const { return m_LayerVersion; }
    void NoteLayerChange() { ++m_LayerVersion; }
    void NoteStructureChange() {
        ++m_StructureVersion;
        ++m_LayoutVersion;
    }

    // --- Systems ----------------------------------------------------------------------------
    template <class T>
    T& System() {
        if (T* t = InSlot<T>(m_SystemSlots)) [[likely]]
            return *t;
        return MakeSystem<T>();
    }
    template <class T>
    T* FindSystem() const {
        return InSlot<T>(m_SystemSlots);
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
    // The entity and its components pending destruction (not its children: callers walk trees).
    static void MarkPending(Entity& e);
    Entity* CreateEntity(std::string name, Transform* parent, size_t componentCapacity);
    // `copyRoot` is the top of the copy being made (null at the top itself): a copy placed inside
    // its original's tree is left out of the walk, so the original is copied as it was.
    Entity* CloneTree(const Entity& original, Transform* parent, CloneContext& ctx, std::vector<Component*>& created,
                      const Transform* copyRoot = nullptr);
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

    // Made on first use, out of line: the look-up that finds them inlines without the
    // register saves the making would need.
    template <class T>
    [[gnu::noinline]] T& MakeContext() {
        auto owned = std::make_unique<ContextHolder<T>>();
        owned->value = ContextAccess::Make<T>();
        T& ref = *owned->value;
        PutInSlot(m_ContextSlots, detail::c_TypeSlot<T>, &ref);
        m_Contexts.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    [[gnu::noinline]] T& MakeSystem() {
        auto s = std::make_unique<T>();
        T& ref = *s;
        s->m_World = this;
        PutInSlot(m_SystemSlots, detail::c_TypeSlot<T>, &ref);
        m_Systems.push_back(std::move(s));
        return ref;
    }

    // Contexts and systems are found by their type's slot.
    template <class T>
    static T* InSlot(const std::vector<void*>& slots) {
        const size_t slot = detail::c_TypeSlot<T>;
        return slot < slots.size() ? static_cast<T*>(slots[slot]) : nullptr;
    }
    static void PutInSlot(std::vector<void*>& slots, size_t slot, void* p) {
        if (slot >= slots.size()) slots.resize(slot + 1, nullptr);
        slots[slot] = p;
    }

    struct ContextBase {
        virtual ~ContextBase() = default;
    };
    template <class T>
    struct ContextHolder final : ContextBase {
        std::unique_ptr<T> value;
    };

    std::thread::id m_CreatedOn;
    bool m_ShuttingDown = false;
    uint64_t m_TransformVersion = 0;
    uint64_t m_LayoutVersion = 0;
    uint64_t m_StructureVersion = 0;
    uint64_t m_LayerVersion = 0;
    template <class T>
    struct ObjectsOfTypeCache {
        uint64_t version[2] = {~uint64_t{0}, ~uint64_t{0}};  // active only, and with the inactive
        std::vector<T*> found[2];
    };
    std::vector<std::unique_ptr<ContextBase>> m_Contexts;  // in order of creation
    std::vector<void*> m_ContextSlots;                     // by type slot
    std::vector<void*> m_SystemSlots;                      // by type slot
    ComponentTypeMatches m_ComponentTypes;                 // which exact types are which asked ones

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
    int m_UpdateLoops = 0;  // update loops running now: a flush meanwhile leaves holes in their lists
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<Object*> m_DestroyQueue;
    int m_WakeBatchDepth = 0;
    std::vector<Component*> m_WakeBatch;
    std::vector<Camera*> m_Cameras;

    Scheduler m_Scheduler;
    std::vector<std::unique_ptr<WorldSystem>> m_Systems;

    std::mutex m_PostMutex;
    std::vector<std::function<void()>> m_Posted;
    std::atomic<bool> m_AnyPosted{false};  // set with m_Posted under the lock; lets a frame skip it
};

// Free helpers for brevity in game code; each acts on the world of the object it is given.
inline void Destroy(Entity* e) {
    if (e) e->GetWorld().Destroy(e);
}
inline void Destroy(Component* c) {
    if (c) c->GetWorld().Destroy(c);
}
inline Entity* Instantiate(const Entity& original, Transform* parent = nullptr) {
    return original.GetWorld().Instantiate(original, parent);
}
inline Entity* Instantiate(const Entity& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return original.GetWorld().Instantiate(original, position, rotation, parent);
}
// Clones the entity of a template component and returns the copy's component of the same type.
template <class T>
T* Instantiate(const T& templateComponent, Transform* parent = nullptr) {
    Entity* e = Instantiate(templateComponent.GetEntity(), parent);
    return e ? e->template GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const T& templateComponent, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    Entity* e = Instantiate(templateComponent.GetEntity(), position, rotation, parent);
    return e ? e->template GetComponent<T>() : nullptr;
}
// No object at hand: these act on this thread's current world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(Entity& e) { e.GetWorld().DontDestroyOnLoad(e); }

}  // namespace Korvan::Engine
