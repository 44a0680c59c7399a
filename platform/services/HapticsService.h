#pragma once
// The haptics service: preset feedback patterns. On this platform a preset is written to the log
// and recorded (for tests); the app may add a rumble hook that drives a game controller.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Korvan::Services {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

std::string_view HapticPresetName(HapticPreset preset);

// How a preset feels on a game controller: the two motors' strengths (0..65535; low = the heavy
// motor) and how long they run.
struct RumblePattern {
    uint16_t low = 0, high = 0;
    uint32_t milliseconds = 0;
};
RumblePattern RumbleOf(HapticPreset preset);

class HapticsService {
public:
    // Logs "haptic: <preset>", records it and calls the rumble hook; does nothing when disabled.
    static void Play(HapticPreset preset);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetRumbleHook(std::function<void(HapticPreset)> hook);

    // What was played since the last ClearHistory (the history keeps the latest 10000 presets;
    // the counts are complete).
    static int PlayCount(HapticPreset preset);
    static std::vector<HapticPreset> History();
    static void ClearHistory();
};

}  // namespace Korvan::Services
