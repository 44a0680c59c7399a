#pragma once
// The error and progression reports of the game (the sink of every handler's errors).
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Korvan::Essential {

enum class AnalyticsStatus : int32_t { None = 0, LevelStarted = 1, LevelCompleted = 2, LevelFailed = 3 };

struct AnalyticsScoreParam {
    AnalyticsScoreParam() = default;
    AnalyticsScoreParam(float score, bool toHundredMark) : Score(score), NeedToHundredMark(toHundredMark) {}

    float Score = 0.0f;              // the raw score
    bool NeedToHundredMark = false;  // send the score multiplied by 100
};

struct AnalyticsParam {
    bool IsNoLevel = false;  // the event concerns no particular level
    std::string LevelName;   // blank: the active scene's name
    Essential::AnalyticsStatus AnalyticsStatus = Essential::AnalyticsStatus::None;
    Essential::AnalyticsScoreParam AnalyticsScoreParam;
};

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

    // Sends the progression event of `param.AnalyticsStatus`; None sends nothing.
    static void SendEvent(const AnalyticsParam& param);
    // Progression names ("Progression0") with `isNoLevel`, else ("Progression0", level name); a
    // blank level name stands for the active scene's name.
    static void SendLevelStartedEvent(bool isNoLevel, std::string levelName);
    // As above, with the score: FormatScore, then rounded to an integer (halves to even) and
    // clamped to the 32-bit range. A NaN score throws ArgumentException.
    static void SendLevelCompletedEvent(bool isNoLevel, std::string levelName, float rawScore, bool needToHundredMark);
    static void SendLevelFailedEvent(bool isNoLevel, std::string levelName, float rawScore, bool needToHundredMark);

    // The active scene's name (empty without a world).
    static std::string GetLevelName();
    // `rawScore × 100` rounded to the nearest integer (halves to even) when `needToHundredMark`,
    // else `rawScore` unchanged.
    static float FormatScore(float rawScore, bool needToHundredMark);
};

}  // namespace Korvan::Essential
