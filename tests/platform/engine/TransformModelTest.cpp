// Transforms under a random sequence of edits, re-parenting, copies and destruction, with reads at
// random nodes in between: whatever the caches hold, every world value must be the bits that the
// locals give when composed afresh, versions must rise exactly when a chain changes, and a watch
// must hear of every change up an armed chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/TransformWatch.h"
#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;

namespace {

// Bit for bit, so -0 and 0 differ; but any NaN is any other: a long run can blow a value up, and a
// NaN's sign and payload follow the order the compiler put a commutative operation's operands in.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(Quaternion a, Quaternion b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}
std::string Text(Vector3 v) {
    std::ostringstream s;
    // Nine significant digits tell any two different floats apart, so a mismatch in the last bit
    // still shows as two different numbers in the failure text.
    s.precision(9);
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}
std::string Text(Quaternion q) {
    std::ostringstream s;
    s.precision(9);
    s << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    return s.str();
}
Vector3 DivideSafe(Vector3 v, Vector3 s) {
    // The comparison holds for -0 as well, so either zero gives +0 instead of an infinity or NaN:
    // (2, 3, 4) over (2, 0, -0) is (1, 0, 0).
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// The forest as the test believes it to be: each node's locals and parent, kept by replaying every
// operation on plain values. World values are composed from these up the chain on every ask, in
// the order the uncached walk takes, so they must match the engine's to the bit.
class ForestModel {
public:
    // The watch is held by reference and the frame callback is called once more by the destructor,
    // so the watch and whatever the callback captures must outlive the model.
    ForestModel(uint32_t seed, TransformWatch& watch, TransformWatch::Listener listener, std::function<void()> frame)
        : m_Seed(seed), m_Rng(seed), m_Watch(watch), m_Listener(listener), m_Frame(std::move(frame)) {}
    // The forest goes at the end of a frame, with the trees already pending.
    ~ForestModel() {
        // Destroying a live root takes its whole tree. A live node has no pending ancestor,
        // because Destroy marks the full subtree and new parents are drawn from live nodes, so the
        // live roots reach every live node.
        for (const Node& n : m_Nodes)
            if (n.state == Live && n.parent < 0) Destroy(&n.t->GetEntity());
        m_Frame();
    }

    // Builds a forest and runs `steps` operations; the first failure, or empty.
    std::string Run(int steps) {
        // Step -1 marks a failure found while the forest is built, before the first operation.
        m_Step = -1;
        m_Op.str("build");
        const int count = 10 + Below(16);
        for (int i = 0; i < count; ++i) Grow();
        CheckAll();
        for (m_Step = 0; m_Step < steps && m_Failure.empty(); ++m_Step) {
            Operate();
            if (!m_Failure.empty()) break;
            // Zero to three nodes are read between edits, so the next edit meets some caches
            // filled and others stale. Checking everything after each step would hide faults that
            // need a cache left unread for a while.
            const int reads = Below(4);
            for (int r = 0; r < reads; ++r)
                if (int i = RandomNode(); i >= 0) CheckNode(i);
            if (m_Step % 16 == 15) CheckAll();
        }
        if (m_Failure.empty()) CheckAll();
        return m_Failure;
    }

private:
    // Pending is the time between Destroy and the end of the frame: the node still hangs in the
    // tree and counts as a child, but is not drawn for operations. Gone nodes keep their slot and
    // lose their transform.
    enum State { Live, Pending, Gone };
    struct Node {
        Transform* t = nullptr;
        // An index into m_Nodes, with -1 for a root. Walks up the chain stop at the first negative
        // index.
        int parent = -1;
        Vector3 lp;
        Quaternion lr;
        Vector3 ls = Vector3::One();
        State state = Live;
        bool seen = false;       // `version` was read
        bool localSeen = false;  // `localVersion` was read
        bool moved = false;      // its chain changed since `version` was read
        bool ownMoved = false;   // its locals or parent changed since `localVersion` was read
        uint64_t version = 0;
        uint64_t localVersion = 0;
        // Good for one notice: the first change up the chain clears it, and further changes owe
        // nothing until the node is armed again.
        bool armed = false;
        int notices = 0;  // owed by the watch since the last take
    };

    // --- random draws (from the standard engine, so a seed replays anywhere) --------------------
    int Below(int n) { return static_cast<int>(m_Rng() % static_cast<uint32_t>(n)); }
    // The shift keeps 24 bits, which a float holds exactly, and the factor is 2 to the power -24,
    // so the fraction lies in [0, 1). The standard's own distributions may differ between
    // libraries and would break the replay of a seed.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(m_Rng() >> 8) * (1.0f / 16777216.0f); }
    bool Chance(int percent) { return Below(100) < percent; }
    float RandomCoordinate() {
        switch (Below(6)) {
            case 0: return 0.0f;
            case 1: return -0.0f;
            case 2: return static_cast<float>(Below(9) - 4);
            default: return Uniform(-5, 5);
        }
    }
    // Braces evaluate their elements from left to right, unlike the arguments of a plain function
    // call, so x, y and z take their draws in the same order with every compiler.
    Vector3 RandomPosition() { return {RandomCoordinate(), RandomCoordinate(), RandomCoordinate()}; }
    float RandomScaleComponent() {
        // Zeros of both signs test the guarded division, negative values mirror an axis, and the
        // thousandths make large values when a world position is taken back into local space.
        static constexpr float special[] = {1.0f, 1.0f, -1.0f, 2.0f, 0.5f, 0.0f, -0.0f, 1e-3f, -1e-3f};
        return Chance(60) ? special[Below(std::size(special))] : Uniform(-3, 3);
    }
    Vector3 RandomScale() {
        // Three in ten are one. Of the rest a fifth, 14 percent of all, use one factor for the
        // three axes, and the remaining 56 percent draw each axis by itself.
        if (Chance(30)) return Vector3::One();
        if (Chance(20)) {
            const float s = RandomScaleComponent();
            return {s, s, s};
        }
        return {RandomScaleComponent(), RandomScaleComponent(), RandomScaleComponent()};
    }
    Vector3 RandomAngles() {
        if (Chance(25)) return {90.0f * Below(4), 90.0f * Below(4), 90.0f * Below(4)};
        return {Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)};
    }
    Quaternion RandomRotation() {
        switch (Below(6)) {
            case 0: return Quaternion::Identity();
            // Turns nothing, as identity does, but with other signs in its bits, so the sign of a
            // zero or of a whole quaternion can differ further down the chain.
            case 1: return {-0.0f, 0.0f, -0.0f, -1.0f};
            case 2: return {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};  // not unit
            default: return Quaternion::Euler(RandomAngles());
        }
    }

    // --- the model's forest --------------------------------------------------------------------
    int Add(Transform* t, int parent) {
        Node n;
        n.t = t;
        n.parent = parent;
        // This may move the vector's storage, so a Node reference taken before a call to Add, Grow
        // or Copy must not be used after it. Callers go back through the index.
        m_Nodes.push_back(n);
        m_Index[t] = static_cast<int>(m_Nodes.size()) - 1;
        return static_cast<int>(m_Nodes.size()) - 1;
    }
    static std::string Name(int i) { return i < 0 ? std::string("null") : "n" + std::to_string(i); }
    int Depth(int i) const {
        int d = 0;
        for (int p = m_Nodes[i].parent; p >= 0; p = m_Nodes[p].parent) ++d;
        return d;
    }
    bool InSubtree(int i, int root) const {
        for (int p = i; p >= 0; p = m_Nodes[p].parent)
            if (p == root) return true;
        return false;
    }
    std::vector<int> Subtree(int root) const {
        std::vector<int> out;
        // Pending nodes are included, since they still follow their ancestors until the frame
        // ends. The result is in index order, which after re-parenting need not put parents before
        // children.
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
            if (m_Nodes[i].state != Gone && InSubtree(i, root)) out.push_back(i);
        return out;
    }
    int Height(int root) const {
        int h = 0;
        for (int i : Subtree(root)) h = std::max(h, Depth(i) - Depth(root));
        return h;
    }
    std::vector<int> LiveNodes() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
            if (m_Nodes[i].state == Live) out.push_back(i);
        return out;
    }
    int RandomNode() {
        const std::vector<int> live = LiveNodes();
        // The empty case must be caught before Below, which would take a remainder by zero.
        return live.empty() ? -1 : live[Below(static_cast<int>(live.size()))];
    }
    std::vector<int> ChildrenOf(int i) const {
        std::vector<int> out;
        for (int j = 0; j < static_cast<int>(m_Nodes.size()); ++j)
            if (m_Nodes[j].state != Gone && m_Nodes[j].parent == i) out.push_back(j);
        return out;
    }

