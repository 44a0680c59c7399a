#pragma once
// Freezing the game around full-screen advertisements, and a short key from the application
// identifier.
//
// A pause freezes the engine's time (timers, routines) and, unless only the engine is asked
// for, the tweens' global time scale; the resume restores the scales in force before the pause.
// Pauses do not nest: a pause while paused keeps the first pause's saved scales (it may widen
// the pause to the tweens, saving their scale then), and one resume ends it. Pause and resume
// swallow errors without reporting them.
#include <optional>
#include <string>
#include <string_view>

namespace Korvan::Essential {

class SystemUtility {
public:
    static void PauseGame(bool onlyEngine);
    static void ResumeGame();
    // Saves the running time scales and sets them to 0 (the tweens' too unless the last pause
    // asked for the engine only). Does nothing while paused.
    static void BackupRunningStateAndPause();
    // Restores the saved time scales; does nothing when not paused.
    static void RestoreRunningState();
    static bool IsPaused() { return P().s_IsPaused; }

    // The last "."-separated piece of the application identifier; nothing for a blank one.
    static std::optional<std::string> GetBundleIdKey();
    static std::optional<std::string> GetBundleIdKey(std::string_view appId);

private:
    // The pause belongs to the world it froze.
    struct PauseState {
        bool sOnlyPauseEngine = false;  // the last pause froze only the engine's time
        bool s_IsPaused = false;
        float s_TimeScale = 1.0f;       // the engine's time scale before the pause
        float s_TweenTimeScale = 1.0f;  // the tweens' global time scale before the pause
    };
    static PauseState& P();
};

}  // namespace Korvan::Essential
