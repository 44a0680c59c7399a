#pragma once
// Asset work that must not hold up the frame loop (encoding and writing files, loading
// resources), each job on a thread of its own. The world owns the threads and joins them when it
// goes, so no job outlives the world that started it; a job touches only what it was given.
// Start and join happen on the world's thread, like everything else of a world: no lock.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/World.h"

namespace Korvan::Render {

template <class T>
class AssetJob {
public:
    // Finished, with a value or an error. Safe to ask from any thread.
    bool done() const { return m_State->done.load(std::memory_order_acquire); }
    // The thread the work ran on (valid once done).
    std::thread::id thread() const { return m_State->thread; }
    // The value of a finished job; rethrows its error.
    T& Result() const {
        if (m_State->error) std::rethrow_exception(m_State->error);
        return *m_State->value;
    }

private:
    friend class AssetJobs;
    struct State {
        std::atomic<bool> done{false};
        std::optional<T> value;
        std::exception_ptr error;
        std::thread::id thread;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

class AssetJobs {
public:
    // The jobs of the current world.
    static AssetJobs& Get() { return Engine::World::Current().Context<AssetJobs>(); }
    ~AssetJobs();
    AssetJobs(const AssetJobs&) = delete;
    AssetJobs& operator=(const AssetJobs&) = delete;

    // Starts `work` on a new thread. An exception it throws becomes the job's error.
    template <class T>
    AssetJob<T> Run(std::function<T()> work) {
        AssetJob<T> job;
        Start([state = job.m_State, work = std::move(work)] {
            state->thread = std::this_thread::get_id();
            try {
                state->value.emplace(work());
            } catch (...) {
                state->error = std::current_exception();
            }
            state->done.store(true, std::memory_order_release);
        });
        return job;
    }
    // Jobs started and not yet joined.
    size_t RunningCount();

private:
    friend struct Engine::ContextAccess;
    AssetJobs() = default;
    void Start(std::function<void()> body);
    // Joins the threads whose body has returned.
    void JoinFinished();

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> m_Workers;
};

}  // namespace Korvan::Render
