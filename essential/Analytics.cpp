/*
 * Turns exceptions and level events into calls to the analytics service. SendEvent picks the call
 * from the status; completed and failed levels share one path, which fills in a blank level name,
 * formats the score, converts it to a 32-bit integer and sends it. Nothing is stored here, and a
 * score that cannot be converted throws before anything is sent.
 */
#include "essential/Analytics.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/engine/Exception.h"
#include "platform/engine/World.h"
#include "platform/services/AnalyticsService.h"

namespace Korvan::Essential {
namespace {

using Services::AnalyticsService;

// An empty text counts as blank too, since the search finds nothing in it.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos; }

// Round to nearest, halves to the even neighbour, independent of the floating-point environment.
double RoundHalfToEven(double x) {
    // floor makes this work below zero as well: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2. NaN and the infinities come out unchanged, which leaves them
    // to ToScore.
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int32_t ToScore(float formatted) {
    // Has to come first: NaN fails both range checks below and would reach the cast, where its
    // conversion is undefined.
    if (std::isnan(formatted)) throw ArgumentException("The analytics score is not a number.", "rawScore");
    const double rounded = RoundHalfToEven(formatted);
    // Clamped while still a double, which holds both limits exactly, because casting a value out
    // of range is undefined. A score of 3e9 becomes 2147483647.
    if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

void SendScoredEvent(AnalyticsService::ProgressionStatus status, bool isNoLevel, std::string levelName,
                     float rawScore, bool needToHundredMark) {
    if (IsBlank(levelName)) levelName = Analytics::GetLevelName();
    // FormatScore has already rounded a score in hundredths, so the rounding in ToScore matters
    // just for raw ones: 2.5 is sent as 2.
    const int32_t score = ToScore(Analytics::FormatScore(rawScore, needToHundredMark));
    if (isNoLevel)
        AnalyticsService::SendProgressionEvent(status, Analytics::c_AnalyticsProgression0, {}, {}, score);
    else
        AnalyticsService::SendProgressionEvent(status, Analytics::c_AnalyticsProgression0, levelName, {}, score);
}

}  // namespace

void Analytics::LogException(const std::exception& e) {
    AnalyticsService::SendErrorEvent(AnalyticsService::Severity::Error, Engine::FullExceptionText(e));
}

void Analytics::LogException(std::exception_ptr e) {
    // A null pointer carries no exception to describe, so there is nothing to report.
    if (!e) return;
    AnalyticsService::SendErrorEvent(AnalyticsService::Severity::Error, Engine::FullExceptionText(e));
}

void Analytics::SendEvent(const AnalyticsParam& p) {
    const AnalyticsScoreParam& score = p.AnalyticsScoreParam;
    // The score is read for completed and failed levels alone. A value outside the enum matches no
    // case and sends nothing.
    switch (p.AnalyticsStatus) {
        case AnalyticsStatus::LevelStarted: SendLevelStartedEvent(p.IsNoLevel, p.LevelName); break;
        case AnalyticsStatus::LevelCompleted:
            SendLevelCompletedEvent(p.IsNoLevel, p.LevelName, score.Score, score.NeedToHundredMark);
            break;
        case AnalyticsStatus::LevelFailed:
            SendLevelFailedEvent(p.IsNoLevel, p.LevelName, score.Score, score.NeedToHundredMark);
            break;
        case AnalyticsStatus::None: break;
    }
}

void Analytics::SendLevelStartedEvent(bool isNoLevel, std::string levelName) {
    if (IsBlank(levelName)) levelName = GetLevelName();
    if (isNoLevel)
        AnalyticsService::SendProgressionEvent(AnalyticsService::ProgressionStatus::Start, c_AnalyticsProgression0);
    else
        AnalyticsService::SendProgressionEvent(AnalyticsService::ProgressionStatus::Start, c_AnalyticsProgression0,
                                               levelName);
}

void Analytics::SendLevelCompletedEvent(bool isNoLevel, std::string levelName, float rawScore,
                                        bool needToHundredMark) {
    SendScoredEvent(AnalyticsService::ProgressionStatus::Complete, isNoLevel, std::move(levelName), rawScore,
                    needToHundredMark);
}

void Analytics::SendLevelFailedEvent(bool isNoLevel, std::string levelName, float rawScore, bool needToHundredMark) {
    SendScoredEvent(AnalyticsService::ProgressionStatus::Fail, isNoLevel, std::move(levelName), rawScore,
                    needToHundredMark);
}

std::string Analytics::GetLevelName() {
    // Asks for a world first, so events can also be reported before one exists or after it is
    // gone.
    return Engine::World::HasCurrent() ? Engine::World::Current().ActiveSceneName() : std::string();
}

float Analytics::FormatScore(float rawScore, bool needToHundredMark) {
    if (!needToHundredMark) return rawScore;
    // The product is taken in single precision, as the score is a 32-bit float: 2.345 × 100 is
    // exactly 234.5 there (and goes to 234), where double precision would give 234.50000286.
    const float hundredfold = rawScore * 100.0f;
    // The cast back loses nothing: a float too large to have a fraction is already whole, and
    // smaller whole numbers fit exactly.
    return static_cast<float>(RoundHalfToEven(hundredfold));
}

}  // namespace Korvan::Essential