    // Fresh composition from the model's locals.
    Vector3 WorldPosition(int i) const {
        // Each ancestor scales, then rotates, then shifts. A child at (1, 0, 0) under an unrotated
        // parent with scale 2 and position (0, 5, 0) goes to (2, 0, 0) and then (2, 5, 0).
        Vector3 p = m_Nodes[i].lp;
        for (int t = m_Nodes[i].parent; t >= 0; t = m_Nodes[t].parent)
            p = m_Nodes[t].lp + m_Nodes[t].lr * Vector3::Scale(m_Nodes[t].ls, p);
        return p;
    }
    Quaternion WorldRotation(int i) const {
        const Node& n = m_Nodes[i];
        // Grouped from the root down, as ((root * middle) * leaf). Another grouping is the same
        // rotation on paper but can round differently, and the comparison is by bits.
        return n.parent < 0 ? n.lr : WorldRotation(n.parent) * n.lr;
    }
    Vector3 WorldScale(int i) const {
        const Node& n = m_Nodes[i];
        // A product axis by axis that ignores the rotations in between, so it does not describe
        // the skew that a turned child gets from an unevenly scaled parent.
        return n.parent < 0 ? n.ls : Vector3::Scale(WorldScale(n.parent), n.ls);
    }
    Vector3 ToLocal(int i, Vector3 world) const {
        const Node& n = m_Nodes[i];
        // Undoes the chain from the root down: subtract the position, turn back, divide by the
        // scale. With a parent at (0, 5, 0) and scale 2, (2, 5, 0) becomes (2, 0, 0) and then (1,
        // 0, 0). An axis with scale zero comes back as 0, so the round trip is lost there.
        const Vector3 p = n.parent < 0 ? world : ToLocal(n.parent, world);
        return DivideSafe(n.lr.Inverse() * (p - n.lp), n.ls);
    }

