/*
 * Runs a world: its entities, scenes, component lifecycle and frames. Step drives a frame in fixed
 * order, from the clock through posted callbacks, starts, fixed steps, updates and rendering to
 * destruction and a pending scene load. Attaching or activating a component leads to Wake and
 * BecomeLive, which files it for the update lists and queues its Start. Destroy only marks and
 * queues; FlushDestroyed later notifies, unlinks and frees. Component handlers are called through
 * Guard or CallEach, so an exception is logged and the frame goes on.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"

namespace Korvan::Engine {

namespace {
// Worlds alive on this thread in order of creation, and the one a Scope made current.
thread_local std::vector<World*> t_Alive;
thread_local World* t_Scoped = nullptr;
std::atomic<size_t> s_NextTypeSlot{0};

constexpr int c_InitialScene = 1;

// The per-frame loop: new updaters join the list only between loops, so it never changes under us.
template <class F>
void CallEach(const std::vector<Component*>& list, F call) {
    // Length and pointer are read once, so the list must not change size or move during the walk.
    // FlushDestroyed therefore writes nulls in place while m_UpdateLoops is above 0, and newly
    // registered components wait in m_NewUpdaters.
    const size_t n = list.size();
    Component* const* items = list.data();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (!c || !c->IsRunning()) continue;  // a hole: destroyed at once during this loop
        // The try sits inside the loop, so one throwing component does not keep the later ones
        // from their update.
        try {
            call(c);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

template <class F>
void Guard(F&& f) {
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
}  // namespace

// Relaxed order is enough: a caller needs a number that no other type got, and no other data is
// published through the counter.
size_t detail::NextTypeSlot() { return s_NextTypeSlot.fetch_add(1, std::memory_order_relaxed); }

// The former scope is kept and put back at the end, so scopes may nest, but they must end in
// reverse order.
World::Scope::Scope(World& world) : m_Previous(t_Scoped) { t_Scoped = &world; }
World::Scope::~Scope() { t_Scoped = m_Previous; }

World::World() : m_Scheduler(m_Time) {
    // t_Alive is a separate list on each thread, so only the creating thread can take this world
    // out of it again.
    m_CreatedOn = std::this_thread::get_id();
    t_Alive.push_back(this);
    // Both scenes exist before any load, so entities made before Boot have a root list to go to.
    m_Scenes.push_back({c_PersistentScene, "DontDestroyOnLoad", -1, {}});
    m_Scenes.push_back({c_InitialScene, "", -1, {}});
    m_NextSceneHandle = c_InitialScene + 1;
    m_ActiveScene = c_InitialScene;
}

World::~World() {
    if (m_CreatedOn != std::this_thread::get_id())
        Debug::LogError("A world must be destroyed on the thread that created it");
    // Handlers that run during the teardown must find this world as the current one. The optional
    // lets the scope end before the world leaves t_Alive.
    std::optional<Scope> scope(std::in_place, *this);
    m_ShuttingDown = true;
    // Everything goes, with the usual OnDisable / OnDestroy notifications; the contexts those
    // handlers use go last.
    for (auto& scene : m_Scenes)
        for (Entity* root : scene.roots) Destroy(root);
    for (auto& e : m_Entities)
        if (!e->m_Transform->m_Parent && e->m_Scene == c_TemplateScene) Destroy(e.get());
    FlushDestroyed();
    m_Entities.clear();
    m_Systems.clear();
    m_SystemSlots.clear();
    // Contexts go last to first. Each one leaves the list before its destructor runs, so the list
    // holds no half-destroyed object.
    while (!m_Contexts.empty()) {
        auto last = std::move(m_Contexts.back());
        m_Contexts.pop_back();
        last.reset();
    }
    m_ContextSlots.clear();
    scope.reset();
    t_Alive.erase(std::remove(t_Alive.begin(), t_Alive.end(), this), t_Alive.end());
}

World* World::CurrentOrNull() {
    // A Scope wins; otherwise the youngest world alive on this thread is the current one.
    if (t_Scoped) return t_Scoped;
    return t_Alive.empty() ? nullptr : t_Alive.back();
}
World& World::Current() {
    World* w = CurrentOrNull();
    if (!w) {
        std::fputs("fatal: engine call with no world on this thread (create a World first)\n", stderr);
        std::abort();
    }
    return *w;
}
bool World::HasCurrent() { return CurrentOrNull() != nullptr; }

// --- Start-up ------------------------------------------------------------------------------

void World::SetBuildList(std::vector<SceneDefinition> scenes) { m_BuildList = std::move(scenes); }
void World::AddStartupHookBeforeSceneLoad(std::function<void()> hook) { m_BeforeHooks.push_back(std::move(hook)); }
void World::AddStartupHookAfterSceneLoad(std::function<void()> hook) { m_AfterHooks.push_back(std::move(hook)); }

void World::Boot() {
    if (m_Booted) return;
    Scope scope(*this);
    // Set before the hooks run, so a hook that calls Boot again returns at once.
    m_Booted = true;
    for (auto& h : m_BeforeHooks) Guard(h);
    if (!m_BuildList.empty()) DoSceneLoad(0);
    for (auto& h : m_AfterHooks) Guard(h);
}

std::string World::SceneName(int i) const {
    if (i < 0 || i >= SceneCount()) return {};
    return m_BuildList[static_cast<size_t>(i)].name;
}

// --- Scenes ----------------------------------------------------------------------------------

World::SceneRecord* World::FindScene(int handle) {
    for (auto& s : m_Scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}
const World::SceneRecord* World::FindScene(int handle) const {
    for (auto& s : m_Scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

void World::AddRoot(Entity& e, int sceneHandle) {
    e.m_Scene = sceneHandle;
    // With an unknown handle the entity keeps the number but enters no root list.
    if (SceneRecord* s = FindScene(sceneHandle)) s->roots.push_back(&e);
}

void World::RemoveRoot(Entity& e) {
    if (SceneRecord* s = FindScene(e.m_Scene)) {
        auto& r = s->roots;
        r.erase(std::remove(r.begin(), r.end(), &e), r.end());
    }
}

void World::SetSceneRecursive(Entity& e, int scene) {
    e.m_Scene = scene;
    for (Transform* c : e.m_Transform->m_Children) SetSceneRecursive(c->GetEntity(), scene);
}

std::vector<Entity*> World::RootEntities(int sceneHandle) const {
    const SceneRecord* s = FindScene(sceneHandle);
    return s ? s->roots : std::vector<Entity*>{};
}

std::vector<Entity*> World::AllRootEntities() const {
    std::vector<Entity*> out;
    for (const auto& s : m_Scenes) out.insert(out.end(), s.roots.begin(), s.roots.end());
    return out;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
        return;
    }
    // Only noted here; Step loads at the end of the frame, when no update loop is running. A
    // second call in the same frame replaces the first.
    m_PendingSceneLoad = buildIndex;
}

void World::DontDestroyOnLoad(Entity& e) {
    if (e.m_Transform->m_Parent) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (e.m_Scene == c_PersistentScene || e.m_Scene == c_TemplateScene) return;
    // RemoveRoot finds the old list through m_Scene, so it has to run before AddRoot overwrites
    // that.
    RemoveRoot(e);
    AddRoot(e, c_PersistentScene);
    SetSceneRecursive(e, c_PersistentScene);
}

void World::DoSceneLoad(int buildIndex) {
    // Unload every scene but the persistent one.
    for (auto& s : m_Scenes)
        if (s.handle != c_PersistentScene)
            for (Entity* root : s.roots) Destroy(root);
    // Flushed while the old scene records still exist, so OnDisable and OnDestroy handlers can
    // still look up their scene's roots.
    FlushDestroyed();
    m_Scenes.erase(std::remove_if(m_Scenes.begin(), m_Scenes.end(), [](const SceneRecord& s) { return s.handle != c_PersistentScene; }),
                   m_Scenes.end());
    // A reload of the same scene gets a new number too: the first load takes 2, the next 3. A
    // handle kept from before the load then does not match the new scene.
    int handle = m_NextSceneHandle++;
    const SceneDefinition& def = m_BuildList[static_cast<size_t>(buildIndex)];
    m_Scenes.push_back({handle, def.name, buildIndex, {}});
    m_ActiveScene = handle;
    m_ActiveSceneIndex = buildIndex;
    m_ActiveSceneName = def.name;
    // The whole scene is built before its components wake, so an Awake can find objects that were
    // created after its own.
    BeginWakeBatch();
    if (def.build) Guard(def.build);
    EndWakeBatch();
}

// --- Objects ----------------------------------------------------------------------------------

Entity* World::CreateEntity(std::string name, Transform* parent) { return CreateEntity(std::move(name), parent, 1); }

Entity* World::CreateEntity(std::string name, Transform* parent, size_t componentCapacity) {
    NoteStructureChange();
    std::unique_ptr<Entity> owned(new Entity());
    owned->m_World = this;
    owned->m_TypeMatches = &m_ComponentTypes;
    Entity* e = owned.get();
    e->m_Components.reserve(componentCapacity);
    e->m_Name = std::move(name);
    // Taken before the push, this is the entity's own slot. DestroyEntityTree uses it to remove
    // the entity without a search.
    e->m_WorldIndex = m_Entities.size();
    m_Entities.push_back(std::move(owned));
    e->m_Transform = e->AddComponent<Transform>();
    if (parent) {
        // Linked by hand instead of through SetParent: there is no old parent to leave, and a new
        // transform starts out stale. Scene and active state are taken over from the parent.
        e->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(e->m_Transform);
        e->m_Scene = parent->GetEntity().m_Scene;
        e->m_ActiveInHierarchy = parent->GetEntity().m_ActiveInHierarchy;
    } else {
        AddRoot(*e, m_ActiveScene);
    }
    return e;
}

Entity* World::CreateTemplate(std::string name) {
    Entity* e = CreateEntity(std::move(name));
    // CreateEntity has filed it as a root of the active scene. Out of that list and inactive, it
    // is not unloaded with the scene, and components added to it do not wake.
    RemoveRoot(*e);
    e->m_Scene = c_TemplateScene;
    e->m_ActiveInHierarchy = false;
    return e;
}

std::vector<Entity*> World::TemplateRoots() const {
    std::vector<Entity*> out;
    for (const auto& e : m_Entities)
        if (e->m_Scene == c_TemplateScene && !e->m_Transform->m_Parent && !e->m_DestroyPending) out.push_back(e.get());
    return out;
}

void World::SetParentInternal(Transform& child, Transform* parent) {
    Entity& e = child.GetEntity();
    if (child.m_Parent)
        child.DetachFromParent();
    else
        RemoveRoot(e);
    // A former root did not go through DetachFromParent, so its cached world values are marked
    // here. For a child just detached this returns at once.
    child.Invalidate();
    if (parent) {
        child.m_Parent = parent;
        parent->m_Children.push_back(&child);
        SetSceneRecursive(e, parent->GetEntity().m_Scene);
    } else {
        int scene = e.m_Scene;
        // The entity's scene may have been unloaded in the meantime; the active scene then takes
        // it in.
        if (!FindScene(scene) && scene != c_TemplateScene) scene = m_ActiveScene;
        if (scene == c_TemplateScene) {
            e.m_Scene = c_TemplateScene;
        } else {
            AddRoot(e, scene);
            SetSceneRecursive(e, scene);
        }
    }
    // Pending because a tree it has left was destroyed: it goes at the frame's end on its own
    // (unless it joined another pending tree, which takes it along).
    if (e.m_DestroyPending && !(parent && parent->GetEntity().m_DestroyPending) &&
        std::find(m_DestroyQueue.begin(), m_DestroyQueue.end(), static_cast<Object*>(&e)) == m_DestroyQueue.end())
        m_DestroyQueue.push_back(&e);
    for (auto& system : m_Systems) system->OnParentChanged(child);
    // The new parent may be inactive where the old one was active, or the reverse, so the
    // subtree's components may have to sleep or wake.
    OnActiveChanged(e);
}

// A clone's lists are sized from the original's up front: growing them one push at a time was
// a third of the allocations of a balloon cluster's clone.
Entity* World::CloneTree(const Entity& original, Transform* parent, CloneContext& ctx, std::vector<Component*>& created,
                         const Transform* copyRoot) {
    Entity* e = CreateEntity(original.m_Name, parent, original.m_Components.size());
    e->m_Tag = original.m_Tag;
    e->m_Layer = original.m_Layer;
    e->m_Static = original.m_Static;
    e->m_ActiveSelf = original.m_ActiveSelf;
    // Worked out anew instead of copied: a template is inactive itself, yet its copy without a
    // parent lands in the active scene and becomes active if m_ActiveSelf is set. Under an
    // inactive parent the copy stays inactive.
    e->m_ActiveInHierarchy = original.m_ActiveSelf && (parent ? parent->GetEntity().m_ActiveInHierarchy : e->m_Scene != c_TemplateScene);
    Transform& t = *e->m_Transform;
    const Transform& ot = *original.m_Transform;
    t.m_LocalPosition = ot.m_LocalPosition;
    t.m_LocalRotation = ot.m_LocalRotation;
    t.m_LocalScale = ot.m_LocalScale;
    // The locals were written directly, so the version has to be raised by hand.
    t.Changed();
    ctx.Map(&original, e);
    ctx.Map(&ot, &t);
    for (const auto& c : original.m_Components) {
        if (!c || c.get() == &ot || c->IsDestroyPending()) continue;
        std::unique_ptr<Component> copy = c->m_Cloner ? c->m_Cloner(*c) : nullptr;
        // A component without a cloner, or whose cloner returns null, is left out of the copy.
        if (!copy) continue;
        ctx.Map(c.get(), copy.get());
        created.push_back(copy.get());
        e->Attach(std::move(copy), c->m_TypeSlot, c->m_Order, c->m_Hooks, c->m_Cloner);
    }
    // The first call has no copyRoot and takes its own transform. When the copy is placed inside
    // the original's tree, the walk below meets the copy itself; without the skip it would clone
    // its own clones without end.
    if (!copyRoot) copyRoot = &t;
    t.m_Children.reserve(ot.m_Children.size());
    for (const Transform* child : ot.m_Children) {
        if (child == copyRoot || child->GetEntity().IsDestroyPending()) continue;
        CloneTree(child->GetEntity(), &t, ctx, created, copyRoot);
    }
    return e;
}

namespace {
struct TreeSize {
    size_t entities = 0;
    size_t components = 0;
};
TreeSize SizeOf(const Entity& e) {
    // Transforms and null holes count too, so this is an upper estimate for reserving. A root with
    // 3 components and one child with 2 gives 2 entities and 5 components.
    TreeSize size{1, e.Components().size()};
    for (const Transform* child : e.GetTransform().Children()) {
        const TreeSize below = SizeOf(child->GetEntity());
        size.entities += below.entities;
        size.components += below.components;
    }
    return size;
}
}  // namespace

Entity* World::InstantiatePlaced(const Entity& original, Transform* parent, const std::function<void(Transform&)>& place) {
    if (!original.IsAlive()) return nullptr;
    // Holds back Awake until the whole copy exists, its references are remapped, it is placed and
    // OnCloned has run.
    BeginWakeBatch();
    const TreeSize size = SizeOf(original);
    std::vector<Component*> created;
    created.reserve(size.components);
    m_WakeBatch.reserve(m_WakeBatch.size() + size.components);
    Entity* e = nullptr;
    {
        CloneContext ctx;
        // Each entity and component is mapped once; most components hold a Ref or two.
        ctx.Reserve(size.entities + size.components, size.components);
        e = CloneTree(original, parent, ctx, created);
        // Runs after the whole tree is mapped, because a component may refer to an entity that is
        // cloned later than itself.
        ctx.Remap();
    }
    e->m_Name += "(Clone)";
    place(*e->m_Transform);
    // Each call has its own guard, so a throwing OnCloned neither skips the others nor leaves the
    // wake batch open.
    for (Component* c : created) Guard([&] { c->OnCloned(); });
    EndWakeBatch();
    return e;
}

Entity* World::Instantiate(const Entity& original, Transform* parent) {
    // Under a parent the copy keeps the original's local pose; at the root, its world pose.
    const Transform& from = *original.m_Transform;
    return InstantiatePlaced(original, parent, [&](Transform& t) {
        t.m_LocalPosition = parent ? from.m_LocalPosition : from.Position();
        t.m_LocalRotation = parent ? from.m_LocalRotation : from.Rotation();
        // Under a parent CloneTree has already copied the right local scale. Without one, the
        // scales of the original's ancestors have to be folded in.
        if (!parent) t.m_LocalScale = from.LossyScale();
        t.Changed();
    });
}

Entity* World::Instantiate(const Entity& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return InstantiatePlaced(original, parent, [&](Transform& t) {
        // SetPosition takes a world position and converts it into the parent's space; the local
        // scale stays as cloned.
        t.SetPosition(position);
        t.SetRotation(rotation);
    });
}

void World::MarkPending(Entity& e) {
    e.m_DestroyPending = true;
    e.ForgetLookup();
    for (auto& c : e.m_Components)
        if (c) {
            c->m_DestroyPending = true;
            c->m_Runs = false;
        }
}

void World::Destroy(Object* o) {
    // Null and repeated requests end here. So does the Destroy of a child whose ancestor was
    // destroyed before, as it is already pending and goes with that tree.
    if (!o || o->m_DestroyPending || o->m_Destroyed) return;
    NoteStructureChange();
    if (auto* e = dynamic_cast<Entity*>(o)) {
        // The whole subtree is pending from now on.
        std::vector<Entity*> stack{e};
        while (!stack.empty()) {
            Entity* x = stack.back();
            stack.pop_back();
            MarkPending(*x);
            for (Transform* ch : x->m_Transform->m_Children) stack.push_back(&ch->GetEntity());
        }
    } else if (dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the entity instead.");
        return;
    } else {
        o->m_DestroyPending = true;
        // What is neither an entity nor a transform is taken to be a component without a check, so
        // no other kind of Object may be passed in.
        auto* c = static_cast<Component*>(o);
        c->m_Runs = false;
        if (c->m_Entity && c->m_Entity->m_LookupHit == c) c->m_Entity->ForgetLookup();
    }
    for (auto& system : m_Systems) system->OnDestroyRequested(*o);
    m_DestroyQueue.push_back(o);
}

void World::DestroyImmediate(Object* o) {
    Destroy(o);
    // Destroy refuses a transform, which is then not pending and stays. An object that was pending
    // before the call gets past this test and goes now.
    if (!o || !o->m_DestroyPending) return;
    // Only `o` goes now (an entity with its tree, and what their handlers destroy): what was
    // destroyed before it stays pending until the end of the frame, as its Refs were promised.
    auto* root = dynamic_cast<Entity*>(o);
    // True for the object itself and, when it is an entity, for each queued entity in its tree and
    // each queued component on one of them.
    auto goesWith = [&](Object* x) {
        if (x == o) return true;
        if (!root) return false;
        auto* e = dynamic_cast<Entity*>(x);
        if (!e) e = static_cast<Component*>(x)->m_Entity;
        return e && e->GetTransform().IsChildOf(*root->m_Transform);
    };
    std::vector<Object*> later;
    std::erase_if(m_DestroyQueue, [&](Object* x) {
        if (goesWith(x)) return false;
        later.push_back(x);
        return true;
    });
    FlushDestroyed();
    // The others return to the front in their old order. With A, B and o queued, A and B wait in
    // `later`, o is flushed, and the queue is A, B again.
    m_DestroyQueue.insert(m_DestroyQueue.begin(), later.begin(), later.end());
}

void World::FlushDestroyed() {
    if (m_DestroyQueue.empty()) return;
    NoteStructureChange();
    // Phase 1: notify. Handlers may destroy more; those join this flush.
    std::vector<Object*> all;
    std::vector<Entity*> entities;
    std::vector<Component*> components;
    // Walked by index, because handlers may push to the queue and move its storage; the size is
    // read again on each turn for the same reason.
    for (size_t i = 0; i < m_DestroyQueue.size(); ++i) {
        Object* o = m_DestroyQueue[i];
        all.push_back(o);
        if (auto* e = dynamic_cast<Entity*>(o)) {
            std::vector<Entity*> tree;
            std::vector<Entity*> stack{e};
            while (!stack.empty()) {
                Entity* x = stack.back();
                stack.pop_back();
                tree.push_back(x);
                // What joined the tree since the Destroy call (a component added, an entity made
                // or moved under it) goes with it: pending like the rest, so the lists below let
                // go of it before it is deleted.
                MarkPending(*x);
                // Pushed in reverse so that the first child is popped first: the tree is listed
                // parent, first child with its descendants, second child.
                for (auto it = x->m_Transform->m_Children.rbegin(); it != x->m_Transform->m_Children.rend(); ++it)
                    stack.push_back(&(*it)->GetEntity());
            }
            // The whole tree gets OnDisable before any part of it gets OnDestroy, so during the
            // OnDestroy calls every component of the tree is dormant.
            for (Entity* x : tree)
                for (auto& c : x->m_Components)
                    if (c) BecomeDormant(*c);
            for (Entity* x : tree) {
                for (auto& c : x->m_Components)
                    if (c && c->m_Awoken) {
                        // Cleared before the call, so OnDestroy runs once even if the component
                        // turns up again in this flush. A component that never had Awake gets no
                        // OnDestroy.
                        c->m_Awoken = false;
                        Guard([&] { c->OnDestroy(); });
                    }
                for (auto& c : x->m_Components)
                    if (c) m_Scheduler.StopAllOf(c.get());
                for (auto& s : m_Systems) s->OnEntityDeactivated(*x);
            }
            entities.push_back(e);
        } else if (auto* c = static_cast<Component*>(o)) {
            BecomeDormant(*c);
            if (c->m_Awoken) {
                c->m_Awoken = false;
                Guard([&] { c->OnDestroy(); });
            }
            m_Scheduler.StopAllOf(c);
            for (auto& s : m_Systems) s->OnComponentRemoved(*c);
            components.push_back(c);
        }
    }
    m_DestroyQueue.clear();

    // Phase 2: nothing may point at them any more.
    for (int k = 0; k < 3; ++k) {
        // Also drops nulls, so holes left by an earlier loop do no harm to the test of
        // m_DestroyPending.
        auto drop = [](std::vector<Component*>& v) {
            v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c == nullptr || c->m_DestroyPending; }), v.end());
        };
        if (m_UpdateLoops > 0) {
            // An update loop walks these lists (a DestroyImmediate from an update): what goes
            // leaves a hole in its place, closed when the loop is over.
            for (Component*& c : m_Updaters[k])
                if (c && c->m_DestroyPending) {
                    c = nullptr;
                    m_UpdaterHoles[k] = true;
                }
        } else {
            drop(m_Updaters[k]);
        }
        // CallEach does not walk this list, so it can be closed up at once, even during an update
        // loop.
        drop(m_NewUpdaters[k]);
    }
    m_WakeBatch.erase(std::remove_if(m_WakeBatch.begin(), m_WakeBatch.end(), [](Component* c) { return c->m_DestroyPending; }),
                      m_WakeBatch.end());
    std::erase_if(m_Cameras, [](const Camera* c) { return c->IsDestroyPending(); });

    // Phase 3: delete.
    std::vector<Entity*> holed;
    for (Component* c : components) {
        Entity& owner = *c->m_Entity;
        if (owner.m_DestroyPending) continue;  // goes with its entity
        auto& v = owner.m_Components;
        // The stored index finds the slot without a search, and the comparison makes sure that the
        // slot still holds this component.
        if (c->m_IndexInEntity < v.size() && v[c->m_IndexInEntity].get() == c) {
            c->m_Destroyed = true;
            if (owner.m_LookupHit == c) owner.ForgetLookup();
            // Frees the component but keeps its slot as a null, so the indexes of the components
            // behind it stay right.
            v[c->m_IndexInEntity].reset();
            ++owner.m_ComponentHoles;
            holed.push_back(&owner);
        }
    }
    // Every entity that lost a component this frame is looked at, however many holes it had
    // before: a host that loses a few per frame must still reach the threshold.
    std::sort(holed.begin(), holed.end());
    // An entity that lost several components is listed several times; sorting by address brings
    // the duplicates together for unique.
    holed.erase(std::unique(holed.begin(), holed.end()), holed.end());
    for (Entity* e : holed) {
        // Close the holes once they are half the list: each removal then costs O(1) on average.
        auto& v = e->m_Components;
        // With 10 slots, 4 holes stay (8 is below 10), while the fifth closes the list.
        if (e->m_ComponentHoles * 2 < v.size()) continue;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        // Closing the holes moved components forward, so their stored indexes must be written
        // again before the next removal.
        for (size_t i = 0; i < v.size(); ++i) v[i]->m_IndexInEntity = i;
        e->m_ComponentHoles = 0;
    }
    // Only the roots that go in this flush: a DestroyImmediate leaves earlier pending roots in
    // their scene until the frame's end.
    std::vector<Entity*> goingRoots;
    for (Entity* e : entities)
        if (e->m_Transform->m_Parent == nullptr) goingRoots.push_back(e);
    if (!goingRoots.empty()) {
        // Sorted by address because the binary search below needs it.
        std::sort(goingRoots.begin(), goingRoots.end());
        // One pass per scene rather than one search per root: a scene unload removes thousands.
        for (auto& scene : m_Scenes)
            std::erase_if(scene.roots, [&](Entity* r) { return std::binary_search(goingRoots.begin(), goingRoots.end(), r); });
    }
    // An entity below another pending one goes with that one's tree. The tops are picked before
    // any tree goes: a queued entity may lie in a tree queued before it (moved there after its
    // Destroy), and is freed with that tree.
    std::erase_if(entities, [](const Entity* e) {
        const Transform* parent = e->m_Transform->m_Parent;
        return parent && parent->GetEntity().m_DestroyPending;
    });
    for (Entity* e : entities) {
        // A surviving parent must not keep a pointer to this transform in its child list.
        e->m_Transform->DetachFromParent();
        DestroyEntityTree(*e);
    }
}

void World::DestroyEntityTree(Entity& e) {
    // Children first; the entity's owner is m_Entities.
    while (!e.m_Transform->m_Children.empty()) {
        // The child is unlinked in both directions before it goes, so neither side points at a
        // deleted transform.
        Transform* child = e.m_Transform->m_Children.back();
        e.m_Transform->m_Children.pop_back();
        child->m_Parent = nullptr;
        DestroyEntityTree(child->GetEntity());
    }
    e.m_Destroyed = true;
    for (auto& c : e.m_Components)
        if (c) c->m_Destroyed = true;
    size_t i = e.m_WorldIndex;
    if (i < m_Entities.size() && m_Entities[i].get() == &e) {
        // Ownership moves to a local, so the entity is deleted at the end of this block, when
        // m_Entities is in order again.
        std::unique_ptr<Entity> owned = std::move(m_Entities[i]);
        if (i + 1 != m_Entities.size()) {
            // The last entity fills the gap, which avoids shifting: removing slot 1 of 5 moves the
            // entity of slot 4 there. The order of m_Entities is therefore not the order of
            // creation.
            m_Entities[i] = std::move(m_Entities.back());
            m_Entities[i]->m_WorldIndex = i;
        }
        m_Entities.pop_back();
    }
}

// --- Lifecycle -------------------------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    NoteStructureChange();
    // Listed before the active test, so a camera on an inactive entity or a template is in
    // m_Cameras too.
    if (auto* camera = c.m_Entity->As<Camera>(&c)) m_Cameras.push_back(camera);
    if (!c.m_Entity->m_ActiveInHierarchy) return;
    if (m_WakeBatchDepth > 0)
        m_WakeBatch.push_back(&c);
    else
        Wake(c);
}

void World::EndWakeBatch() {
    // Batches nest, for example when a scene's build code instantiates a template; only the
    // outermost end wakes the components.
    if (--m_WakeBatchDepth > 0) return;
    std::vector<Component*> batch;
    // Swapped out first, since an Awake may instantiate something and so fill m_WakeBatch during
    // the walk.
    batch.swap(m_WakeBatch);
    // Lower m_Order wakes first; the stable sort keeps equal ones in the order in which they were
    // added.
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) { return a->m_Order < b->m_Order; });
    // Tested for each component just before its turn, because an Awake earlier in the batch may
    // have destroyed it or deactivated its entity.
    for (Component* c : batch)
        if (!c->m_DestroyPending && c->m_Entity->m_ActiveInHierarchy) Wake(*c);
}

void World::Wake(Component& c) {
    if (c.m_Awoken || c.m_DestroyPending) return;
    // Set before the call, so an Awake that leads back here does not run a second time.
    c.m_Awoken = true;
    Guard([&] { c.Awake(); });
    // Awake runs even on a disabled component, but OnEnable does not. The state is read after
    // Awake, which may have disabled, deactivated or destroyed the component.
    if (c.m_Enabled && c.m_Entity->m_ActiveInHierarchy && !c.m_DestroyPending) BecomeLive(c);
}

void World::BecomeLive(Component& c) {
    if (c.m_Live) return;
    c.m_Live = true;
    // On first enabling Start is still to come, so this stays false until RunStarts; on
    // re-enabling updates resume at once.
    c.m_Runs = c.m_Started && !c.m_DestroyPending;
    Register(c);
    Guard([&] { c.OnEnable(); });
    // OnEnable may have disabled the component again, so m_Live is tested once more. The queued
    // flag keeps an on-off-on switch within a frame from queuing it twice.
    if (c.m_Live && !c.m_Started && !c.m_StartQueued) {
        c.m_StartQueued = true;
        m_StartQueue.emplace_back(&c);
    }
}

void World::BecomeDormant(Component& c) {
    if (!c.m_Live) return;
    // Cleared before OnDisable, so a handler that disables or destroys the component again does
    // not get a second OnDisable.
    c.m_Live = false;
    c.m_Runs = false;
    Guard([&] { c.OnDisable(); });
}

void World::Register(Component& c) {
    // A component is registered once and stays in the lists while dormant, where the loop skips
    // it. Enabling it again must not add it a second time.
    if (c.m_Registered) return;
    c.m_Registered = true;
    for (int k = 0; k < 3; ++k) {
        // Bits 0, 1 and 2 of m_Hooks stand for Update, LateUpdate and FixedUpdate: a value of 5
        // puts the component into lists 0 and 2.
        if (c.m_Hooks & (1u << k)) m_NewUpdaters[k].push_back(&c);
    }
}

void World::OnEnabledChanged(Component& c) {
    NoteStructureChange();
    // On an inactive entity only the flag changes; it takes effect when the entity becomes active.
    if (!c.m_Entity->m_ActiveInHierarchy || c.m_DestroyPending) return;
    if (c.m_Enabled) {
        if (!c.m_Awoken)
            Wake(c);
        else
            BecomeLive(c);
    } else {
        BecomeDormant(c);
    }
}

void World::RefreshActive(Entity& e, bool parentActive, std::vector<Component*>& woken, std::vector<Component*>& slept) {
    bool now = parentActive && e.m_ActiveSelf;
    if (now != e.m_ActiveInHierarchy) {
        e.m_ActiveInHierarchy = now;
        // Components are only collected here. Handlers called during the walk could change the
        // child lists it is going through.
        for (auto& c : e.m_Components)
            if (c) (now ? woken : slept).push_back(c.get());
    }
    for (Transform* child : e.m_Transform->m_Children) RefreshActive(child->GetEntity(), now, woken, slept);
}

void World::OnActiveChanged(Entity& e) {
    NoteStructureChange();
    Transform* parent = e.m_Transform->m_Parent;
    bool parentActive = parent ? parent->GetEntity().m_ActiveInHierarchy : e.m_Scene != c_TemplateScene;
    std::vector<Component*> woken, slept;
    RefreshActive(e, parentActive, woken, slept);
    for (Component* c : slept) {
        BecomeDormant(*c);
        // Deactivation ends the routines hosted on the entity.
        m_Scheduler.StopAllOf(c);
    }
    if (!slept.empty()) {
        std::vector<Entity*> seen;
        // RefreshActive adds the components of an entity one after another, so comparing with the
        // last entry is enough to name each entity once.
        for (Component* c : slept)
            if (seen.empty() || seen.back() != c->m_Entity) seen.push_back(c->m_Entity);
        for (Entity* x : seen)
            for (auto& s : m_Systems) s->OnEntityDeactivated(*x);
    }
    if (m_WakeBatchDepth > 0) {
        for (Component* c : woken) m_WakeBatch.push_back(c);
        return;
    }
    for (Component* c : woken) {
        // Handlers called before this one may have destroyed the component or switched its entity
        // off again.
        if (c->m_DestroyPending || !c->m_Entity->m_ActiveInHierarchy) continue;
        if (!c->m_Awoken)
            Wake(*c);
        else if (c->m_Enabled)
            BecomeLive(*c);
    }
}

void World::RunStarts() {
    if (m_StartQueue.empty()) return;
    std::vector<Ref<Component>> queue;
    // Components that go live during a Start enter the emptied m_StartQueue and wait for the next
    // call, so this loop ends.
    queue.swap(m_StartQueue);
    std::stable_sort(queue.begin(), queue.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        // The object behind a Ref may be gone by now; such an entry sorts as order 0 and is
        // skipped below.
        int oa = a ? a->m_Order : 0, ob = b ? b->m_Order : 0;
        return oa < ob;
    });
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared before the tests, so a component that was disabled before its Start can be
        // queued again when it is next enabled.
        c->m_StartQueued = false;
        if (!c->m_Live || c->m_Started || c->m_DestroyPending) continue;
        c->m_Started = true;
        c->m_Runs = c->m_Live;
        Guard([&] { c->Start(); });
    }
}

size_t World::RunningUpdaterCount() const {
    size_t n = 0;
    for (int slot = 0; slot < 3; ++slot) {
        for (const Component* c : m_Updaters[slot]) n += c && c->IsRunning() ? 1 : 0;
        for (const Component* c : m_NewUpdaters[slot]) n += c->IsRunning() ? 1 : 0;
    }
    return n;
}

void World::RunUpdates(int slot) {
    auto& fresh = m_NewUpdaters[slot];
    auto& list = m_Updaters[slot];
    // The main list is sorted already, so only the new ones are sorted and then merged in. At
    // equal order the merge keeps older components before newer ones.
    if (!fresh.empty()) {
        std::stable_sort(fresh.begin(), fresh.end(), [](const Component* a, const Component* b) { return a->m_Order < b->m_Order; });
        std::vector<Component*> merged;
        merged.reserve(list.size() + fresh.size());
        std::merge(list.begin(), list.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
                   [](const Component* a, const Component* b) { return a->m_Order < b->m_Order; });
        list.swap(merged);
        fresh.clear();
    }
    ++m_UpdateLoops;
    switch (slot) {
        case 0: CallEach(list, [](Component* c) { c->Update(); }); break;
        case 1: CallEach(list, [](Component* c) { c->LateUpdate(); }); break;
        default: CallEach(list, [](Component* c) { c->FixedUpdate(); }); break;
    }
    // Only the outermost loop closes the holes, since a loop further out may still be walking one
    // of the lists.
    if (--m_UpdateLoops > 0) return;
    for (int k = 0; k < 3; ++k)
        if (m_UpdaterHoles[k]) {
            std::erase(m_Updaters[k], nullptr);
            m_UpdaterHoles[k] = false;
        }
}

// --- Frames -------------------------------------------------------------------------------------

void World::Step(float realDeltaTime) {
    Scope scope(*this);
    // A negative, infinite or NaN time counts as 0: the clock stands still, but the frame runs in
    // full.
    if (!std::isfinite(realDeltaTime) || realDeltaTime < 0) realDeltaTime = 0;
    // A long stall is cut off: with the default limit of a third of a second, a frame of 0.5
    // seconds moves both clocks by about 0.333 at scale 1.
    float dt = std::min(realDeltaTime, m_Time.maximumDeltaTime);
    m_Time.unscaledDeltaTime = dt;
    m_Time.unscaledTime += dt;
    m_Time.deltaTime = dt * m_Time.timeScale;
    m_Time.time += m_Time.deltaTime;
    ++m_Time.frameCount;

    // 2. Platform callbacks from other threads, then input.
    if (m_AnyPosted.load(std::memory_order_acquire)) {
        std::vector<std::function<void()>> posted;
        {
            // The lock covers only the swap. The callbacks run without it, so they may call Post
            // themselves; what they post runs in the next frame.
            std::lock_guard<std::mutex> lock(m_PostMutex);
            posted.swap(m_Posted);
            m_AnyPosted.store(false, std::memory_order_relaxed);
        }
        for (auto& fn : posted) Guard(fn);
    }
    // Walked by index with the size read on each turn, which still works if a callback adds a
    // system.
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->PreUpdate();

    // 3. Start.
    RunStarts();

    // 4. Fixed steps.
    const double fixed = m_Time.fixedDeltaTime;
    int steps = 0;
    // Limits the catch-up work of a frame. With the defaults, 0.3333 / 0.02 is 16.67, which rounds
    // up to 17 steps.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(m_Time.maximumDeltaTime / m_Time.fixedDeltaTime)));
    // The small tolerance keeps rounding in the summed times from putting off a step that is just
    // due.
    while (m_Time.fixedTime + fixed <= m_Time.time + 1e-9 && steps < maxSteps) {
        m_Time.fixedTime += fixed;
        ++steps;
        m_Time.inFixedStep = true;
        RunUpdates(2);
        for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->FixedStep(m_Time.fixedDeltaTime);
        m_Time.inFixedStep = false;
    }
    // At the limit the backlog is dropped except for one step, so slow frames do not pile up work.
    // With time 10, a step of 0.02 and fixedTime 9.0, fixedTime becomes 9.98.
    if (steps == maxSteps) m_Time.fixedTime = std::max(m_Time.fixedTime, m_Time.time - fixed);

    // 5. Update, then routines.
    RunUpdates(0);
    m_Scheduler.Resume();

    // 6. LateUpdate, then tweens.
    RunUpdates(1);
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->LateStep();

    // 7. Render.
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->Render();

    // 8. End of frame.
    FlushDestroyed();
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->EndOfFrame();
    if (m_PendingSceneLoad >= 0) {
        int index = m_PendingSceneLoad;
        // Cleared before loading, so a LoadScene call made by the new scene's build code or an
        // Awake stays noted for the next frame.
        m_PendingSceneLoad = -1;
        DoSceneLoad(index);
        // Removes what the new scene's own code destroyed while it was being built, before the
        // next frame starts.
        FlushDestroyed();
    }
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // Written this way round so that NaN is refused as well; a step of 0 would never reach the
    // end.
    if (!(dt > 0)) return;
    // The tolerance avoids an extra frame from rounding: 1 second in steps of 0.25 takes 4 frames.
    // Unscaled time is used, so this ends even at time scale 0.
    double end = m_Time.unscaledTime + seconds - 1e-9;
    while (m_Time.unscaledTime < end) Step(dt);
}

std::vector<Ref<Component>> World::AwakeComponents() const {
    // Collected as Refs, because a pause or quit handler may destroy components that come later;
    // callers test each Ref before using it.
    std::vector<Ref<Component>> out;
    for (auto& e : m_Entities)
        if (e->m_Scene != c_TemplateScene)
            for (auto& c : e->m_Components)
                if (c && c->m_Awoken && !c->m_DestroyPending) out.emplace_back(c.get());
    return out;
}

void World::SetApplicationPaused(bool paused) {
    Scope scope(*this);
    for (auto& r : AwakeComponents())
        if (r) Guard([&] { r->OnApplicationPause(paused); });
}

void World::Quit() {
    if (m_QuitRequested) return;
    Scope scope(*this);
    // Set before the handlers run, so a handler that calls Quit again does not start a second
    // round.
    m_QuitRequested = true;
    for (auto& r : AwakeComponents())
        if (r) Guard([&] { r->OnApplicationQuit(); });
}

void World::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_PostMutex);
    m_Posted.push_back(std::move(fn));
    // The release pairs with the acquire load in Step, which can thus skip the lock in frames
    // where nothing was posted.
    m_AnyPosted.store(true, std::memory_order_release);
}

}  // namespace Korvan::Engine
