// Instantiate under a random sequence of copies (at the root, under a parent inside or outside the
// original, at a pose; of whole trees, of subtrees and of copies), rewiring, activation, moves,
// destruction of components and trees (at the frame's end and at once) and frames. The test keeps every object
// under an id and every Ref field of every component as the id it should reach. A copy must have
// its original's shape (names, children and components in order, types, active flags, local
// positions; pending parts left out), no event handlers, and sit where it was put. After each step
// every live component, originals included, must hold the fields the test expects: a copy's Refs
// into the copied tree reach the copies, the others (into other trees, to ancestors outside a
// copied subtree, to objects pending destruction, which are not copied) stay, and a Ref to a
// destroyed object is null, never an object that took its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;

namespace clone_model {
namespace {

struct Other;

// Refs of every kind the engine remaps, a list of them, plain fields and an event.
struct Holder : Behaviour {
    int number = 0;
    std::string label;
    Ref<Entity> entity;
    Ref<Transform> transform;
    Ref<Holder> holder;
    Ref<Other> other;
    Ref<Component> any;
    std::vector<Ref<Entity>> list;
    Event<> Changed;
    Holder* heldInOnCloned = nullptr;  // what `holder` reached when OnCloned ran
    void OnCloned() override { heldInOnCloned = holder.Get(); }
};
// Copies its Refs by hand: through assignments, a temporary, and a list grown one at a time (its
// Refs move as it grows), as a component with its own copy constructor may.
struct Other : Behaviour {
    Other() = default;
    Other(const Other& o) : Behaviour(o), weight(o.weight) {
        back = o.back;
        Ref<Other> passing = o.self;
        self = passing;
        for (const auto& r : o.trail) trail.push_back(r);
    }
    float weight = 0;
    Ref<Holder> back;
    Ref<Other> self;
    std::vector<Ref<Holder>> trail;
};

enum Kind { KEntity, KTransform, KHolder, KOther };
constexpr const char* c_KindNames[] = {"Entity", "Transform", "Holder", "Other"};
constexpr int c_Null = -1;

// What the test knows of one object. `refs` lists a component's Ref fields as ids, in the order
// RefsOf gives them.
struct Known {
    Kind kind = KEntity;
    Object* object = nullptr;
    RefBase handle;  // tells whether the engine has destroyed it
    bool pending = false;
    int number = 0;
    std::string label;
    float weight = 0;
    std::vector<int> refs;
};

std::vector<RefBase*> RefsOf(Component& c) {
    if (auto* h = dynamic_cast<Holder*>(&c)) {
        std::vector<RefBase*> out{&h->entity, &h->transform, &h->holder, &h->other, &h->any};
        for (auto& r : h->list) out.push_back(&r);
        return out;
    }
    auto& o = dynamic_cast<Other&>(c);
    std::vector<RefBase*> out{&o.back, &o.self};
    for (auto& r : o.trail) out.push_back(&r);
    return out;
}
std::string FieldName(Kind kind, size_t i) {
    static const char* holder[] = {"entity", "transform", "holder", "other", "any"};
    if (kind == KOther) return i == 0 ? "back" : i == 1 ? "self" : "trail[" + std::to_string(i - 2) + "]";
    return i < 5 ? holder[i] : "list[" + std::to_string(i - 5) + "]";
}

class Model {
public:
    Model(World& world, uint32_t seed) : m_World(world), m_Rng(seed), m_Seed(seed) {}

    int Step() const { return m_Step; }
    bool Failed() const { return !m_Failure.empty(); }
    const std::string& Failure() const { return m_Failure; }

    void Build() {
        const int roots = Pick(2, 4);
        for (int r = 0; r < roots; ++r) {
            Entity* root = r == 0 ? m_World.CreateTemplate(NextName()) : m_World.CreateEntity(NextName());
            AddEntity(*root);
            Grow(*root, 0);
        }
        for (int i = 0; i < 20; ++i) Rewire();
    }

