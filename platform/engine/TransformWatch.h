#pragma once
// One-shot notices that a transform's world pose went stale (it or an ancestor changed, or it
// was re-parented), for systems that keep an answer while a pose stands (parked colliders,
// sleeping tweens) and would otherwise compare the versions of all of them every frame.
//
// A listener arms a transform; the first time after that the transform goes stale it is put on
// the listener's list and disarmed. Arming reads the transform's version, which brings its cache
// up to date, so the notice covers every change after the version Arm returns (a fresh
// transform's ancestors are fresh, so a change anywhere up the chain reaches it). A notice may
// also come without a change of version: listeners compare versions before they act. A
// transform destroyed while armed or listed leaves the lists.
#include <cstdint>
#include <vector>

namespace Korvan::Engine {

class Transform;
class World;

class TransformWatch {
public:
    using Listener = uint8_t;
    static constexpr int c_MaxListeners = 8;

    static TransformWatch& Of(World& world);

    // A new listener of this world; throws past c_MaxListeners.
    Listener AddListener();
    // Arms `t` for `listener` and answers its version.
    uint64_t Arm(const Transform& t, Listener listener);
    // Moves the transforms armed by `listener` that went stale since the last call into `out`
    // (emptied first), in the order they did; one may appear more than once.
    void Take(Listener listener, std::vector<const Transform*>& out);

private:
    friend struct ContextAccess;
    friend class Transform;
    TransformWatch() = default;

    void WentStale(const Transform& t);
    void Forget(const Transform& t);

    std::vector<const Transform*> m_Stale[c_MaxListeners];
    int m_Listeners = 0;
};

}  // namespace Korvan::Engine
