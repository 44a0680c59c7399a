// Laying clones along and around a curve, frame by frame, and the small curve reads beside it.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/curve/CurveLayoutEx.h"
#include "platform/engine/Application.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Curves::CurveMath;
using Curves::CurvePoint;
using Engine::Quaternion;
using Engine::Ref;
using Engine::Vector3;
using Services::AnalyticsService;

// Lays clones of a template along or around a straight 10-unit curve and checks how the work is
// spread over frames, the transform tree it builds and the ways it can stop. A layout runs as a
// routine that makes a few clones per frame and hands the finished list to a callback. The fixture
// counts clones after each frame and notes the frame of the callback. Work ends early when the
// caller's destroyed event is raised or when the entity of the curve's math component is switched
// off.
class StarBehaviour final : public CurveLayout {
public:
    float Distance() const override { return m_Distance; }
    void SetDistance(float distance) override { m_Distance = distance; }

private:
    // Negative until a layout sets it, so a clone that was never given its distance cannot pass
    // for one laid at 0.
    float m_Distance = -1;
};

// The component that asks for a layout; raises its destroyed event when it goes.
class CallerBehaviour final : public Engine::Behaviour {
public:
    Engine::Event<> Destroyed;
    void OnDestroy() override { Destroyed.Invoke(); }
};

// The comparison is strict, so a position with NaN in it never counts as near.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }

class CurveLayoutTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
        Engine::Entity* curveEntity = Engine::Entity::Create("Curve");
        math = CurveMath::Require(*curveEntity);
        // With a straight curve along x, distance d lies at (d, 0, 0) and faces +x, so the
        // expected values can be written down directly.
        math->GetCurve()->AddPoint(CurvePoint({0, 0, 0}));
        math->GetCurve()->AddPoint(CurvePoint({10, 0, 0}));
        Engine::Entity* tpl = World().CreateTemplate("Star");
        // The template stands away from the curve, so a clone that was made but never placed can
        // be told from one that was laid.
        tpl->GetTransform().SetPosition({5, 5, 5});
        star = tpl->AddComponent<StarBehaviour>();
        caller = Engine::Entity::Create("EndZone")->AddComponent<CallerBehaviour>();
    }

    AlongCurveArgs<StarBehaviour> AlongArgs(std::vector<float> distances, int countPerFrame) {
        AlongCurveArgs<StarBehaviour> args;
        args.InitCreateArgs(&caller->GetTransform(), 1);
        // Written after InitCreateArgs, which raises anything below 1 to 1. Setting the field
        // directly is how the tests get 0 and negative counts into a layout.
        args.CountPerFrame = countPerFrame;
        // An empty list and a missing one are different inputs, so the list is created here even
        // when no distance is given.
        args.AlongCurveSettings.emplace();
        for (float d : distances) args.AlongCurveSettings->push_back({star, d, Vector3::Zero(), 1});
        args.CompletedCallback = Engine::Callback<std::vector<Ref<StarBehaviour>>>::FromFunction(
            [this](std::vector<Ref<StarBehaviour>> list) {
                // The frame number doubles as the "has called back" flag, since -1 stands for not
                // yet.
                completedFrame = Engine::Time::frameCount();
                laid = std::move(list);
            });
        return args;
    }
    // The template is not among the objects found, so the result is the number of clones alone.
    int Clones() { return static_cast<int>(World().FindObjectsOfType<StarBehaviour>().size()); }
    // Clones made in each frame until the callback runs (or `frames` frames pass).
    std::vector<int> ClonesPerFrame(int frames = 10) {
        std::vector<int> perFrame;
        int before = Clones();
        // The loop stops only after the frame in which the callback ran, so that frame is recorded
        // too, as a final 0 if it made no clone.
        for (int i = 0; i < frames && completedFrame < 0; ++i) {
            Frames(1);
            perFrame.push_back(Clones() - before);
            before = Clones();
        }
        return perFrame;
    }
    int ErrorEvents() const {
        int n = 0;
        // Only events of the "error" kind are counted, so other analytics events do not upset the
        // tests.
        for (const auto& e : AnalyticsService::Events()) n += e.kind == "error";
        return n;
    }

    CurveMath* math = nullptr;
    StarBehaviour* star = nullptr;
    CallerBehaviour* caller = nullptr;
    int completedFrame = -1;
    std::vector<Ref<StarBehaviour>> laid;
};

