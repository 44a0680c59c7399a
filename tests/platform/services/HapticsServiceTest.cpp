/*
 * Checks that playing a haptic preset reaches the log, the history, the per-preset count and the
 * rumble hook alike, and that a disabled service reaches none of them. The service is static and
 * keeps its state in the fixture's world, so each fixture test starts with a new one. The last
 * test pins the text name of each listed preset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/engine/Debug.h"
#include "platform/services/HapticsService.h"

namespace Korvan::Services {
namespace {

using Engine::Debug;
using Engine::LogType;
using ::testing::ElementsAre;

class Haptics : public ::testing::Test {
protected:
    Korvan::Engine::World m_World;  // the services keep their state in a world
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::Clear();
    }
};

TEST_F(Haptics, PlayLogsCountsAndRecordsInOrder) {
    std::vector<HapticPreset> rumbled;
    // The hook holds a reference to rumbled, which must therefore outlive the Play calls.
    HapticsService::SetRumbleHook([&](HapticPreset p) { rumbled.push_back(p); });
    EXPECT_TRUE(HapticsService::IsEnabled());

    HapticsService::Play(HapticPreset::Selection);
    HapticsService::Play(HapticPreset::SoftImpact);
    // The same preset twice in a row must be recorded twice, not merged.
    HapticsService::Play(HapticPreset::SoftImpact);
    HapticsService::Play(HapticPreset::MediumImpact);

    EXPECT_THAT(HapticsService::History(), ElementsAre(HapticPreset::Selection, HapticPreset::SoftImpact,
                                                       HapticPreset::SoftImpact, HapticPreset::MediumImpact));
    EXPECT_EQ(rumbled, HapticsService::History());
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::SoftImpact), 2);
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::Success), 0);
    EXPECT_EQ(Debug::Count(LogType::Log, "haptic: SoftImpact"), 2);
    EXPECT_EQ(Debug::Count(LogType::Log, "haptic: Selection"), 1);

    HapticsService::ClearHistory();
    EXPECT_TRUE(HapticsService::History().empty());
    // Clearing the history also takes the counts back to zero: SoftImpact goes from 2 to 0.
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::SoftImpact), 0);
}

TEST_F(Haptics, DisabledServiceDoesNothing) {
    int rumbles = 0;
    HapticsService::SetRumbleHook([&](HapticPreset) { ++rumbles; });
    HapticsService::SetEnabled(false);
    HapticsService::Play(HapticPreset::Failure);
    EXPECT_FALSE(HapticsService::IsEnabled());
    EXPECT_TRUE(HapticsService::History().empty());
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::Failure), 0);
    EXPECT_EQ(rumbles, 0);
    // SetUp emptied the log, so neither switching off nor the refused play may write to it.
    EXPECT_TRUE(Debug::Entries().empty());

    HapticsService::SetEnabled(true);
    HapticsService::Play(HapticPreset::Failure);
    // The hook survives the disabled spell, and the play refused earlier is not made up for, so
    // the count is 1 and not 2.
    EXPECT_EQ(rumbles, 1);
}

TEST(HapticsNames, EveryPresetHasItsName) {
    const std::pair<HapticPreset, const char*> names[] = {
        {HapticPreset::Selection, "Selection"},     {HapticPreset::Success, "Success"},
        {HapticPreset::Warning, "Warning"},         {HapticPreset::Failure, "Failure"},
        {HapticPreset::LightImpact, "LightImpact"}, {HapticPreset::MediumImpact, "MediumImpact"},
        {HapticPreset::HeavyImpact, "HeavyImpact"}, {HapticPreset::RigidImpact, "RigidImpact"},
        {HapticPreset::SoftImpact, "SoftImpact"},
    };
    // These names also appear in the log lines counted above, such as "haptic: SoftImpact".
    for (const auto& [preset, name] : names) EXPECT_EQ(HapticPresetName(preset), name);
}

}  // namespace
}  // namespace Korvan::Services