    void RandomStep() {
        ++m_Step;
        const int op = Pick(0, 99);
        if (op < 40)
            Copy();
        else if (op < 60)
            Rewire();
        else if (op < 70)
            DestroySome(false);
        else if (op < 73)
            DestroySome(true);
        else if (op < 76)
            ToggleActive();
        else if (op < 84)
            Move();
        else
            Frame();
        if (!Failed()) CheckAll();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }
    std::string NextName() { return "e" + std::to_string(m_NextName++); }

    void Fail(const std::string& what) {
        if (Failed()) return;
        std::ostringstream s;
        s << "seed " << m_Seed << ", step " << m_Step << " (" << m_Op << "): " << what;
        m_Failure = s.str();
    }
    std::string Describe(int id) const {
        if (id == c_Null) return "null";
        const Known& k = m_Known.at(static_cast<size_t>(id));
        if (!k.object) return c_KindNames[k.kind] + std::string(" #") + std::to_string(id) + " (destroyed)";
        std::string owner;
        if (k.kind == KEntity)
            owner = static_cast<Entity*>(k.object)->Name();
        else
            owner = static_cast<Component*>(k.object)->Name();
        return c_KindNames[k.kind] + std::string(" #") + std::to_string(id) + " on '" + owner + "'" +
               (k.pending ? " (pending)" : "");
    }

    int Register(Kind kind, Object& o) {
        const int id = static_cast<int>(m_Known.size());
        Known k;
        k.kind = kind;
        k.object = &o;
        k.handle.Reset(&o);
        m_Known.push_back(std::move(k));
        m_Ids[&o] = id;
        return id;
    }
    int IdOf(const Object* o) const {
        if (!o) return c_Null;
        auto it = m_Ids.find(o);
        return it == m_Ids.end() ? -2 : it->second;
    }
    void AddEntity(Entity& e) {
        Register(KEntity, e);
        Register(KTransform, e.GetTransform());
        const int components = Pick(0, 3);
        for (int i = 0; i < components; ++i) {
            if (Chance(60)) {
                auto* h = e.AddComponent<Holder>();
                Known& k = m_Known[static_cast<size_t>(Register(KHolder, *h))];
                h->number = k.number = Pick(-1000, 1000);
                h->label = k.label = "l" + std::to_string(Pick(0, 99));
                h->list.resize(static_cast<size_t>(Pick(0, 3)));
                k.refs.assign(5 + h->list.size(), c_Null);
                h->Changed.Add(Callback<>::FromFunction([] {}));
            } else {
                auto* o = e.AddComponent<Other>();
                Known& k = m_Known[static_cast<size_t>(Register(KOther, *o))];
                o->weight = k.weight = static_cast<float>(Pick(0, 1000)) / 8.0f;
                o->trail.resize(static_cast<size_t>(Pick(0, 4)));
                k.refs.assign(2 + o->trail.size(), c_Null);
            }
        }
        if (Chance(10)) e.SetActive(false);
    }
    void Grow(Entity& parent, int depth) {
        if (depth >= 3) return;
        const int children = Pick(0, depth == 0 ? 3 : 2);
        for (int i = 0; i < children; ++i) {
            Entity* e = m_World.CreateEntity(NextName(), &parent.GetTransform());
            e->GetTransform().SetLocalPosition({static_cast<float>(Pick(-5, 5)), static_cast<float>(Pick(-5, 5)), 0});
            AddEntity(*e);
            Grow(*e, depth + 1);
        }
    }

