/*
 * Plays haptic presets by logging and recording them and handing them to an optional hook. The
 * switch, hook, counts and history belong to the current world. Play is the one place that adds to
 * the counts and history, the queries read what it stored, and clearing them leaves the switch and
 * the hook as they were.
 */
#include "platform/services/HapticsService.h"
#include "platform/engine/World.h"

#include <array>
#include <deque>
#include <string>

#include "platform/engine/Debug.h"

namespace Korvan::Services {
namespace {

// Holds only while SoftImpact stays the last enumerator: 8 + 1 = 9. A preset placed after it would
// be ignored by Play.
constexpr size_t c_PresetCount = static_cast<size_t>(HapticPreset::SoftImpact) + 1;
constexpr size_t c_MaxHistory = 10000;

struct HapticsState {
    bool enabled = true;
    std::function<void(HapticPreset)> rumble;
    std::array<int, c_PresetCount> counts{};
    std::deque<HapticPreset> history;
};

// Per world: two games in one process keep apart.
HapticsState& Haptics() { return Engine::World::Current().Context<HapticsState>(); }

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

// The values are low motor, high motor, milliseconds: Selection runs only the high motor, at 14000
// for 30 ms. Play passes a hook just the preset, so a hook can look up the pattern here.
RumblePattern RumbleOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {0, 14000, 30};
        case HapticPreset::Success: return {12000, 30000, 180};
        case HapticPreset::Warning: return {22000, 22000, 160};
        case HapticPreset::Failure: return {36000, 24000, 260};
        case HapticPreset::LightImpact: return {6000, 18000, 40};
        case HapticPreset::MediumImpact: return {18000, 28000, 60};
        case HapticPreset::HeavyImpact: return {60000, 40000, 220};
        case HapticPreset::RigidImpact: return {10000, 40000, 35};
        case HapticPreset::SoftImpact: return {8000, 8000, 45};
    }
    return {};
}

void HapticsService::Play(HapticPreset preset) {
    HapticsState& s = Haptics();
    if (!s.enabled) return;
    const auto index = static_cast<size_t>(preset);
    // A negative value cast to size_t becomes huge, so this one comparison rejects both ends
    // before counts is indexed.
    if (index >= c_PresetCount) return;
    Engine::Debug::Log("haptic: " + std::string(HapticPresetName(preset)));
    ++s.counts[index];
    // At 10000 entries the oldest is dropped first, so the push brings the size back to 10000.
    if (s.history.size() >= c_MaxHistory) s.history.pop_front();
    s.history.push_back(preset);
    // Called last, so the hook already finds this play in the counts and the history.
    if (s.rumble) s.rumble(preset);
}

void HapticsService::SetEnabled(bool enabled) { Haptics().enabled = enabled; }

bool HapticsService::IsEnabled() { return Haptics().enabled; }

void HapticsService::SetRumbleHook(std::function<void(HapticPreset)> hook) { Haptics().rumble = std::move(hook); }

int HapticsService::PlayCount(HapticPreset preset) {
    const auto index = static_cast<size_t>(preset);
    return index < c_PresetCount ? Haptics().counts[index] : 0;
}

std::vector<HapticPreset> HapticsService::History() {
    const auto& h = Haptics().history;
    return {h.begin(), h.end()};
}

void HapticsService::ClearHistory() {
    Haptics().counts = {};
    Haptics().history.clear();
}

}  // namespace Korvan::Services
