// The samples: each builds in a world of its own and runs headless without an error, and shows
// its kit feature working when its controls change.
#include <gmock/gmock.h>

#include <set>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/spline/MeshBender.h"
#include "platform/spline/Spline.h"
#include "samples/Sample.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Samples {
namespace {

class SampleTest : public Testing::TestWorld {
protected:
    SampleBehaviour& Build(const char* name) {
        const SampleDefinition* definition = FindSample(name);
        EXPECT_NE(definition, nullptr) << name;
        if (!definition) throw std::runtime_error(std::string("no sample ") + name);
        SampleBehaviour* sample = definition->Build();
        EXPECT_NE(sample, nullptr) << name;
        return *sample;
    }
    float Read(const SampleBehaviour& s, const char* label) {
        const std::optional<float> value = s.Reading(label);
        EXPECT_TRUE(value) << "no reading " << label;
        return value.value_or(-1);
    }
    // Errors, exceptions and failed assertions logged since the world was made.
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& e : Engine::Debug::Entries())
            if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception || e.type == Engine::LogType::Assert)
                out.push_back(e.message);
        return out;
    }
};

TEST_F(SampleTest, TheListHasUniqueNamesAndUnknownNamesAreNotFound) {
    std::set<std::string> names;
    for (const SampleDefinition& s : AllSamples()) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_NE(s.Build, nullptr);
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(FindSample("no-such-sample"), nullptr);
    EXPECT_THAT(SampleNameList(), ::testing::HasSubstr("spline-figure, curve-mesh"));
}

// Every sample, each in a fresh world, with every control stepped by its keys on the way.
TEST(SampleWorlds, EverySampleBuildsAndRunsWithoutErrors) {
    for (const SampleDefinition& definition : AllSamples()) {
        SCOPED_TRACE(definition.name);
        Engine::Debug::SetEchoToStderr(false);
        Engine::Debug::Clear();
        Engine::World world;
        SampleBehaviour* sample = definition.Build();
        ASSERT_NE(sample, nullptr);
        world.StepFrames(120, 1.0f / 60);
        for (const SampleControl& c : std::vector<SampleControl>(sample->Controls())) {
            if (c.increaseKey) {
                EXPECT_TRUE(sample->PressKey(c.increaseKey)) << c.label;
            }
            world.StepFrames(10, 1.0f / 60);
            if (c.decreaseKey) {
                EXPECT_TRUE(sample->PressKey(c.decreaseKey)) << c.label;
            }
            world.StepFrames(10, 1.0f / 60);
        }
        EXPECT_FALSE(sample->Readings().empty());
        for (const auto& e : Engine::Debug::Entries())
            EXPECT_TRUE(e.type != Engine::LogType::Error && e.type != Engine::LogType::Exception && e.type != Engine::LogType::Assert)
                << e.message;
    }
}

TEST_F(SampleTest, ControlsClampRoundAndAnswerTheirKeys) {
    SampleBehaviour& s = Build("spline-figure");
    EXPECT_TRUE(s.SetControl("Corners", 99));
    EXPECT_EQ(s.ControlValue("Corners"), 12.0f);
    EXPECT_TRUE(s.SetControl("Corners", 4.4f));
    EXPECT_EQ(s.ControlValue("Corners"), 4.0f);
    EXPECT_TRUE(s.PressKey('s'));
    EXPECT_EQ(s.ControlValue("Corners"), 5.0f);
    EXPECT_FALSE(s.SetControl("Nope", 1));
    EXPECT_FALSE(s.PressKey('#'));
    EXPECT_FALSE(s.ControlValue("Nope"));
}

