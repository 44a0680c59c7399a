// The telescopic rod: stretch along the line of start, clamps, fixed ends and the both-fixed refusal.
#include <gmock/gmock.h>

#include "kit/rod/TelescopicRodBehaviour.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Vector3;
// Compares by distance, so rounding in any of the components is tolerated up to 1e-5 in total.
MATCHER_P(Near, expected, "") { return Vector3::Distance(arg, expected) < 1e-5f; }

class TelescopicRodTest : public Testing::TestWorld {
protected:
    TelescopicRodTest() {
        // The analytics state is shared through static calls, so it is reset before each test.
        // Otherwise events of an earlier test would upset the counts checked below.
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
        start = &World().CreateEntity("Start")->GetTransform();
        end = &World().CreateEntity("End")->GetTransform();
        // The ends start 1 apart along x, matching the rod's x scale of 1, so scale and length can
        // be compared directly.
        end->SetPosition({1, 0, 0});
        rodObject = &World().CreateEntity("Rod")->GetTransform();
        rodObject->SetLocalScale({1, 0.2f, 0.2f});
        rod = World().CreateEntity("Telescope")->AddComponent<TelescopicRodBehaviour>();
        // The references are set before the first frame because the component reads them when it
        // starts; tests change them before calling Frames.
        rod->StartTrans = start;
        rod->EndTrans = end;
        rod->ConnectingRodTrans = rodObject;
    }
    Engine::Transform* start;
    Engine::Transform* end;
    Engine::Transform* rodObject;
    TelescopicRodBehaviour* rod;
};

TEST_F(TelescopicRodTest, NeitherFixedStretchesBothWaysFromTheMiddleWithinTheBounds) {
    rod->Stretch(0.5f);  // not started yet: nothing
    EXPECT_EQ(end->Position(), (Vector3{1, 0, 0}));
    Frames(1);
    ASSERT_TRUE(rod->IsInited());
    // The length grows from 1 to 1.5 and each end takes half of the 0.5, so the middle stays at x
    // = 0.5.
    rod->Stretch(0.5f);
    EXPECT_THAT(start->Position(), Near(Vector3{-0.25f, 0, 0}));
    EXPECT_THAT(end->Position(), Near(Vector3{1.25f, 0, 0}));
    EXPECT_THAT(rodObject->Position(), Near(Vector3{0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(rodObject->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(rodObject->LocalScale().y, 0.2f);
    // The request is cut to the longest length, 2, and the next one to the shortest, 0.5. The
    // scale is taken from the clamped length, not from the request.
    rod->Stretch(10);
    EXPECT_FLOAT_EQ(Vector3::Distance(start->Position(), end->Position()), 2);
    EXPECT_FLOAT_EQ(rodObject->LocalScale().x, 2);
    rod->Stretch(-10);
    EXPECT_FLOAT_EQ(Vector3::Distance(start->Position(), end->Position()), 0.5f);
    // Half of 0.5 on either side of the unchanged middle: 0.5 - 0.25 = 0.25.
    EXPECT_THAT(start->Position(), Near(Vector3{0.25f, 0, 0}));
}

TEST_F(TelescopicRodTest, AFixedEndStaysOnItsStartPlaceAndTheAxisIsChosen) {
    rod->StartFixed = true;
    rod->StretchDirection = TelescopicRodBehaviour::ConnectingRodDirection::Y;
    rodObject->SetLocalScale({1, 1, 1});
    Frames(1);
    start->SetPosition({0, 3, 0});  // moved by something else since start
    rod->Stretch(-0.5f);            // current distance ~3.16 - 0.5, clamped to 2
    // The moved start is not put back, yet the end is placed from where the start stood at first,
    // (0, 0, 0), along the original line. That gives (2, 0, 0), with the rod's middle at (1, 0,
    // 0).
    EXPECT_EQ(start->Position(), (Vector3{0, 3, 0}));
    EXPECT_THAT(end->Position(), Near(Vector3{2, 0, 0}));
    EXPECT_THAT(rodObject->Position(), Near(Vector3{1, 0, 0}));
    EXPECT_FLOAT_EQ(rodObject->LocalScale().y, 2);
    EXPECT_FLOAT_EQ(rodObject->LocalScale().x, 1);

    rod->StartFixed = false;
    rod->EndFixed = true;
    // Both ends go back to their first places so that the current distance is 1 again before the
    // other end is tested.
    start->SetPosition({0, 0, 0});
    end->SetPosition({1, 0, 0});
    rod->Stretch(0.2f);
    EXPECT_THAT(end->Position(), Near(Vector3{1, 0, 0}));
    // The new length is 1.2 and the end holds at x = 1, so the start moves to 1 - 1.2 = -0.2 and
    // the middle to 0.4.
    EXPECT_THAT(start->Position(), Near(Vector3{-0.2f, 0, 0}));
    EXPECT_THAT(rodObject->Position(), Near(Vector3{0.4f, 0, 0}));
}

TEST_F(TelescopicRodTest, BothFixedIsReportedAndMovesNothing) {
    rod->StartFixed = rod->EndFixed = true;
    Frames(1);
    rod->Stretch(0.5f);
    EXPECT_EQ(start->Position(), Vector3::Zero());
    EXPECT_EQ(end->Position(), (Vector3{1, 0, 0}));
    EXPECT_FLOAT_EQ(rodObject->LocalScale().x, 1.5f);  // the scale is taken before the refusal
    const auto events = Services::AnalyticsService::Events();
    // Fatal on purpose: reading events[0] from an empty list would be undefined.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0].message, ::testing::HasSubstr("StartFixed and EndFixed cannot both be true."));
}

TEST_F(TelescopicRodTest, AMissingEndIsReportedAtStart) {
    // Has to happen before the first frame, since the check for missing ends runs when the
    // component starts.
    rod->EndTrans = nullptr;
    Frames(1);
    // A missing end does not stop the component from counting as initialised, so IsInited alone
    // does not tell that both ends are there.
    EXPECT_TRUE(rod->IsInited());
    rod->Stretch(1);
    const auto events = Services::AnalyticsService::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_THAT(events[0].message, ::testing::HasSubstr("StartTrans or EndTrans is missing"));
}

}  // namespace
}  // namespace Korvan::SDK
