// Component look-ups and frame updates under a random sequence of additions, destruction (at the
// frame's end and at once), activation, enabling, re-parenting, copies and frames, with look-ups at
// random entities in between: whatever the look-up caches and the updater lists hold, every answer
// must be what a plain walk of the public structure gives, and the updates a frame runs must be
// those of the components the test believes running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;

// Named, so that a unity build that joins this file with the other look-up tests keeps the types apart.
namespace lookup_model {
namespace {

// The calls a frame made, in order: kept by the world, so each case's world has its own.
struct UpdateLog {
    std::vector<std::pair<const Component*, char>> calls;  // 'U' Update, 'L' LateUpdate
};

// A base, two derived (one earlier, one later, the later one with a LateUpdate too) and one
// unrelated type with a LateUpdate only.
struct Base : Behaviour {
    static constexpr int c_ExecutionOrder = 0;
    void Update() override { GetWorld().Context<UpdateLog>().calls.emplace_back(this, 'U'); }
};
struct EarlyDerived : Base {
    static constexpr int c_ExecutionOrder = -5;
};
struct LateDerived : Base {
    static constexpr int c_ExecutionOrder = 7;
    void LateUpdate() override { GetWorld().Context<UpdateLog>().calls.emplace_back(this, 'L'); }
};
struct Unrelated : Behaviour {
    static constexpr int c_ExecutionOrder = -3;
    void LateUpdate() override { GetWorld().Context<UpdateLog>().calls.emplace_back(this, 'L'); }
};

enum Kind { KBase, KEarly, KLate, KUnrelated, c_Kinds };
constexpr const char* c_KindNames[] = {"Base", "EarlyDerived", "LateDerived", "Unrelated"};
constexpr int c_OrderOf[] = {Base::c_ExecutionOrder, EarlyDerived::c_ExecutionOrder, LateDerived::c_ExecutionOrder,
                             Unrelated::c_ExecutionOrder};
constexpr bool c_HasUpdate[] = {true, true, true, false};
constexpr bool c_HasLateUpdate[] = {false, false, true, true};

// The asked types: each test type, their common bases, and the transform.
template <class F>
void WithAskedType(int which, F&& f) {
    switch (which) {
        case 0: f.template operator()<Base>(); break;
        case 1: f.template operator()<EarlyDerived>(); break;
        case 2: f.template operator()<LateDerived>(); break;
        case 3: f.template operator()<Unrelated>(); break;
        case 4: f.template operator()<Behaviour>(); break;
        case 5: f.template operator()<Component>(); break;
        default: f.template operator()<Transform>(); break;
    }
}
constexpr int c_AskedTypes = 7;
constexpr const char* c_AskedNames[] = {"Base", "EarlyDerived", "LateDerived", "Unrelated", "Behaviour", "Component", "Transform"};

// --- The reference answers: plain walks of the public structure ----------------------------
// A look-up skips components pending destruction and holes; the first match is the first in
// order of attachment; the walks below an entity go depth first, the entity before its
// children, children in order, and skip entities inactive in the hierarchy (with their
// subtrees) unless asked to include them; the scene searches walk every root in order.
template <class T>
std::vector<T*> AllOn(const Entity& e) {
    std::vector<T*> out;
    for (const auto& c : e.Components())
        if (c && !c->IsDestroyPending())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}
template <class T>
T* FirstOn(const Entity& e) {
    std::vector<T*> all = AllOn<T>(e);
    return all.empty() ? nullptr : all.front();
}
template <class T>
void AllBelow(const Entity& e, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !e.ActiveInHierarchy()) return;
    for (T* t : AllOn<T>(e)) out.push_back(t);
    for (const Transform* child : e.GetTransform().Children()) AllBelow(child->GetEntity(), includeInactive, out);
}
template <class T>
std::vector<T*> AllInScenes(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (const Entity* root : world.AllRootEntities()) AllBelow(*root, includeInactive, out);
    return out;
}

// The forest as the test believes it to be, kept by replaying every operation on plain values.
class LookupModel {
public:
    LookupModel(uint32_t seed, World& world, std::function<void()> frame) : m_Seed(seed), m_Rng(seed), m_World(world), m_Frame(std::move(frame)) {}
    // Builds a forest and runs `steps` operations; the first failure, or empty.
    std::string Run(int steps) {
        m_Step = -1;
        m_Op.str("");
        m_Op << "build: ";
        const int count = 6 + Below(10);
        for (int i = 0; i < count; ++i) Create();
        for (int i = 0; i < 2 * count; ++i) Add(RandomNode(false), Below(c_Kinds));
        CheckStructure();
        for (m_Step = 0; m_Step < steps && m_Failure.empty(); ++m_Step) {
            m_Op.str("");
            Operate();
            if (!m_Failure.empty()) break;
            const int asks = Below(4);
            for (int a = 0; a < asks && m_Failure.empty(); ++a) Ask();
            // After every step, so that a failure names the step that caused it.
            CheckStructure();
        }
        return m_Failure;
    }

private:
    enum State { Live, Pending, Gone };
    struct Node {
        Entity* e = nullptr;
        Ref<Entity> ref;
        int parent = -1;
        std::vector<int> children;
        std::vector<int> comps;  // in order of attachment, the transform left out
        bool activeSelf = true;
        State state = Live;
    };
    struct Comp {
        Component* c = nullptr;
        Ref<Component> ref;
        int kind = 0;
        int node = -1;
        bool enabled = true;
        bool started = false;
        State state = Live;
    };
    // What waits for the frame's end: an entity or a component, by index.
    struct Queued {
        bool entity;
        int index;
    };