TEST_F(CurveLayoutTest, AlongLaysOneClonePerFrameThenCallsBack) {
    const int callFrame = Engine::Time::frameCount();
    CurveLayoutEx::Along(math, AlongArgs({0, 2.5f, 5, 10}, 1), caller->Destroyed);
    // The routine waits after each full batch, the last one included: four clones take four frames
    // and the callback comes in the fifth.
    EXPECT_EQ(ClonesPerFrame(), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(completedFrame, callFrame + 5);

    ASSERT_EQ(laid.size(), 4u);
    const float distances[] = {0, 2.5f, 5, 10};
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(laid[i]);
        EXPECT_FLOAT_EQ(laid[i]->Distance(), distances[i]);
        // caller -> "StarCircle" (on the curve, facing along it) -> "StarCenter" -> clone
        Engine::Transform& clone = laid[i]->GetTransform();
        Engine::Transform* center = clone.Parent();
        ASSERT_NE(center, nullptr);
        Engine::Transform* circle = center->Parent();
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(center->GetEntity().Name(), "StarCenter");
        EXPECT_EQ(circle->GetEntity().Name(), "StarCircle");
        EXPECT_EQ(circle->Parent(), &caller->GetTransform());
        EXPECT_TRUE(Near(circle->Position(), {distances[i], 0, 0}));
        EXPECT_TRUE(Near(circle->Forward(), {1, 0, 0}));
        // The circle alone carries the place on the curve and its direction. The clone adds no
        // offset or turn of its own, so all three local values are neutral.
        EXPECT_EQ(clone.LocalPosition(), Vector3::Zero());
        EXPECT_EQ(clone.LocalRotation(), Quaternion::Identity());
        EXPECT_EQ(clone.LocalScale(), Vector3::One());
    }
}

struct BatchCase {
    int countPerFrame;
    int settings;
    // Its length is also the number of frames from the call to the callback, which the test uses
    // for the expected callback frame.
    std::vector<int> clonesPerFrame;  // ends with the frame of the callback
};

// GoogleTest finds this by its name and uses it to describe the parameter in failure messages;
// otherwise it would print raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.countPerFrame << " per frame, " << c.settings << " settings";
}

class CurveLayoutBatches : public CurveLayoutTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(CurveLayoutBatches, CountPerFrameSpreadsTheClones) {
    const BatchCase& c = GetParam();
    // All clones share the same distance, as only their number per frame matters here.
    std::vector<float> distances(static_cast<size_t>(c.settings), 1.0f);
    const int callFrame = Engine::Time::frameCount();
    CurveLayoutEx::Along(math, AlongArgs(distances, c.countPerFrame), caller->Destroyed);
    EXPECT_EQ(ClonesPerFrame(), c.clonesPerFrame);
    EXPECT_EQ(completedFrame, callFrame + static_cast<int>(c.clonesPerFrame.size()));
    EXPECT_EQ(laid.size(), static_cast<size_t>(c.settings));
}

// The wait follows a full batch, not the end of the list. Four settings at two per frame end on a
// full batch and so wait once more before the callback. Five leave a batch of one, which runs
// straight on to the callback in the same frame.
INSTANTIATE_TEST_SUITE_P(Table, CurveLayoutBatches,
                         ::testing::Values(BatchCase{2, 5, {2, 2, 1}},     // callback with the last clone
                                           BatchCase{2, 4, {2, 2, 0}},     // callback a frame after the pair
                                           BatchCase{-2, 5, {2, 2, 1}},    // negative counts as its size
                                           BatchCase{0, 3, {3}},           // 0 never waits
                                           BatchCase{1, 0, {0}}));         // empty: callback next frame

