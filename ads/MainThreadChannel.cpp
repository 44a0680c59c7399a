#include "ads/MainThreadChannel.h"

#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {

// Lives in the world's context: its end closes the channel before the world's queue goes.
struct ChannelRecord {
    std::shared_ptr<MainThreadChannel> channel;
    ~ChannelRecord() {
        if (channel) channel->Close();
    }
};

std::shared_ptr<MainThreadChannel> MainThreadChannel::Of(Engine::World& world) {
    ChannelRecord& record = world.Context<ChannelRecord>();
    if (!record.channel) record.channel.reset(new MainThreadChannel(&world));
    return record.channel;
}

void MainThreadChannel::Post(std::function<void()> fn) {
    // Held while posting, so the world cannot finish going meanwhile.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_World) m_World->Post(std::move(fn));
}

bool MainThreadChannel::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_World != nullptr;
}

void MainThreadChannel::Close() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_World = nullptr;
}

}  // namespace Korvan::Business::Ads::Internal