    // The model's side of the world setters.
    void ModelSetPosition(int i, Vector3 p) {
        Node& n = m_Nodes[i];
        n.lp = n.parent < 0 ? p : ToLocal(n.parent, p);
    }
    void ModelSetRotation(int i, Quaternion q) {
        Node& n = m_Nodes[i];
        // Normalised for a root too, because RandomRotation also draws quaternions that are not of
        // unit length and the setter is expected to store a unit one.
        n.lr = (n.parent < 0 ? q : WorldRotation(n.parent).Inverse() * q).Normalized();
    }
    // Everything under `i` (itself included) saw its chain change; `i` its own values.
    void Touch(int i) {
        // Only the edited node counts as changed in its own values; those below it changed through
        // their chain. That split is what lets CheckNode hold LocalVersion still while Version
        // must rise.
        m_Nodes[i].ownMoved = true;
        for (int j : Subtree(i)) {
            Node& n = m_Nodes[j];
            n.moved = true;
            // Two edits after one Arm owe a single notice, while Arm, edit, Arm, edit owes two.
            if (n.armed) {
                n.armed = false;
                ++n.notices;
            }
        }
    }
    void FlushPending() {
        for (int j = 0; j < static_cast<int>(m_Nodes.size()); ++j)
            if (m_Nodes[j].state == Pending) Forget(j);
    }
    void Forget(int i) {
        Node& n = m_Nodes[i];
        n.state = Gone;
        n.armed = false;
        n.notices = 0;
        // Dropped while the pointer is still known, since a later transform may get the same
        // address. Notices still owed go too: the watch is expected not to report a destroyed
        // node.
        m_Index.erase(n.t);
        n.t = nullptr;
    }

