#pragma once
// The error and progression reports of the game (the sink of every handler's errors).
#include <exception>
#include <string>
#include <utility>

namespace Korvan::Essential {

class Analytics {
public:
    static constexpr const char* c_AnalyticsProgression0 = "Progression0";

    // Sends an error event (severity Error) with the exception's full text.
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);

    // Runs `body`; an exception escaping it is reported and swallowed. Every public handler of
    // the game, the framework and the kit runs its body through this.
    template <class F>
    static void Guarded(F&& body) {
        try {
            std::forward<F>(body)();
        } catch (...) {
            LogException(std::current_exception());
        }
    }
};

}  // namespace Korvan::Essential