TEST_F(SampleTest, TheFigureFollowsItsCornerCountAndRadius) {
    SampleBehaviour& s = Build("spline-figure");
    Frames(2);
    EXPECT_EQ(Read(s, "Nodes"), 6) << "five corners and the first again";
    EXPECT_EQ(Read(s, "Sides"), 5);
    s.SetControl("Corners", 8);
    Frames(2);
    EXPECT_EQ(Read(s, "Nodes"), 9);
    EXPECT_EQ(Read(s, "Sides"), 8) << "the tiling rebuilt on the node-list change";
    s.SetControl("Radius", 1.2f);
    Frames(2);
    EXPECT_NEAR(Read(s, "Radius"), 1.2f, 1e-6f);
    const auto* spline = World().FindObjectsOfType<Splines::Spline>().front();
    EXPECT_NEAR(spline->Nodes()[1].Position.Magnitude(), 1.2f, 1e-4f) << "the corners moved onto the new circle";
    EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

TEST_F(SampleTest, TheCurveMeshFollowsTheMovingCurve) {
    SampleBehaviour& s = Build("curve-mesh");
    Frames(1);
    const auto* spline = World().FindObjectsOfType<Splines::Spline>().front();
    EXPECT_EQ(Read(s, "Spline nodes"), 4);
    const Engine::Vector3 before = spline->Nodes()[1].Position;
    Frames(20);
    EXPECT_GT(Engine::Vector3::Distance(spline->Nodes()[1].Position, before), 0.1f) << "the node moved with its curve point";
    s.SetControl("Swing", 0);
    Frames(2);
    for (const auto& node : spline->Nodes()) EXPECT_NEAR(node.Position.z, 0, 1e-4f) << "no swing: the curve lies straight";
    EXPECT_NEAR(Read(s, "Spline length"), 8, 0.05f);
    // One bar bent along each of the three curves, together from x -4 to 4.
    const auto benders = World().FindObjectsOfType<Splines::MeshBender>();
    ASSERT_EQ(benders.size(), 3u);
    float left = 1e9f, right = -1e9f;
    for (const Splines::MeshBender* bender : benders) {
        ASSERT_FALSE(bender->Result().vertices.empty());
        left = std::min(left, bender->Result().BoundsMin().x);
        right = std::max(right, bender->Result().BoundsMax().x);
    }
    EXPECT_NEAR(left, -4, 0.05f);
    EXPECT_NEAR(right, 4, 0.05f);
}

TEST_F(SampleTest, TilingRepeatsAsManyWholeTilesAsFit) {
    SampleBehaviour& s = Build("spline-tiling");
    s.SetControl("Wave", 0);  // straight: 6.8 long
    struct Case {
        float tile;
        int copies;
    };
    for (Case c : {Case{1.3f, 5}, Case{0.4f, 17}, Case{3.0f, 2}}) {
        SCOPED_TRACE(c.tile);
        s.SetControl("Tile length", c.tile);
        Frames(2);
        EXPECT_NEAR(Read(s, "Spline length"), 6.8f, 1e-3f);
        EXPECT_EQ(Read(s, "Repeated copies"), c.copies);
    }
}

TEST_F(SampleTest, EveryDotLayoutFillsAFewClonesAFrameAndStartsAgainOnAChange) {
    SampleBehaviour& s = Build("dots");
    s.SetControl("Clones per frame", 2);
    s.SetControl("Arc and circle dots", 9);
    s.SetControl("Polygon sides", 4);
    s.SetControl("Polygon cuts", 1);
    s.SetControl("Segment spacing", 0.5f);  // the segment is 3.67 long: 7 dots
    Frames(1);  // the change is applied: laying starts
    Frames(1);
    EXPECT_EQ(Read(s, "Arc"), 1) << "one clone in the first working frame";
    Frames(1);
    EXPECT_EQ(Read(s, "Arc"), 3);
    Frames(10);
    EXPECT_EQ(Read(s, "Arc"), 9);
    EXPECT_EQ(Read(s, "Circle"), 9);
    EXPECT_EQ(Read(s, "Polygon"), 8);
    EXPECT_EQ(Read(s, "Segment"), 7);
    s.SetControl("Arc and circle dots", 4);
    Frames(2);
    EXPECT_EQ(Read(s, "Arc"), 1) << "the old clones went";
    Frames(10);
    EXPECT_EQ(Read(s, "Arc"), 4);
    EXPECT_EQ(Read(s, "Polygon"), 8);
    EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

// One rod per case, 3 long from -1.5 to 1.5; the end ball is pulled right by `drag`.
TEST(RodSample, TheRodStretchesByDragWithTheChosenEndFixed) {
    struct Case {
        float fixed;  // 0 neither, 1 start, 2 end
        float drag;
        float length, startX, endX;
    };
    const Case cases[] = {
        {1, 1, 4, -1.5f, 2.5f},
        {2, 1, 4, -2.5f, 1.5f},     // the end stays: the start moves away
        {0, 1, 5, -2.5f, 2.5f},     // both move, the grabbed one with the pointer
        {1, 10, 5, -1.5f, 3.5f},    // clamped to the maximum
        {1, -10, 1, -1.5f, -0.5f},  // and to the minimum
        {0, -0.5f, 2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fixed) + " " + std::to_string(c.drag));
        Engine::World world;
        SampleBehaviour& s = *FindSample("telescopic-rod")->Build();
        s.SetControl("Fixed end", c.fixed);
        world.StepFrames(1, 1.0f / 60);  // the rod records its line, the choice is applied
        s.PointerDown({1.5f, 0.1f, 0});
        s.PointerMove({1.5f + c.drag / 2, 0.3f, 0});
        s.PointerMove({1.5f + c.drag, 0.3f, 0});
        s.PointerUp({1.5f + c.drag, 0.3f, 0});
        EXPECT_NEAR(*s.Reading("Length"), c.length, 1e-4f);
        EXPECT_NEAR(*s.Reading("Start x"), c.startX, 1e-4f);
        EXPECT_NEAR(*s.Reading("End x"), c.endX, 1e-4f);
        // A press away from both balls grabs nothing.
        s.PointerDown({0, 2, 0});
        s.PointerMove({3, 2, 0});
        EXPECT_NEAR(*s.Reading("Length"), c.length, 1e-4f);
    }
}

TEST_F(SampleTest, TheAimingLineStaysWithinTheGapItsIntegrationExplains) {
    SampleBehaviour& s = Build("aiming-line");
    Seconds(0.5f);
    EXPECT_EQ(Read(s, "Steps flown"), 0) << "still aiming";
    Seconds(2.0f);
    EXPECT_EQ(Read(s, "Steps flown"), 60);
    // Both step v += g dt; the prediction moves by v dt + g dt^2 / 2, the physics stand-in by
    // v dt, so after n steps the prediction lies n g dt^2 / 2 lower (plus float rounding), and
    // the largest gap is that of the last step.
    const float gap = Read(s, "Largest gap");
    EXPECT_NEAR(gap, 60 * 0.5f * 9.81f * 0.02f * 0.02f, 1e-3f);
    EXPECT_LE(gap, Read(s, "Bound"));
    // A new angle aims again and flies again.
    s.SetControl("Angle", 30);
    Seconds(2.5f);
    EXPECT_EQ(Read(s, "Steps flown"), 60);
    EXPECT_NEAR(Read(s, "Largest gap"), gap, 1e-3f) << "the gap does not depend on the aim";
    EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace Korvan::Samples