TEST_F(CurveLayoutTest, MissingSettingsStillCallBackWithAnEmptyList) {
    auto args = AlongArgs({}, 1);
    // Takes away the list itself, not just its entries; the callback must still come, one frame
    // after the call, as it does for an empty list.
    args.AlongCurveSettings.reset();
    const int callFrame = Engine::Time::frameCount();
    laid.emplace_back(star);  // must be replaced by the empty list
    CurveLayoutEx::Along(math, args, caller->Destroyed);
    Frames(3);
    EXPECT_EQ(completedFrame, callFrame + 1);
    EXPECT_TRUE(laid.empty());
}

TEST_F(CurveLayoutTest, NegativeDistancesAreSkippedAndTheOrderKept) {
    // Zero is a valid distance, while -0.01 and NaN are both passed over. NaN is false in every
    // ordering test, so checking only for "less than zero" would let it through. Ten per frame
    // keeps all four settings in one batch.
    CurveLayoutEx::Along(math, AlongArgs({0, -0.01f, 3, std::nanf("")}, 10), caller->Destroyed);
    Frames(2);
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_FLOAT_EQ(laid[0]->Distance(), 0);
    EXPECT_FLOAT_EQ(laid[1]->Distance(), 3);
    EXPECT_TRUE(Near(laid[0]->GetTransform().Position(), {0, 0, 0}));
    EXPECT_EQ(Clones(), 2);
}

TEST_F(CurveLayoutTest, RaisingTheCallersDestroyedEventStopsTheLayout) {
    CurveLayoutEx::Along(math, AlongArgs({1, 2, 3, 4, 5}, 1), caller->Destroyed);
    Frames(2);
    EXPECT_EQ(Clones(), 2);
    Engine::Destroy(&caller->GetEntity());  // OnDestroy raises Destroyed at the end of the frame
    Frames(1);
    // Clones hang under the caller and may go with it, so the count is taken after the
    // destruction; what matters is that it does not change again.
    const int atStop = Clones();
    Frames(6);
    EXPECT_EQ(Clones(), atStop);
    EXPECT_LT(atStop, 5);
    EXPECT_EQ(completedFrame, -1);
}

TEST_F(CurveLayoutTest, TheLayoutEndsWithTheMathComponentsEntity) {
    CurveLayoutEx::Along(math, AlongArgs({1, 2, 3, 4, 5}, 1), caller->Destroyed);
    Frames(1);
    // The caller's event is not raised here, so the end has to come from the entity that carries
    // the routine.
    math->GetEntity().SetActive(false);
    Frames(6);
    EXPECT_EQ(Clones(), 1);
    EXPECT_EQ(completedFrame, -1);
    caller->Destroyed.Invoke();  // the registered stop handler copes with an ended routine
}

TEST_F(CurveLayoutTest, OffsetAnglesAndScaleShapeTheTree) {
    auto args = AlongArgs({}, 1);
    args.AlongCurveSettings->push_back({star, 4, Vector3(0, 0, 90), 2.5f});
    CurveLayoutEx::Along(math, args, caller->Destroyed);
    Frames(2);
    ASSERT_EQ(laid.size(), 1u);
    Engine::Transform* circle = laid[0]->GetTransform().Parent()->Parent();
    // The order of the product matters: the clone's circle first faces along the curve and is then
    // rolled 90 degrees in that turned frame.
    Quaternion expected = Quaternion::LookRotation({1, 0, 0}) * Quaternion::Euler(0, 0, 90);
    EXPECT_LT(Quaternion::Angle(circle->Rotation(), expected), 1e-2f);
    // The scale goes on the clone itself and leaves the circle and centre to carry only place and
    // turn.
    EXPECT_EQ(laid[0]->GetTransform().LocalScale(), Vector3::One() * 2.5f);
}