    // --- operations ----------------------------------------------------------------------------
    // A new entity under a node less than five deep, or a new root.
    int Grow() {
        std::vector<int> parents{-1};
        // The -1 already in the list means there is always a choice, a new root. A node at depth 4
        // can still take a child, so growth alone reaches depth 5.
        for (int j : LiveNodes())
            if (Depth(j) < 5) parents.push_back(j);
        const int parent = parents[Below(static_cast<int>(parents.size()))];
        Transform* under = parent < 0 ? nullptr : m_Nodes[parent].t;
        const int n = Add(&Entity::Create("n" + std::to_string(m_Nodes.size()), under)->GetTransform(), parent);
        const Vector3 lp = RandomPosition(), ls = RandomScale();
        const Quaternion lr = RandomRotation();
        m_Nodes[n].t->SetLocalPose(lp, lr, ls);
        m_Nodes[n].lp = lp;
        // The engine was handed the raw quaternion; the model keeps the normalised one. No Touch
        // is needed, as the new node has no children and no version read to compare with.
        m_Nodes[n].lr = lr.Normalized();
        m_Nodes[n].ls = ls;
        return n;
    }
    void Operate() {
        const int i = RandomNode();
        if (i < 0) {
            m_Op.str("");
            m_Op << "grew n" << Grow() << " in an empty forest";
            return;
        }
        Node& n = m_Nodes[i];
        Transform& t = *n.t;
        std::ostringstream& op = m_Op;
        op.str("");
        op << 'n' << i << ' ';
        // The number of cases sets the odds: scale edits and copies get two chances in 24,
        // re-parenting three, and most others one. Adding a case changes what every seed replays.
        switch (Below(24)) {
            case 0: {
                const Vector3 p = RandomPosition();
                op << "SetLocalPosition" << Text(p);
                t.SetLocalPosition(p);
                n.lp = p;
                Touch(i);
                break;
            }
            case 1: {
                const Quaternion q = RandomRotation();
                op << "SetLocalRotation" << Text(q);
                t.SetLocalRotation(q);
                n.lr = q.Normalized();
                Touch(i);
                break;
            }
            case 2: {
                const Vector3 e = RandomAngles();
                op << "SetLocalEulerAngles" << Text(e);
                t.SetLocalEulerAngles(e);
                n.lr = Quaternion::Euler(e).Normalized();
                Touch(i);
                break;
            }
            case 3:
            case 4: {
                const Vector3 s = RandomScale();
                op << "SetLocalScale" << Text(s);
                t.SetLocalScale(s);
                n.ls = s;
                Touch(i);
                break;
            }
            case 5: {
                const Vector3 p = RandomPosition(), s = RandomScale();
                const Quaternion q = RandomRotation();
                op << "SetLocalPose" << Text(p) << Text(q) << Text(s);
                t.SetLocalPose(p, q, s);
                n.lp = p;
                n.lr = q.Normalized();
                n.ls = s;
                Touch(i);
                break;
            }
            case 6: {
                const Vector3 p = RandomPosition();
                op << "SetPosition" << Text(p);
                t.SetPosition(p);
                ModelSetPosition(i, p);
                Touch(i);
                break;
            }
            case 7: {
                const Quaternion q = RandomRotation();
                op << "SetRotation" << Text(q);
                t.SetRotation(q);
                ModelSetRotation(i, q);
                Touch(i);
                break;
            }
            case 8: {
                const Vector3 e = RandomAngles();
                op << "SetEulerAngles" << Text(e);
                t.SetEulerAngles(e);
                ModelSetRotation(i, Quaternion::Euler(e));
                Touch(i);
                break;
            }
            case 9: {
                const Vector3 d = RandomPosition();
                const bool world = Chance(50);
                op << "Translate" << Text(d) << (world ? " world" : " self");
                // An offset in the node's own axes is turned by its world rotation but not scaled:
                // (1, 0, 0) on an unrotated node with scale 2 moves it one world unit, not two.
                const Vector3 to = WorldPosition(i) + (world ? d : WorldRotation(i) * d);
                t.Translate(d, world);
                ModelSetPosition(i, to);
                Touch(i);
                break;
            }
            case 10: {
                const Vector3 e = RandomAngles();
                const bool world = Chance(50);
                op << "Rotate" << Text(e) << (world ? " world" : " self");
                const Quaternion q = Quaternion::Euler(e);
                // A world turn multiplies on the left of the world rotation and goes back through
                // the parent. A self turn multiplies on the right of the local one and involves no
                // ancestor, so it picks up no rounding from the chain.
                if (world)
                    ModelSetRotation(i, q * WorldRotation(i));
                else
                    n.lr = (n.lr * q).Normalized();
                t.Rotate(e, world);
                Touch(i);
                break;
            }
            case 11: {
                const Vector3 target = RandomPosition();
                op << "LookAt" << Text(target);
                const Vector3 d = target - WorldPosition(i);
                t.LookAt(target);
                // With the target at the node's own position there is no direction to face. The
                // model then makes no change and calls no Touch, so the next check demands an
                // unchanged version.
                if (d.SqrMagnitude() > 0) {
                    ModelSetRotation(i, Quaternion::LookRotation(d, Vector3::Up()));
                    Touch(i);
                }
                break;
            }
            case 12:
            case 13:
            case 14: Reparent(i, op); break;
            case 15:
            case 16: Copy(i, op); break;
            case 17: {
                if (LiveNodes().size() < 12) {  // keeps the forest from dying out in a long run
                    op << "grew n" << Grow();
                    break;
                }
                const bool now = Chance(60);
                op << (now ? "DestroyImmediate" : "Destroy");
                if (now) {
                    // Only the tree goes now; what an earlier Destroy left pending waits for the
                    // frame's end.
                    for (int j : Subtree(i)) Forget(j);
                    // The reference t still names the engine's transform, although Forget has just
                    // cleared the pointer in the node.
                    t.GetEntity().GetWorld().DestroyImmediate(&t.GetEntity());
                } else {
                    // They stay in the child lists that CheckAll compares until a frame passes,
                    // and later edits above them still touch them.
                    for (int j : Subtree(i)) m_Nodes[j].state = Pending;
                    Destroy(&t.GetEntity());
                }
                break;
            }
            case 18: {
                op << "frame";
                // The engine's frame comes first and the model drops its pending nodes right
                // after, so the two agree again before the next check.
                m_Frame();
                FlushPending();
                break;
            }
            case 19: {
                const bool active = Chance(50);
                op << "SetActive(" << active << ')';
                t.GetEntity().SetActive(active);  // no pose change
                break;
            }
            case 20: {
                // Can lie beyond the last sibling. The model keeps no sibling order: CheckAll
                // sorts before it compares, and MirrorCopy reads the order from the engine.
                const int index = Below(4);
                op << "SetSiblingIndex(" << index << ')';
                t.SetSiblingIndex(index);  // no pose change
                break;
            }
            case 21: {
                op << "Arm";
                const uint64_t armed = m_Watch.Arm(t, m_Listener);
                n.armed = true;
                // The version that Arm returns counts as a read like any other and becomes the new
                // baseline, so it must already include the edits made before it.
                ExpectVersion(i, armed, "Arm's version");
                break;
            }
            case 22: TakeNotices(op); break;
            default: {
                // One world value alone, so the caches fill item by item.
                const int item = Below(3);
                op << "read " << "PRS"[item];
                if (item == 0) ExpectSame(i, "Position", t.Position(), WorldPosition(i));
                if (item == 1) ExpectSame(i, "Rotation", t.Rotation(), WorldRotation(i));
                if (item == 2) ExpectSame(i, "LossyScale", t.LossyScale(), WorldScale(i));
                break;
            }
        }
    }

