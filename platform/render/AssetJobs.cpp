#include "platform/render/AssetJobs.h"

namespace Korvan::Render {

AssetJobs::~AssetJobs() {
    // A write still running finishes: its file is closed before the world is gone.
    for (Worker& w : m_Workers) w.thread.join();
}

void AssetJobs::Start(std::function<void()> body) {
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), finished] {
        body();
        finished->store(true, std::memory_order_release);
    });
    m_Workers.push_back({std::move(thread), std::move(finished)});
}

void AssetJobs::JoinFinished() {
    std::erase_if(m_Workers, [](Worker& w) {
        if (!w.finished->load(std::memory_order_acquire)) return false;
        w.thread.join();  // its body has returned: this does not wait
        return true;
    });
}

size_t AssetJobs::RunningCount() {
    JoinFinished();
    return m_Workers.size();
}

}  // namespace Korvan::Render