TEST_F(CurveLayoutTest, SurroundTurnsTheCentreAboutTheChosenAxis) {
    SurroundCurveArgs<StarBehaviour> args;
    args.InitCreateArgs(&caller->GetTransform(), 5);
    args.SurroundCurveSettings.emplace();
    // After the template come distance 4, no offset angles and scale 1, then radius 2, the axis to
    // turn about and the angle. Only the axis and angle differ between the four entries.
    args.SurroundCurveSettings->push_back({star, 4, Vector3::Zero(), 1, 2, Vector3(0, 0, 1), 90});
    args.SurroundCurveSettings->push_back({star, 4, Vector3::Zero(), 1, 2, Vector3(1, 0, 0), 30});
    args.SurroundCurveSettings->push_back({star, 4, Vector3::Zero(), 1, 2, Vector3(0, 1, 0), 45});
    args.SurroundCurveSettings->push_back({star, 4, Vector3::Zero(), 1, 2, Vector3(1, 1, 0), 90});
    args.CompletedCallback = Engine::Callback<std::vector<Ref<StarBehaviour>>>::FromFunction(
        [this](std::vector<Ref<StarBehaviour>> list) { laid = std::move(list); });
    CurveLayoutEx::Surround(math, args, caller->Destroyed);
    Frames(2);
    ASSERT_EQ(laid.size(), 4u);

    const Vector3 expectedCenterAngles[] = {{0, 0, 90}, {30, 0, 0}, {0, 45, 0}, {0, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Engine::Transform& clone = laid[i]->GetTransform();
        Engine::Transform* center = clone.Parent();
        // The turn is kept on the centre, so this compares local rotations and leaves out the
        // direction of the curve.
        EXPECT_LT(Quaternion::Angle(center->LocalRotation(), Quaternion::Euler(expectedCenterAngles[i])), 1e-2f);
        // The clone always sits at the radius along the centre's x and is carried round by the
        // centre. A 90 degree turn about z takes (2, 0, 0) to (0, 2, 0) as seen from the circle.
        EXPECT_EQ(clone.LocalPosition(), Vector3(2, 0, 0));
        // Whichever axis is used, the clone must stay 2 units from the curve point at distance 4.
        EXPECT_NEAR(Vector3::Distance(clone.Position(), {4, 0, 0}), 2, 1e-4);
    }
    // Forward axis, 90 degrees: the radius runs along the circle's local y, here world up.
    EXPECT_TRUE(Near(laid[0]->GetTransform().Position(), {4, 2, 0}));
    // An axis that is none of the three leaves the centre unturned: along the circle's x.
    Engine::Transform* circle = laid[3]->GetTransform().Parent()->Parent();
    EXPECT_TRUE(Near(laid[3]->GetTransform().Position(), circle->TransformPoint({2, 0, 0})));
}

TEST_F(CurveLayoutTest, InitCreateArgsKeepsAtLeastOnePerFrame) {
    AlongCurveArgs<StarBehaviour> along;
    // A count set earlier must not survive: each call below replaces it with the given value,
    // raised to 1 if it is lower.
    along.CountPerFrame = 7;
    for (auto [given, kept] : {std::pair{0, 1}, {-5, 1}, {3, 3}}) {
        along.InitCreateArgs(&caller->GetTransform(), given);
        EXPECT_EQ(along.CountPerFrame, kept);
        EXPECT_EQ(along.Parent.Get(), &caller->GetTransform());
    }
    SurroundCurveArgs<StarBehaviour> surround;
    // A null parent is accepted at this stage, and the count is still raised to 1.
    surround.InitCreateArgs(nullptr, -1);
    EXPECT_EQ(surround.CountPerFrame, 1);
}

TEST_F(CurveLayoutTest, OutsidePlayModeNothingIsLaid) {
    Engine::Application::SetPlaying(false);
    CurveLayoutEx::Along(math, AlongArgs({1, 2}, 1), caller->Destroyed);
    Frames(4);
    EXPECT_EQ(Clones(), 0);
    EXPECT_EQ(completedFrame, -1);
    // With no routine started, no stop handler may be left behind on the caller's event.
    EXPECT_FALSE(caller->Destroyed.HasSubscribers());
}

TEST_F(CurveLayoutTest, FailuresAreReportedAndTheLayoutGoesOn) {
    CurveLayoutEx::Along<StarBehaviour>(nullptr, AlongArgs({1}, 1), caller->Destroyed);
    // The missing curve is reported during the call itself, before any frame runs, and its
    // callback never comes.
    EXPECT_EQ(ErrorEvents(), 1);
    Frames(3);
    EXPECT_EQ(completedFrame, -1);

    // A missing template is reported; the next setting is laid.
    auto args = AlongArgs({}, 1);
    args.AlongCurveSettings->push_back({nullptr, 1, {}, 1});
    args.AlongCurveSettings->push_back({star, 2, {}, 1});
    CurveLayoutEx::Along(math, args, caller->Destroyed);
    Frames(3);
    // The count carries on from the first failure: one for the missing curve and one for the
    // missing template.
    EXPECT_EQ(ErrorEvents(), 2);
    // The setting that failed leaves no empty entry, so positions in the result need not match
    // positions in the settings.
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_FLOAT_EQ(laid[0]->Distance(), 2);
}

TEST_F(CurveLayoutTest, ABlankTemplateNameLeavesTheCloneListedButUnplaced) {
    // The circle and centre take their names from the template, as "Star" gives "StarCircle", so a
    // blank name leaves nothing to name them after.
    star->GetEntity().SetName("  ");
    CurveLayoutEx::Along(math, AlongArgs({3}, 1), caller->Destroyed);
    Frames(2);
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0]->GetTransform().Parent(), nullptr);
    // With no circle or centre to hang from, the clone keeps the template's position.
    EXPECT_EQ(laid[0]->GetTransform().Position(), Vector3(5, 5, 5));
    EXPECT_EQ(caller->GetTransform().ChildCount(), 0);
}