    void Reparent(int i, std::ostringstream& op) {
        Node& n = m_Nodes[i];
        std::vector<int> parents{-1};
        const int height = Height(i);
        // A node under its own subtree would close a loop, and the walks up the chain would not
        // end. The limit covers the whole moved tree: one of height 3 can go under a node at depth
        // 3 at most, since 3 + 1 + 3 = 7.
        for (int j : LiveNodes())
            if (!InSubtree(j, i) && Depth(j) + 1 + height <= 7) parents.push_back(j);
        const int parent = parents[Below(static_cast<int>(parents.size()))];
        const bool stays = Chance(50);
        op << "SetParent(" << Name(parent) << (stays ? ", stays)" : ", locals)");
        n.t->SetParent(parent < 0 ? nullptr : m_Nodes[parent].t, stays);
        // The engine is still asked, but setting the parent a node already has must not raise a
        // version or wake the watch, so Touch is skipped.
        if (parent == n.parent) return;  // no change
        if (stays) {
            // All three are taken through the old chain before the parent changes. The new parent
            // lies outside this subtree, so its own world values are the same before and after.
            const Vector3 p = WorldPosition(i), s = WorldScale(i);
            const Quaternion q = WorldRotation(i);
            n.parent = parent;
            n.lp = parent < 0 ? p : ToLocal(parent, p);
            n.lr = (parent < 0 ? q : WorldRotation(parent).Inverse() * q).Normalized();
            n.ls = parent < 0 ? s : DivideSafe(s, WorldScale(parent));
        } else {
            n.parent = parent;
        }
        Touch(i);
    }

