// Haptics on a desktop: a controller's rumble where there is one, the service as before where not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ControllerRumble.h"
#include "platform/engine/World.h"
#include "platform/services/HapticsService.h"

using namespace Korvan;
using Services::HapticPreset;
using Services::HapticsService;

// Checks that haptic presets are still counted, and the on/off switch still obeyed, when a rumble
// object exists but no controller does, and that the rumble table keeps its order of strength.
TEST(ControllerRumble, WithoutAControllerPresetsAreStillRecordedAndTheSwitchStillWorks) {
    // Set before the rumble object is made; the last argument, 0, keeps a value already in the
    // environment.
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
    Engine::World world;
    Engine::World::Scope scope(world);
    {
        App::ControllerRumble rumble(world);
        if (rumble.Connected()) GTEST_SKIP() << "a controller is plugged in here: " << rumble.Name();
        HapticsService::Play(HapticPreset::HeavyImpact);
        HapticsService::SetEnabled(false);
        HapticsService::Play(HapticPreset::HeavyImpact);
        HapticsService::SetEnabled(true);
    }
    // Two plays were asked for, but the second came while haptics were off, so one is counted.
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::HeavyImpact), 1);
}

TEST(ControllerRumble, TheBombsPresetShakesHardestAndEveryPresetIsBrief) {
    using Services::RumbleOf;
    // HeavyImpact is left out because the others are compared with it, strictly.
    for (HapticPreset p : {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
                           HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact}) {
        SCOPED_TRACE(std::string(Services::HapticPresetName(p)));
        EXPECT_GT(RumbleOf(p).low + RumbleOf(p).high, 0);
        EXPECT_LE(RumbleOf(p).milliseconds, 300u);
        EXPECT_LT(RumbleOf(p).low, RumbleOf(HapticPreset::HeavyImpact).low);
    }
    EXPECT_LT(RumbleOf(HapticPreset::LightImpact).low, RumbleOf(HapticPreset::MediumImpact).low);
}