    // --- random draws (from the standard engine, so a seed replays anywhere) --------------------
    int Below(int n) { return static_cast<int>(m_Rng() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // A node not yet gone (pending ones too unless `liveOnly`), or -1.
    int RandomNode(bool liveOnly = false) {
        std::vector<int> pool;
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
            if (m_Nodes[i].state == Live || (!liveOnly && m_Nodes[i].state == Pending)) pool.push_back(i);
        return pool.empty() ? -1 : pool[static_cast<size_t>(Below(static_cast<int>(pool.size())))];
    }
    int RandomComp() {
        std::vector<int> pool;
        for (int i = 0; i < static_cast<int>(m_Comps.size()); ++i)
            if (m_Comps[i].state != Gone) pool.push_back(i);
        return pool.empty() ? -1 : pool[static_cast<size_t>(Below(static_cast<int>(pool.size())))];
    }

    // --- the model's derived values ---------------------------------------------------------
    bool ActiveInHierarchy(int i) const {
        for (; i >= 0; i = m_Nodes[i].parent)
            if (!m_Nodes[i].activeSelf) return false;
        return true;
    }
    bool InTree(int i, int root) const {
        for (; i >= 0; i = m_Nodes[i].parent)
            if (i == root) return true;
        return false;
    }
    // Enabled on an entity active in the hierarchy and not pending: it has had OnEnable.
    bool IsLive(const Comp& c) const { return c.state == Live && c.enabled && ActiveInHierarchy(c.node); }
    void Subtree(int i, std::vector<int>& out) const {
        out.push_back(i);
        for (int ch : m_Nodes[i].children) Subtree(ch, out);
    }
    std::string NodeName(int i) const { return "n" + std::to_string(i); }
    std::string CompName(int i) const {
        return "c" + std::to_string(i) + ":" + c_KindNames[m_Comps[i].kind] + "@" + NodeName(m_Comps[i].node);
    }
    std::string Describe(const Component* c) const {
        if (!c) return "null";
        if (auto it = m_CompOf.find(c); it != m_CompOf.end()) return CompName(it->second);
        if (auto it = m_NodeOf.find(&c->GetEntity()); it != m_NodeOf.end()) return "transform@" + NodeName(it->second);
        return "unknown";
    }
    template <class T>
    std::string Describe(const std::vector<T*>& v) const {
        std::string s = "[";
        for (const T* t : v) s += " " + Describe(static_cast<const Component*>(t));
        return s + " ]";
    }

    void Fail(const std::string& why) {
        if (!m_Failure.empty()) return;
        std::ostringstream s;
        s << "seed " << m_Seed << ", step " << m_Step << " (" << m_Op.str() << "): " << why;
        m_Failure = s.str();
    }

    // --- operations -------------------------------------------------------------------------
    void Operate() {
        const int r = Below(100);
        if (r < 12) {
            Add(RandomNode(), Below(c_Kinds));
        } else if (r < 20) {
            if (int c = RandomComp(); c >= 0) DestroyComp(c, Chance(30));
        } else if (r < 28) {
            if (int n = RandomNode(); n >= 0) DestroyNode(n, Chance(30));
        } else if (r < 31) {
            // A component inside an entity destroyed in this frame.
            if (int n = RandomNode(); n >= 0) {
                DestroyNode(n, false);
                std::vector<int> tree;
                if (m_Nodes[n].state != Gone) Subtree(n, tree);
                for (int x : tree)
                    for (int c : m_Nodes[x].comps)
                        if (m_Comps[c].state != Gone && Chance(50)) DestroyComp(c, Chance(50));
            }
        } else if (r < 40) {
            if (int n = RandomNode(); n >= 0) SetActive(n, Chance(50));
        } else if (r < 50) {
            if (int c = RandomComp(); c >= 0) SetEnabled(c, Chance(50));
        } else if (r < 60) {
            if (int n = RandomNode(); n >= 0) Reparent(n, Chance(20) ? -1 : RandomNode());
        } else if (r < 66) {
            if (int n = RandomNode(); n >= 0) Clone(n, Chance(40) ? -1 : RandomNode());
        } else if (r < 72) {
            Create();
        } else if (r < 90) {
            StepFrame();
        } else {
            for (int i = 0; i < 4 && m_Failure.empty(); ++i) Ask();
        }
    }

    void Create() {
        const int parent = Chance(60) ? RandomNode() : -1;
        const int i = static_cast<int>(m_Nodes.size());
        m_Op << "create " << NodeName(i) << " under " << (parent < 0 ? "none" : NodeName(parent)) << "; ";
        Entity* e = m_World.CreateEntity(NodeName(i), parent < 0 ? nullptr : &m_Nodes[parent].e->GetTransform());
        AddNode(e, parent);
    }
    int AddNode(Entity* e, int parent) {
        const int i = static_cast<int>(m_Nodes.size());
        Node n;
        n.e = e;
        n.ref = e;
        n.parent = parent;
        n.activeSelf = e->ActiveSelf();
        m_Nodes.push_back(std::move(n));
        m_NodeOf[e] = i;
        if (parent >= 0)
            m_Nodes[parent].children.push_back(i);
        else
            m_Roots.push_back(i);
        return i;
    }
    int AddCompRecord(Component* c, int kind, int node, bool enabled) {
        const int i = static_cast<int>(m_Comps.size());
        Comp m;
        m.c = c;
        m.ref = c;
        m.kind = kind;
        m.node = node;
        m.enabled = enabled;
        m_Comps.push_back(std::move(m));
        m_CompOf[c] = i;
        m_Nodes[node].comps.push_back(i);
        return i;
    }

    void Add(int node, int kind) {
        if (node < 0) return;
        m_Op << "add " << c_KindNames[kind] << " to " << NodeName(node) << "; ";
        Entity& e = *m_Nodes[node].e;
        Component* c = nullptr;
        switch (kind) {
            case KBase: c = e.AddComponent<Base>(); break;
            case KEarly: c = e.AddComponent<EarlyDerived>(); break;
            case KLate: c = e.AddComponent<LateDerived>(); break;
            default: c = e.AddComponent<Unrelated>(); break;
        }
        AddCompRecord(c, kind, node, true);
    }

    void MarkNodePending(int root) {
        std::vector<int> tree;
        Subtree(root, tree);
        for (int x : tree) {
            m_Nodes[x].state = Pending;
            for (int c : m_Nodes[x].comps) m_Comps[c].state = Pending;
        }
    }

    // Destroy: pending from the call on (an entity with its tree), gone at the frame's end with
    // its tree as it is then. DestroyImmediate: what of the queue lies in the object (the object
    // itself, or inside its tree) goes now, except what still lies in a pending tree that does
    // not go now: that goes with its tree.
    void DestroyComp(int c, bool immediate) {
        m_Op << (immediate ? "destroy-immediate " : "destroy ") << CompName(c) << "; ";
        Component* p = m_Comps[c].c;
        if (m_Comps[c].state == Live) {
            m_Comps[c].state = Pending;
            m_Queue.push_back({false, c});
        }
        if (immediate) {
            m_World.DestroyImmediate(p);
            FlushNow([&](const Queued& q) { return !q.entity && q.index == c; });
        } else {
            m_World.Destroy(p);
        }
    }
    void DestroyNode(int n, bool immediate) {
        m_Op << (immediate ? "destroy-immediate " : "destroy ") << NodeName(n) << "; ";
        Entity* p = m_Nodes[n].e;
        if (m_Nodes[n].state == Live) {
            MarkNodePending(n);
            m_Queue.push_back({true, n});
        }
        if (immediate) {
            m_World.DestroyImmediate(p);
            FlushNow([&](const Queued& q) { return InTree(q.entity ? q.index : m_Comps[q.index].node, n); });
        } else {
            m_World.Destroy(p);
        }
    }
    template <class Goes>
    void FlushNow(Goes goes) {
        std::vector<Queued> now, later;
        for (const Queued& q : m_Queue) (goes(q) ? now : later).push_back(q);
        m_Queue = later;
        // The flush reaches the trees of what it takes: pending from now on, also what joined them
        // since and what stays for the pending tree it lies in.
        for (const Queued& q : now)
            if (q.entity) MarkNodePending(q.index);
        std::vector<int> nodes, comps;
        for (const Queued& q : now) {
            if (q.entity) {
                const int parent = m_Nodes[q.index].parent;
                if (parent >= 0 && m_Nodes[parent].state == Pending) continue;  // goes with its tree
                Subtree(q.index, nodes);
            } else {
                comps.push_back(q.index);
            }
        }
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        for (int c : comps) {
            const int owner = m_Comps[c].node;
            if (m_Nodes[owner].state == Pending && !std::binary_search(nodes.begin(), nodes.end(), owner)) continue;
            RemoveComp(c);
        }
        for (int x : nodes) RemoveNode(x);
    }
    // At the frame's end every pending entity goes with its tree, every pending component goes.
    void FlushFrameEnd() {
        m_Queue.clear();
        std::vector<int> nodes;
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
            if (m_Nodes[i].state == Pending) Subtree(i, nodes);
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        for (int c = 0; c < static_cast<int>(m_Comps.size()); ++c)
            if (m_Comps[c].state == Pending) RemoveComp(c);
        for (int x : nodes) RemoveNode(x);
    }
    void RemoveComp(int c) {
        Comp& m = m_Comps[c];
        if (m.state == Gone) return;
        m.state = Gone;
        m_CompOf.erase(m.c);
        auto& list = m_Nodes[m.node].comps;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        m.c = nullptr;
    }
    void RemoveNode(int x) {
        Node& n = m_Nodes[x];
        if (n.state == Gone) return;
        for (int c : std::vector<int>(n.comps)) RemoveComp(c);
        if (n.parent >= 0) {
            auto& siblings = m_Nodes[n.parent].children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), x), siblings.end());
        } else {
            m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), x), m_Roots.end());
        }
        for (int ch : n.children) m_Nodes[ch].parent = -1;  // gone with it: no longer anyone's
        n.children.clear();
        n.state = Gone;
        m_NodeOf.erase(n.e);
        n.e = nullptr;
    }

    void SetActive(int n, bool active) {
        m_Op << "set-active " << NodeName(n) << " " << active << "; ";
        m_Nodes[n].activeSelf = active;
        m_Nodes[n].e->SetActive(active);
    }
    void SetEnabled(int c, bool enabled) {
        m_Op << "set-enabled " << CompName(c) << " " << enabled << "; ";
        m_Comps[c].enabled = enabled;
        m_Comps[c].c->SetEnabled(enabled);
    }
    void Reparent(int n, int parent) {
        m_Op << "reparent " << NodeName(n) << " under " << (parent < 0 ? "none" : NodeName(parent)) << "; ";
        m_Nodes[n].e->GetTransform().SetParent(parent < 0 ? nullptr : &m_Nodes[parent].e->GetTransform());
        if (parent == m_Nodes[n].parent) return;
        if (parent >= 0 && InTree(parent, n)) return;  // refused: it would make a loop
        Node& node = m_Nodes[n];
        if (node.parent >= 0) {
            auto& siblings = m_Nodes[node.parent].children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), n), siblings.end());
        } else {
            m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), n), m_Roots.end());
        }
        node.parent = parent;
        if (parent >= 0)
            m_Nodes[parent].children.push_back(n);
        else
            m_Roots.push_back(n);
        // Pending with a tree it has now left: it goes on its own, as if destroyed itself.
        const bool queued = std::any_of(m_Queue.begin(), m_Queue.end(), [&](const Queued& q) { return q.entity && q.index == n; });
        if (node.state == Pending && !(parent >= 0 && m_Nodes[parent].state == Pending) && !queued) m_Queue.push_back({true, n});
    }

    // The copy takes what of the original is not pending: its components in order, its children
    // in order (not the copy itself, when placed inside the original's tree).
    struct Shape {
        bool activeSelf;
        std::vector<std::pair<int, bool>> comps;  // kind, enabled
        std::vector<Shape> children;
    };
    Shape ShapeOf(int n) const {
        const Node& node = m_Nodes[n];
        Shape s{node.activeSelf, {}, {}};
        for (int c : node.comps)
            if (m_Comps[c].state == Live) s.comps.emplace_back(m_Comps[c].kind, m_Comps[c].enabled);
        for (int ch : node.children)
            if (m_Nodes[ch].state == Live) s.children.push_back(ShapeOf(ch));
        return s;
    }
    void Clone(int n, int parent) {
        m_Op << "instantiate " << NodeName(n) << " under " << (parent < 0 ? "none" : NodeName(parent)) << "; ";
        const Shape shape = ShapeOf(n);
        Entity* copy = m_World.Instantiate(*m_Nodes[n].e, parent < 0 ? nullptr : &m_Nodes[parent].e->GetTransform());
        if (!copy) return Fail("no copy made");
        Adopt(*copy, shape, parent);
    }
    void Adopt(Entity& e, const Shape& shape, int parent) {
        const int i = AddNode(&e, parent);
        m_Op << "(copy " << NodeName(i) << ") ";
        if (e.ActiveSelf() != shape.activeSelf) return Fail("the copy " + NodeName(i) + " has another active flag");
        std::vector<Component*> got;
        for (const auto& c : e.Components())
            if (c && c.get() != &e.GetTransform()) got.push_back(c.get());
        if (got.size() != shape.comps.size()) return Fail("the copy " + NodeName(i) + " has " + std::to_string(got.size()) + " components");
        for (size_t k = 0; k < got.size(); ++k) AddCompRecord(got[k], shape.comps[k].first, i, shape.comps[k].second);
        const auto& children = e.GetTransform().Children();
        if (children.size() != shape.children.size()) return Fail("the copy " + NodeName(i) + " has another child count");
        for (size_t k = 0; k < children.size() && m_Failure.empty(); ++k) Adopt(children[k]->GetEntity(), shape.children[k], i);
    }

    void StepFrame() {
        m_Op << "frame; ";
        // Every component live at the frame's start is started in it, then updated.
        std::vector<std::pair<const Component*, char>> want;
        for (Comp& c : m_Comps) {
            if (!IsLive(c)) continue;
            c.started = true;
            if (c_HasUpdate[c.kind]) want.emplace_back(c.c, 'U');
            if (c_HasLateUpdate[c.kind]) want.emplace_back(c.c, 'L');
        }
        auto& log = m_World.Context<UpdateLog>().calls;
        log.clear();
        m_Frame();
        std::vector<std::pair<const Component*, char>> got = log;
        log.clear();
        // Within Update and within LateUpdate, by execution order.
        for (char phase : {'U', 'L'}) {
            int last = -1000;
            for (const auto& [c, p] : got) {
                if (p != phase) continue;
                const auto it = m_CompOf.find(c);
                if (it == m_CompOf.end()) return Fail(std::string("an update of an unknown component (") + phase + ")");
                const int order = c_OrderOf[m_Comps[it->second].kind];
                if (order < last) return Fail(std::string("updates out of execution order at ") + CompName(it->second));
                last = order;
            }
        }
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        if (got != want) {
            std::string why = "the frame's updates differ (" + std::to_string(got.size()) + " calls, " + std::to_string(want.size()) + " expected):";
            for (const auto& w : want)
                if (!std::binary_search(got.begin(), got.end(), w)) why += " missing " + Describe(w.first) + "." + w.second;
            for (const auto& g : got)
                if (std::count(want.begin(), want.end(), g) < std::count(got.begin(), got.end(), g)) why += " extra " + Describe(g.first) + "." + g.second;
            return Fail(why);
        }
        FlushFrameEnd();
    }

    // --- checks -------------------------------------------------------------------------------
    void Ask() {
        const int n = RandomNode();
        if (n < 0) return;
        const int type = Below(c_AskedTypes);
        const int how = Below(11);
        const bool inactive = Chance(50);
        const Entity& e = *m_Nodes[n].e;
        std::ostringstream what;
        WithAskedType(type, [&]<class T>() {
            std::vector<T*> got, want;
            auto one = [](T* t) { return t ? std::vector<T*>{t} : std::vector<T*>{}; };
            switch (how) {
                case 0:
                    what << "GetComponent<" << c_AskedNames[type] << "> at " << NodeName(n);
                    got = one(e.GetComponent<T>());
                    want = one(FirstOn<T>(e));
                    break;
                case 1:
                    what << "GetComponents<" << c_AskedNames[type] << "> at " << NodeName(n);
                    got = e.GetComponents<T>();
                    want = AllOn<T>(e);
                    break;
                case 2:
                    what << "GetComponentInChildren<" << c_AskedNames[type] << ">(" << inactive << ") at " << NodeName(n);
                    got = one(e.GetComponentInChildren<T>(inactive));
                    AllBelow(e, inactive, want);
                    if (want.size() > 1) want.resize(1);
                    break;
                case 3:
                    what << "GetComponentsInChildren<" << c_AskedNames[type] << ">(" << inactive << ") at " << NodeName(n);
                    got = e.GetComponentsInChildren<T>(inactive);
                    AllBelow(e, inactive, want);
                    break;
                case 4:
                    what << "GetComponentInParent<" << c_AskedNames[type] << "> at " << NodeName(n);
                    got = one(e.GetComponentInParent<T>());
                    for (const Transform* t = &e.GetTransform(); t && want.empty(); t = t->Parent()) want = one(FirstOn<T>(t->GetEntity()));
                    break;
                case 5:
                case 6:
                    what << "FindObjectOfType<" << c_AskedNames[type] << ">(" << inactive << ")";
                    got = one(m_World.FindObjectOfType<T>(inactive));
                    want = AllInScenes<T>(m_World, inactive);
                    if (want.size() > 1) want.resize(1);
                    break;
                case 7:
                case 8:
                    what << "FindObjectsOfType<" << c_AskedNames[type] << ">(" << inactive << ")";
                    got = m_World.FindObjectsOfType<T>(inactive);
                    want = AllInScenes<T>(m_World, inactive);
                    break;
                default:
                    what << "ObjectsOfType<" << c_AskedNames[type] << ">(" << inactive << ")";
                    got = m_World.ObjectsOfType<T>(inactive);
                    want = AllInScenes<T>(m_World, inactive);
                    break;
            }
            if (got != want) Fail(what.str() + " answers " + Describe(got) + ", a walk finds " + Describe(want));
        });
    }

    // The public structure equals the model: entities, their flags, children and components in
    // order, the roots, what is pending and what is gone; and the updaters the next frame runs.
    void CheckStructure() {
        std::vector<Entity*> roots;
        for (int r : m_Roots) roots.push_back(m_Nodes[r].e);
        if (m_World.AllRootEntities() != roots) {
            std::string why = "the roots are [";
            for (const Entity* r : m_World.AllRootEntities()) why += " " + (m_NodeOf.count(r) ? NodeName(m_NodeOf.at(r)) : std::string("unknown"));
            why += " ], not [";
            for (int r : m_Roots) why += " " + NodeName(r);
            return Fail(why + " ]");
        }
        size_t running = 0;
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i) {
            const Node& n = m_Nodes[i];
            if (n.state == Gone) {
                if (n.ref) return Fail(NodeName(i) + " should be gone");
                continue;
            }
            if (!n.ref) return Fail(NodeName(i) + " is gone");
            const Entity& e = *n.e;
            if (e.IsDestroyPending() != (n.state == Pending)) return Fail(NodeName(i) + " pending: " + std::to_string(e.IsDestroyPending()));
            if (e.ActiveSelf() != n.activeSelf) return Fail(NodeName(i) + " has another active flag");
            if (e.ActiveInHierarchy() != ActiveInHierarchy(i)) return Fail(NodeName(i) + " active in hierarchy: " + std::to_string(e.ActiveInHierarchy()));
            const Transform* parent = e.GetTransform().Parent();
            if (parent != (n.parent < 0 ? nullptr : &m_Nodes[n.parent].e->GetTransform())) return Fail(NodeName(i) + " has another parent");
            std::vector<const Transform*> want, got(e.GetTransform().Children().begin(), e.GetTransform().Children().end());
            for (int ch : n.children) want.push_back(&m_Nodes[ch].e->GetTransform());
            if (got != want) return Fail(NodeName(i) + " has other children");
            std::vector<const Component*> comps, wantComps;
            for (const auto& c : e.Components())
                if (c && c.get() != &e.GetTransform()) comps.push_back(c.get());
            for (int c : n.comps) wantComps.push_back(m_Comps[c].c);
            if (comps != wantComps) return Fail(NodeName(i) + " has other components: " + Describe(comps) + " not " + Describe(wantComps));
        }
        for (int i = 0; i < static_cast<int>(m_Comps.size()); ++i) {
            const Comp& c = m_Comps[i];
            if (c.state == Gone) {
                if (c.ref) return Fail(CompName(i) + " should be gone");
                continue;
            }
            if (!c.ref) return Fail(CompName(i) + " is gone");
            if (c.c->IsDestroyPending() != (c.state == Pending)) return Fail(CompName(i) + " pending: " + std::to_string(c.c->IsDestroyPending()));
            if (c.c->Enabled() != c.enabled) return Fail(CompName(i) + " has another enabled flag");
            const bool runs = IsLive(c) && c.started;
            if (c.c->IsRunning() != runs) return Fail(CompName(i) + " running: " + std::to_string(c.c->IsRunning()));
            if (runs) running += (c_HasUpdate[c.kind] ? 1 : 0) + (c_HasLateUpdate[c.kind] ? 1 : 0);
        }
        if (m_World.RunningUpdaterCount() != running)
            return Fail("RunningUpdaterCount is " + std::to_string(m_World.RunningUpdaterCount()) + ", not " + std::to_string(running));
    }

    uint32_t m_Seed;
    std::mt19937 m_Rng;
    World& m_World;
    std::function<void()> m_Frame;
    std::vector<Node> m_Nodes;  // never shrinks: an index names one node for the whole run
    std::vector<Comp> m_Comps;  // likewise
    std::vector<int> m_Roots;
    std::vector<Queued> m_Queue;
    std::unordered_map<const Entity*, int> m_NodeOf;
    std::unordered_map<const Component*, int> m_CompOf;
    int m_Step = -1;
    std::ostringstream m_Op;  // what the current step does, for the failure message
    std::string m_Failure;
};

using ComponentLookupModelTest = Korvan::Testing::TestWorld;

// Each seed plays in a world of its own, so a fault that one leaves behind cannot show in another.
TEST_F(ComponentLookupModelTest, LookupsAndUpdatesMatchAPlainWalkThroughRandomChanges) {
    for (uint32_t seed : {1u, 2u, 3u, 42u, 777u, 3912u, 31337u, 65537u}) {
        Korvan::Engine::World own;
        LookupModel model(seed, own, [&own] { own.StepFrames(1, c_Frame); });
        EXPECT_EQ(model.Run(600), "");
    }
}

}  // namespace
}  // namespace lookup_model