    void Copy(int original, std::ostringstream& op) {
        // Pending nodes count here although the copy leaves them out, so the sum is an upper bound
        // and the live nodes stay at 40 or fewer.
        if (LiveNodes().size() + Subtree(original).size() > 40) {
            op << "Instantiate skipped: the forest is full";
            return;
        }
        std::vector<int> parents{-1};
        const int height = Height(original);
        for (int j : LiveNodes())
            if (Depth(j) + 1 + height <= 7) parents.push_back(j);  // inside the original's tree too
        const int parent = parents[Below(static_cast<int>(parents.size()))];
        Transform* under = parent < 0 ? nullptr : m_Nodes[parent].t;
        const bool placed = Chance(40);
        op << "Instantiate under " << Name(parent);
        Entity* copy;
        const Vector3 p = RandomPosition();
        const Quaternion q = RandomRotation();
        // The copy's root, as the model sees it before its placement.
        Node root = m_Nodes[original];
        if (placed) {
            op << " at" << Text(p) << Text(q);
            copy = Instantiate(m_Nodes[original].t->GetEntity(), p, q, under);
        } else {
            copy = Instantiate(m_Nodes[original].t->GetEntity(), under);
            // Without a parent the copy's root takes the original's world pose as its locals.
            // Under a parent it keeps the original's locals, so its world pose follows the new
            // chain.
            if (!under) {
                root.lp = WorldPosition(original);
                root.lr = WorldRotation(original);
                root.ls = WorldScale(original);
            }
        }
        // MirrorCopy adds the root before its children, so the root gets this index.
        const int first = static_cast<int>(m_Nodes.size());
        if (!MirrorCopy(original, copy->GetTransform(), parent)) return;
        m_Nodes[first].lp = root.lp;
        m_Nodes[first].lr = root.lr;
        m_Nodes[first].ls = root.ls;
        if (placed) {
            // The given position and rotation are world values and pass through the new parent.
            // The scale stays the original's local one.
            ModelSetPosition(first, p);
            ModelSetRotation(first, q);
        }
    }
    // Adds the copy of `original`'s tree to the model: the engine copies the children in order,
    // leaving out those pending destruction, and copies the original as it was before the call.
    bool MirrorCopy(int original, Transform& copy, int parent, const Transform* copyRoot = nullptr) {
        if (!copyRoot) copyRoot = &copy;
        const int c = Add(&copy, parent);
        m_Nodes[c].lp = m_Nodes[original].lp;
        m_Nodes[c].lr = m_Nodes[original].lr;
        m_Nodes[c].ls = m_Nodes[original].ls;
        std::vector<int> kids;
        // The engine's order pairs the k-th live child with the copy's k-th child, which the model
        // could not do by itself.
        for (const Transform* k : m_Nodes[original].t->Children()) {
            if (k == copyRoot) continue;  // a copy placed inside its original is not copied again
            const int j = m_Index.at(k);
            if (m_Nodes[j].state == Live) kids.push_back(j);
        }
        // Must come before the recursion, which asks the copy for one child per entry in kids.
        if (static_cast<int>(kids.size()) != copy.ChildCount()) {
            Fail(original, "the copy has " + std::to_string(copy.ChildCount()) + " children, not " + std::to_string(kids.size()));
            return false;
        }
        for (size_t k = 0; k < kids.size(); ++k)
            if (!MirrorCopy(kids[k], *copy.GetChild(static_cast<int>(k)), c, copyRoot)) return false;
        return true;
    }