TEST_F(CurveLayoutTest, SetDistanceAlongCurvePlacesOneTransform) {
    Engine::Entity* e = Engine::Entity::Create("Marker");
    // A scale other than one shows that placing the transform also resets its scale.
    e->GetTransform().SetLocalScale({3, 3, 3});
    CurveLayoutEx::SetDistanceAlongCurve(&e->GetTransform(), math, 7, {0, 90, 0});
    EXPECT_TRUE(Near(e->GetTransform().Position(), {7, 0, 0}));
    EXPECT_TRUE(Near(e->GetTransform().Forward(), {0, 0, -1}));  // +x turned 90 degrees about up
    EXPECT_EQ(e->GetTransform().LocalScale(), Vector3::One());

    CurveLayoutEx::SetDistanceAlongCurve(nullptr, math, 7, {});
    // A null transform is reported as an error and otherwise ignored.
    EXPECT_EQ(ErrorEvents(), 1);
}

TEST_F(CurveLayoutTest, CalcPositionAndRotationRefusesBadInput) {
    for (float distance : {-1.0f, std::nanf("")}) {
        // Holds a preset value, so the refusal has to write identity into it and not just return
        // zero.
        Quaternion q(1, 0, 0, 0);
        EXPECT_EQ(CurveUtility::CalcPositionAndRotation(math, distance, q, {}), Vector3::Zero());
        EXPECT_EQ(q, Quaternion::Identity());
    }
    Quaternion q(1, 0, 0, 0);
    EXPECT_EQ(CurveUtility::CalcPositionAndRotation(nullptr, 1, q, {}), Vector3::Zero());
    EXPECT_EQ(q, Quaternion::Identity());
}

TEST_F(CurveLayoutTest, GetCurvePointsRepeatsTheFirstPointOfAClosedCurve) {
    Curves::Curve* curve = math->GetCurve();
    curve->AddPoint(CurvePoint({10, 5, 0}));
    auto open = CurveUtility::GetCurvePoints(curve);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->size(), 3u);

    curve->SetClosed(true);
    auto closed = CurveUtility::GetCurvePoints(curve);
    // The first point is added again at the end, so three points become four and a line drawn
    // through them closes.
    ASSERT_EQ(closed->size(), 4u);
    EXPECT_EQ(closed->back().PositionWorld(), closed->front().PositionWorld());

    curve->Clear();
    // An empty result means a readable curve that has no points; no result at all, as below, means
    // that the points cannot be read, either because of the points mode or because the curve is
    // null.
    EXPECT_TRUE(CurveUtility::GetCurvePoints(curve)->empty());
    curve->SetPointsMode(Curves::PointsMode::Components);
    EXPECT_FALSE(CurveUtility::GetCurvePoints(curve).has_value());
    EXPECT_FALSE(CurveUtility::GetCurvePoints(nullptr).has_value());
}

}  // namespace
}  // namespace Korvan::SDK
