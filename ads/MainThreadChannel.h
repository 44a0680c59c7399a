#pragma once
// A thread-safe way into one world's main-thread queue that outlives the world: what another
// thread posts runs at the start of the world's next frame, and once the world has gone a post
// is dropped. Platform callbacks hold the channel, never the world.
#include <functional>
#include <memory>
#include <mutex>

namespace Korvan::Engine {
class World;
}

namespace Korvan::Business::Ads::Internal {

class MainThreadChannel {
public:
    // The channel of `world` (made on first use, closed when the world goes). Main thread only.
    static std::shared_ptr<MainThreadChannel> Of(Engine::World& world);

    // Any thread.
    void Post(std::function<void()> fn);
    bool IsOpen() const;

private:
    friend struct ChannelRecord;
    explicit MainThreadChannel(Engine::World* world) : m_World(world) {}
    void Close();

    mutable std::mutex m_Mutex;
    Engine::World* m_World;  // null once closed
};

}  // namespace Korvan::Business::Ads::Internal