    void TakeNotices(std::ostringstream& op) {
        op << "Take";
        std::vector<const Transform*> taken;
        m_Watch.Take(m_Listener, taken);
        std::vector<int> got, owed;
        for (const Transform* t : taken) {
            auto it = m_Index.find(t);
            // The pointers serve as keys and are not followed, so a report of a destroyed
            // transform turns into -1 and a readable failure.
            got.push_back(it == m_Index.end() ? -1 : it->second);
        }
        for (int j = 0; j < static_cast<int>(m_Nodes.size()); ++j)
            for (; m_Nodes[j].notices > 0; --m_Nodes[j].notices) owed.push_back(j);
        std::sort(got.begin(), got.end());
        if (got != owed) {
            std::ostringstream why;
            why << "the watch told of [";
            for (int j : got) why << " n" << j;
            why << " ] where the changes since the last take reach the armed [";
            for (int j : owed) why << " n" << j;
            why << " ]";
            Fail(got.empty() ? (owed.empty() ? -1 : owed[0]) : got[0], why.str());
        }
    }

    // --- checks --------------------------------------------------------------------------------
    void Fail(int node, const std::string& what) {
        // The first failure is kept, as later ones may merely follow from it; Run stops on it.
        if (!m_Failure.empty()) return;
        std::ostringstream s;
        s << "seed " << m_Seed << ", step " << m_Step << " (" << m_Op.str() << "), node n" << node << ": " << what;
        m_Failure = s.str();
    }
    template <class V>
    void ExpectSame(int i, const char* what, V got, V want, const char* source = "a fresh composition gives") {
        if (!SameBits(got, want)) Fail(i, std::string(what) + " is " + Text(got) + ", " + source + " " + Text(want));
    }
    void ExpectVersion(int i, uint64_t v, const char* what) {
        Node& n = m_Nodes[i];
        // If the last read gave 7, any number of changes since then asks for 8 or more, and no
        // change asks for exactly 7. The first read has nothing to compare with and just sets the
        // baseline.
        if (n.seen && n.moved && v <= n.version)
            Fail(i, std::string(what) + " " + std::to_string(v) + " did not rise from " + std::to_string(n.version) +
                        " after a change up its chain");
        if (n.seen && !n.moved && v != n.version)
            Fail(i, std::string(what) + " " + std::to_string(v) + " moved from " + std::to_string(n.version) +
                        " with no change up its chain");
        n.version = v;
        n.moved = false;
        n.seen = true;
    }
    void CheckNode(int i) {
        Node& n = m_Nodes[i];
        const Transform& t = *n.t;
        const Transform* parent = n.parent < 0 ? nullptr : m_Nodes[n.parent].t;
        // Leaves early, because the world values below are composed along the model's parent and
        // would only repeat the same mismatch.
        if (t.Parent() != parent) return Fail(i, "the parent is not " + Name(n.parent));
        const bool seen = n.localSeen;
        ExpectSame(i, "LocalPosition", t.LocalPosition(), n.lp, "the model has");
        ExpectSame(i, "LocalRotation", t.LocalRotation(), n.lr, "the model has");
        ExpectSame(i, "LocalScale", t.LocalScale(), n.ls, "the model has");
        // The items in a random order: each fills its own cache entry.
        int order[] = {0, 1, 2, 3};
        // A shuffle from the back with draws below 4, 3 and 2, which gives each of the 24 orders.
        for (int k = 3; k > 0; --k) std::swap(order[k], order[Below(k + 1)]);
        for (int item : order) {
            if (item == 0) ExpectSame(i, "Position", t.Position(), WorldPosition(i));
            if (item == 1) ExpectSame(i, "Rotation", t.Rotation(), WorldRotation(i));
            if (item == 2) ExpectSame(i, "LossyScale", t.LossyScale(), WorldScale(i));
            if (item == 3) ExpectVersion(i, t.Version(), "Version");
        }
        const uint64_t local = t.LocalVersion();
        // Setting a new parent counts as a change of its own even if the locals stay the same,
        // because Touch marks the node either way. An ancestor's edit does not.
        if (seen && n.ownMoved && local <= n.localVersion) Fail(i, "LocalVersion did not rise after a change of its own");
        if (seen && !n.ownMoved && local != n.localVersion) Fail(i, "LocalVersion moved with no change of its own");
        n.localVersion = local;
        n.ownMoved = false;
        n.localSeen = true;
    }
    void CheckAll() {
        for (int i : LiveNodes()) {
            std::vector<int> want = ChildrenOf(i), got;
            // A child the model does not know becomes -1, so it fails the comparison instead of
            // throwing from the lookup.
            for (const Transform* c : m_Nodes[i].t->Children()) got.push_back(m_Index.count(c) ? m_Index.at(c) : -1);
            std::sort(got.begin(), got.end());
            if (got != want) {
                std::ostringstream why;
                why << "the children are [";
                for (int j : got) why << " n" << j;
                why << " ], not [";
                for (int j : want) why << " n" << j;
                why << " ]";
                Fail(i, why.str());
            }
            CheckNode(i);
        }
    }

    uint32_t m_Seed;
    std::mt19937 m_Rng;
    TransformWatch& m_Watch;
    TransformWatch::Listener m_Listener;
    std::function<void()> m_Frame;
    std::vector<Node> m_Nodes;  // never shrinks: an index names one node for the whole run
    std::unordered_map<const Transform*, int> m_Index;
    int m_Step = -1;
    std::ostringstream m_Op;  // what the current step does, for the failure message
    std::string m_Failure;
};

using TransformModelTest = Korvan::Testing::TestWorld;

TEST_F(TransformModelTest, CachedWorldPoseMatchesAFreshCompositionThroughRandomEdits) {
    TransformWatch& watch = TransformWatch::Of(World());
    // One listener serves every seed, so a notice left over from an earlier forest would show up
    // as n-1 in a later model's take.
    const TransformWatch::Listener listener = watch.AddListener();
    for (uint32_t seed : {1u, 2u, 3u, 17u, 404u, 9001u, 65537u, 2718281u}) {
        ForestModel model(seed, watch, listener, [this] { Frames(1); });
        const std::string failure = model.Run(400);
        // A failing seed is reported with its own step and operation, and the loop goes on to the
        // remaining seeds.
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