    // Ids of the objects of these kinds that the engine still holds, pending ones included.
    std::vector<int> Alive(std::initializer_list<Kind> kinds) const {
        std::vector<int> out;
        for (size_t id = 0; id < m_Known.size(); ++id) {
            const Known& k = m_Known[id];
            if (k.object && std::find(kinds.begin(), kinds.end(), k.kind) != kinds.end()) out.push_back(static_cast<int>(id));
        }
        return out;
    }
    Entity& EntityOf(int id) const {
        const Known& k = m_Known[static_cast<size_t>(id)];
        return k.kind == KEntity ? *static_cast<Entity*>(k.object) : static_cast<Component*>(k.object)->GetEntity();
    }
    // Every id in the tree of `e` (entities, transforms and components), pending ones included.
    void TreeIds(const Entity& e, std::vector<int>& out) const {
        out.push_back(IdOf(&e));
        for (const auto& c : e.Components())
            if (c) out.push_back(IdOf(c.get()));
        for (const Transform* child : e.GetTransform().Children()) TreeIds(child->GetEntity(), out);
    }
    Entity& RootOf(Entity& e) const {
        Transform* t = &e.GetTransform();
        while (t->Parent()) t = t->Parent();
        return t->GetEntity();
    }

    // A target of one of `kinds`: mostly from the holder's own tree, else from anywhere (pending
    // objects included), sometimes itself, null, or an object already destroyed.
    void Target(int self, std::initializer_list<Kind> kinds, RefBase& ref, int& expected) {
        const int how = Pick(0, 99);
        if (how < 10) {
            ref.Reset();
            expected = c_Null;
            return;
        }
        if (how < 18 && !m_Dead.empty()) {
            ref = m_Dead[static_cast<size_t>(Pick(0, static_cast<int>(m_Dead.size()) - 1))];
            expected = c_Null;
            return;
        }
        std::vector<int> pool;
        if (how < 70) {
            std::vector<int> tree;
            TreeIds(RootOf(EntityOf(self)), tree);
            for (int id : tree)
                if (std::find(kinds.begin(), kinds.end(), m_Known[static_cast<size_t>(id)].kind) != kinds.end())
                    pool.push_back(id);
        } else {
            pool = Alive(kinds);
        }
        if (pool.empty()) {
            ref.Reset();
            expected = c_Null;
            return;
        }
        expected = pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))];
        ref.Reset(m_Known[static_cast<size_t>(expected)].object);
    }

    void Rewire() {
        m_Op = "rewire";
        const std::vector<int> components = Alive({KHolder, KOther});
        if (components.empty()) return;
        const int id = components[static_cast<size_t>(Pick(0, static_cast<int>(components.size()) - 1))];
        Known& k = m_Known[static_cast<size_t>(id)];
        if (auto* h = dynamic_cast<Holder*>(k.object)) {
            Target(id, {KEntity}, h->entity, k.refs[0]);
            Target(id, {KTransform}, h->transform, k.refs[1]);
            Target(id, {KHolder}, h->holder, k.refs[2]);
            Target(id, {KOther}, h->other, k.refs[3]);
            Target(id, {KTransform, KHolder, KOther}, h->any, k.refs[4]);
            for (size_t i = 0; i < h->list.size(); ++i) Target(id, {KEntity}, h->list[i], k.refs[5 + i]);
        } else {
            auto* o = static_cast<Other*>(k.object);
            Target(id, {KHolder}, o->back, k.refs[0]);
            if (Chance(50)) {
                o->self = o;
                k.refs[1] = id;
            } else {
                Target(id, {KOther}, o->self, k.refs[1]);
            }
            for (size_t i = 0; i < o->trail.size(); ++i) Target(id, {KHolder}, o->trail[i], k.refs[2 + i]);
        }
    }

    // A live entity not pending destruction, or null.
    Entity* SomeEntity(const std::vector<int>& from) {
        std::vector<int> pool;
        for (int id : from) {
            const Known& k = m_Known[static_cast<size_t>(id)];
            if (k.kind == KEntity && k.object && !k.pending) pool.push_back(id);
        }
        if (pool.empty()) return nullptr;
        return &EntityOf(pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))]);
    }

    // The shape of a tree as a copy of it must have it: pending entities and components left out.
    struct Shape {
        int id;
        std::string name;
        bool active;
        Vector3 localPosition;
        std::vector<int> components;
        std::vector<Shape> children;
    };
    Shape ShapeOf(const Entity& e) const {
        Shape s{IdOf(&e), e.Name(), e.ActiveSelf(), e.GetTransform().LocalPosition(), {}, {}};
        for (const auto& c : e.Components())
            if (c && c.get() != &e.GetTransform() && !m_Known[static_cast<size_t>(IdOf(c.get()))].pending)
                s.components.push_back(IdOf(c.get()));
        for (const Transform* child : e.GetTransform().Children())
            if (!m_Known[static_cast<size_t>(IdOf(&child->GetEntity()))].pending) s.children.push_back(ShapeOf(child->GetEntity()));
        return s;
    }
    // Walks the copy beside the original's shape, registers the copy's objects and maps the ids.
    void Match(const Shape& s, Entity& copy, bool top, std::unordered_map<int, int>& map) {
        const std::string where = "copy of " + Describe(s.id);
        const std::string name = top ? s.name + "(Clone)" : s.name;
        if (copy.Name() != name) return Fail(where + ": named '" + copy.Name() + "', expected '" + name + "'");
        if (copy.ActiveSelf() != s.active) return Fail(where + ": active flag not copied");
        if (!top && copy.GetTransform().LocalPosition() != s.localPosition) return Fail(where + ": local position not copied");
        map[s.id] = Register(KEntity, copy);
        map[s.id + 1] = Register(KTransform, copy.GetTransform());  // a transform's id follows its entity's
        std::vector<Component*> components;
        for (const auto& c : copy.Components())
            if (c && c.get() != &copy.GetTransform()) components.push_back(c.get());
        if (components.size() != s.components.size())
            return Fail(where + ": " + std::to_string(components.size()) + " components, expected " + std::to_string(s.components.size()));
        for (size_t i = 0; i < components.size(); ++i) {
            const Kind kind = m_Known[static_cast<size_t>(s.components[i])].kind;
            const bool right = kind == KHolder ? dynamic_cast<Holder*>(components[i]) != nullptr : dynamic_cast<Other*>(components[i]) != nullptr;
            if (!right) return Fail(where + ": component " + std::to_string(i) + " is not a " + c_KindNames[kind]);
            if (auto* h = dynamic_cast<Holder*>(components[i])) {
                if (h->Changed.HasSubscribers()) return Fail(where + ": an event's handlers were copied");
                if (h->heldInOnCloned != h->holder.Get()) return Fail(where + ": OnCloned ran before its Refs were remapped");
            }
            map[s.components[i]] = Register(kind, *components[i]);
        }
        if (static_cast<size_t>(copy.GetTransform().ChildCount()) != s.children.size())
            return Fail(where + ": " + std::to_string(copy.GetTransform().ChildCount()) + " children, expected " +
                        std::to_string(s.children.size()));
        for (size_t i = 0; i < s.children.size(); ++i) {
            Match(s.children[i], copy.GetTransform().GetChild(static_cast<int>(i))->GetEntity(), false, map);
            if (Failed()) return;
        }
    }

    void Copy() {
        m_Op = "copy";
        Entity* original = SomeEntity(Alive({KEntity}));
        if (!original) return;
        std::vector<int> inside;
        TreeIds(*original, inside);
        Transform* parent = nullptr;
        const int where = Pick(0, 99);
        if (where < 25) {
            if (Entity* p = SomeEntity(inside)) parent = &p->GetTransform();
            m_Op = "copy under a parent inside the original";
        } else if (where < 55) {
            if (Entity* p = SomeEntity(Alive({KEntity}))) parent = &p->GetTransform();
            m_Op = "copy under a parent";
        } else {
            m_Op = "copy at the root";
        }
        const bool posed = Chance(40);
        const Vector3 position{static_cast<float>(Pick(-9, 9)), static_cast<float>(Pick(-9, 9)), 1};
        const Quaternion rotation = Quaternion::Euler(0, static_cast<float>(Pick(0, 3) * 90), 0);
        const Vector3 originalPosition = original->GetTransform().Position();
        const Vector3 originalLocal = original->GetTransform().LocalPosition();
        m_Op += " of " + Describe(IdOf(original)) + (posed ? " at a pose" : "");

        const Shape shape = ShapeOf(*original);
        Entity* copy = posed ? m_World.Instantiate(*original, position, rotation, parent) : m_World.Instantiate(*original, parent);
        if (!copy) return Fail("no copy");
        if (copy->GetTransform().Parent() != parent) return Fail("the copy is not under the parent asked for");
        const Vector3 at = posed ? position : parent ? parent->TransformPoint(originalLocal) : originalPosition;
        const Vector3 got = copy->GetTransform().Position();
        if (std::abs(got.x - at.x) + std::abs(got.y - at.y) + std::abs(got.z - at.z) > 1e-3f) return Fail("the copy is not where it was put");

        std::unordered_map<int, int> map;
        Match(shape, *copy, true, map);
        if (Failed()) return;
        // Copied fields: a Ref into the copied tree reaches the copy, any other stays.
        for (auto [from, to] : map) {
            const Known& o = m_Known[static_cast<size_t>(from)];
            Known& c = m_Known[static_cast<size_t>(to)];
            c.number = o.number;
            c.label = o.label;
            c.weight = o.weight;
            c.refs = o.refs;
            for (int& r : c.refs)
                if (auto it = map.find(r); it != map.end()) r = it->second;
        }
    }

    // Destroy leaves the object pending until the frame's end; DestroyImmediate takes it (an
    // entity with its tree, pending parts included) now.
    void DestroySome(bool now) {
        m_Op = now ? "destroy now" : "destroy";
        std::vector<int> ids;
        if (Chance(50)) {
            Entity* e = SomeEntity(Alive({KEntity}));
            if (!e) return;
            m_Op += " " + Describe(IdOf(e));
            TreeIds(*e, ids);
            if (now) {
                m_World.DestroyImmediate(e);
                return Forget(ids);
            }
            for (int id : ids) m_Known[static_cast<size_t>(id)].pending = true;
            m_World.Destroy(e);
        } else {
            std::vector<int> pool;
            for (int id : Alive({KHolder, KOther}))
                if (!m_Known[static_cast<size_t>(id)].pending) pool.push_back(id);
            if (pool.empty()) return;
            const int id = pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))];
            m_Op += " " + Describe(id);
            auto* c = static_cast<Component*>(m_Known[static_cast<size_t>(id)].object);
            if (now) {
                m_World.DestroyImmediate(c);
                return Forget({id});
            }
            m_Known[static_cast<size_t>(id)].pending = true;
            m_World.Destroy(c);
        }
    }
    // The engine has destroyed these: their handles must be null, and the test lets go of them.
    void Forget(const std::vector<int>& ids) {
        for (int id : ids) {
            Known& k = m_Known[static_cast<size_t>(id)];
            if (k.handle.GetObject()) return Fail(Describe(id) + " still exists");
            m_Dead.push_back(k.handle);
            m_Ids.erase(k.object);
            k.object = nullptr;
        }
    }

    // Re-parents an entity (pending ones too: they still go at the frame's end) under one not
    // pending, or to the root, or moves it among its siblings.
    void Move() {
        m_Op = "move";
        const std::vector<int> all = Alive({KEntity});
        if (all.empty()) return;
        Entity& e = EntityOf(all[static_cast<size_t>(Pick(0, static_cast<int>(all.size()) - 1))]);
        if (Chance(30)) {
            const int index = Pick(0, 3);
            m_Op = "move " + Describe(IdOf(&e)) + " to sibling index " + std::to_string(index);
            return e.GetTransform().SetSiblingIndex(index);
        }
        std::vector<int> below;
        TreeIds(e, below);
        std::vector<int> pool;
        for (int id : all)
            if (std::find(below.begin(), below.end(), id) == below.end()) pool.push_back(id);
        Entity* p = Chance(20) ? nullptr : SomeEntity(pool);
        m_Op = "move " + Describe(IdOf(&e)) + " under " + (p ? Describe(IdOf(p)) : std::string("the root"));
        e.GetTransform().SetParent(p ? &p->GetTransform() : nullptr, Chance(50));
    }

    void ToggleActive() {
        m_Op = "toggle active";
        if (Entity* e = SomeEntity(Alive({KEntity}))) e->SetActive(!e->ActiveSelf());
    }

    void Frame() {
        m_Op = "frame";
        m_World.Step(1.0f / 60.0f);
        for (size_t id = 0; id < m_Known.size(); ++id) {
            Known& k = m_Known[id];
            if (!k.object) continue;
            const bool gone = k.handle.GetObject() == nullptr;
            if (gone != k.pending) return Fail(Describe(static_cast<int>(id)) + (gone ? " was destroyed" : " outlived its frame"));
            if (gone) Forget({static_cast<int>(id)});
        }
    }

    // Every live component holds the fields the test expects; a Ref to an object the engine has
    // destroyed is null.
    void CheckAll() {
        for (size_t id = 0; id < m_Known.size(); ++id) {
            const Known& k = m_Known[id];
            if (!k.object) continue;
            if (k.object->IsDestroyPending() != k.pending) return Fail(Describe(static_cast<int>(id)) + ": pending flag differs");
            if (k.kind != KHolder && k.kind != KOther) continue;
            auto& c = *static_cast<Component*>(k.object);
            if (auto* h = dynamic_cast<Holder*>(&c); h && (h->number != k.number || h->label != k.label))
                return Fail(Describe(static_cast<int>(id)) + ": plain fields differ");
            if (auto* o = dynamic_cast<Other*>(&c); o && o->weight != k.weight) return Fail(Describe(static_cast<int>(id)) + ": weight differs");
            const std::vector<RefBase*> refs = RefsOf(c);
            if (refs.size() != k.refs.size()) return Fail(Describe(static_cast<int>(id)) + ": list has another length");
            for (size_t i = 0; i < refs.size(); ++i) {
                int expected = k.refs[i];
                if (expected != c_Null && !m_Known[static_cast<size_t>(expected)].object) expected = c_Null;
                const Object* got = refs[i]->GetObject();
                const int gotId = IdOf(got);
                if (gotId != expected)
                    return Fail(Describe(static_cast<int>(id)) + "." + FieldName(k.kind, i) + " reaches " +
                                (gotId == -2 ? std::string("an object the test does not know") : Describe(gotId)) + ", expected " +
                                Describe(expected));
            }
        }
    }

    World& m_World;
    std::mt19937 m_Rng;
    uint32_t m_Seed;
    int m_Step = 0;
    int m_NextName = 0;
    std::string m_Op = "build";
    std::string m_Failure;
    std::vector<Known> m_Known;  // by id
    std::unordered_map<const Object*, int> m_Ids;
    std::vector<RefBase> m_Dead;  // Refs to destroyed objects
};

}  // namespace

using CloneModelTest = Korvan::Testing::TestWorld;

TEST_F(CloneModelTest, CopiesKeepEveryRefWhereTheTreeTakesIt) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // A world of its own per seed, so that ids and names start afresh.
        auto world = std::make_unique<Korvan::Engine::World>();
        Korvan::Engine::World::Scope scope(*world);
        Model model(*world, seed);
        model.Build();
        while (!model.Failed() && model.Step() < 250) model.RandomStep();
        ASSERT_FALSE(model.Failed()) << model.Failure();
    }
}

}  // namespace clone_model
