/*
 * Pauses by saving the running time scales in the current world's PauseState and setting them to
 * 0, and resumes by writing them back. The paused flag guards both directions, so a repeated pause
 * cannot save a frozen 0 as the scale to restore. With an engine scale of 0.5, an engine-only
 * pause followed by a full one still resumes at 0.5.
 */
#include "essential/SystemUtility.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/tween/TimeScale.h"

namespace Korvan::Essential {

SystemUtility::PauseState& SystemUtility::P() { return Engine::World::Current().Context<PauseState>(); }
namespace {
bool IsBlank(std::string_view s) {
    // An empty text counts as blank too, because all_of is true for an empty range.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void SystemUtility::PauseGame(bool onlyEngine) {
    try {
        if (P().s_IsPaused) {
            // Already paused: keep the saved scales of the first pause. A pause that also asks
            // for the tweens while only the engine is frozen freezes them too.
            if (!onlyEngine && P().sOnlyPauseEngine) {
                // The tweens are still running here, so this is the moment to save their scale;
                // the engine's was saved by the first pause.
                P().s_TweenTimeScale = Tween::TimeScale();
                Tween::SetTimeScale(0.0f);
                P().sOnlyPauseEngine = false;
            }
            return;
        }
        // Must be set before the backup, which reads it to decide whether to freeze the tweens.
        P().sOnlyPauseEngine = onlyEngine;
        BackupRunningStateAndPause();
    } catch (...) {
    }
}

void SystemUtility::ResumeGame() {
    try {
        RestoreRunningState();
    } catch (...) {
    }
}

void SystemUtility::BackupRunningStateAndPause() {
    if (P().s_IsPaused) return;
    if (Engine::World::HasCurrent()) {
        P().s_TimeScale = Engine::Time::timeScale();
        Engine::Time::SetTimeScale(0.0f);
    }
    if (!P().sOnlyPauseEngine) {
        P().s_TweenTimeScale = Tween::TimeScale();
        Tween::SetTimeScale(0.0f);
    }
    P().s_IsPaused = true;
}

void SystemUtility::RestoreRunningState() {
    if (!P().s_IsPaused) return;
    if (Engine::World::HasCurrent()) Engine::Time::SetTimeScale(P().s_TimeScale);
    if (!P().sOnlyPauseEngine) Tween::SetTimeScale(P().s_TweenTimeScale);
    P().s_IsPaused = false;
}

std::optional<std::string> SystemUtility::GetBundleIdKey() {
    const std::string& id = Engine::Application::identifier();
    if (IsBlank(id)) return std::nullopt;
    return GetBundleIdKey(id);
}

std::optional<std::string> SystemUtility::GetBundleIdKey(std::string_view appId) {
    if (IsBlank(appId)) return std::nullopt;
    // "a.b.game" gives "game", "game" is returned whole, and "a.b." gives an empty string, not
    // nullopt.
    const size_t dot = appId.rfind('.');
    return std::string(dot == std::string_view::npos ? appId : appId.substr(dot + 1));
}

}  // namespace Korvan::Essential
