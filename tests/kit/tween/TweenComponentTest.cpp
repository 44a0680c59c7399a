/*
 * Checks the tween components by letting world time run and reading what they leave in the
 * transform, the material and their tweener handle. Where the default fields will do, Make adds
 * the component to an active entity. Otherwise the entity is created inactive, configured and then
 * woken, because the tween is built from the fields found at waking. The tests drive a component
 * through Call, through enabling and disabling, or through RecreateTweener, and advance time with
 * Seconds or Frames. Reported errors land in a static event log shared by all tests, which the
 * fixture empties before each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/tween/AudioSourceFadeInTween.h"
#include "kit/tween/CycleRotationTween.h"
#include "kit/tween/ExplosionTween.h"
#include "kit/tween/HeartbeatScaleTween.h"
#include "kit/tween/HorizontalSlideHandTween.h"
#include "kit/tween/MainCameraShakeTween.h"
#include "kit/tween/MaterialOffsetTween.h"
#include "kit/tween/RestartButtonTween.h"
#include "kit/tween/ScorePanelTween.h"
#include "kit/tween/TapHandTween.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace {
using namespace Korvan::Engine;
using namespace Korvan::SDK;
namespace Tw = Korvan::Tween;
using Korvan::Services::AnalyticsService;

class TweenComponents : public Korvan::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
    }
    template <class T>
    T* Make(const char* name = "Object") {
        return Entity::Create(name)->AddComponent<T>();
    }
    // Counts the logged errors whose message contains the given part, so a test can show that a
    // fault was reported exactly once and not repeated.
    static int ErrorsContaining(const std::string& part) {
        int n = 0;
        for (const auto& e : AnalyticsService::Events())
            if (e.kind == "error" && e.message.find(part) != std::string::npos) ++n;
        return n;
    }
    // Brings the angle into the range around zero, so that 280 degrees reads as -80. A half turn
    // can come out with either sign, which is why the tests take the absolute value at 180.
    static float AngleZ(const Transform& t) { return Mathf::DeltaAngle(0.0f, t.LocalEulerAngles().z); }
};

TEST_F(TweenComponents, RestartOnCallStartsOverOnASecondCall) {
    auto* e = Make<ExplosionTween>();
    Entity& entity = e->GetEntity();
    ASSERT_TRUE(e->Tweener());
    EXPECT_FALSE(e->Tweener().IsPlaying());  // built paused
    e->Call();
    Seconds(0.1f);
    EXPECT_NEAR(e->Tweener().ElapsedTime(), 0.1f, 0.02f);
    // The second call comes in mid-shake. Time and scale must be back at the start when it
    // returns, as no frame runs before the two checks.
    e->Call();
    EXPECT_EQ(e->Tweener().ElapsedTime(), 0.0f);
    EXPECT_EQ(entity.GetTransform().LocalScale(), Vector3::One());  // back at its origin
    Seconds(0.15f);
    EXPECT_TRUE(entity.ActiveSelf());  // the first shake would have ended by now
    // This makes 0.25 s since the second call, enough for the shake to end and switch the entity
    // off.
    Seconds(0.1f);
    EXPECT_FALSE(entity.ActiveSelf());  // DisableOnCompleted
    EXPECT_EQ(entity.GetTransform().LocalScale(), Vector3::One());
    EXPECT_TRUE(e->Tweener().IsActive());  // kept for the next burst
    // The finished tween switched the entity off, so it has to be made active again before another
    // burst can be seen.
    entity.SetActive(true);
    e->Call();
    Seconds(0.1f);
    EXPECT_NE(entity.GetTransform().LocalScale(), Vector3::One());
}

TEST_F(TweenComponents, PlayWhenEnabledResumesWhereItWasPausedAndRestartWhenEnabledStartsAgain) {
    auto* spin = Make<CycleRotationTween>("Spin");  // one turn a second
    auto* hand = Make<HorizontalSlideHandTween>("Hand");
    Seconds(0.25f);
    EXPECT_NEAR(AngleZ(spin->GetTransform()), 90.0f, 1.5f);
    EXPECT_NEAR(hand->GetTransform().LocalPosition().x, 57.5f, 3.0f);
    spin->SetEnabled(false);
    hand->SetEnabled(false);
    // A whole second passes while both are disabled. The spin would make a full turn in that time
    // and end at 90 again, so the resumed angle below carries the proof too.
    Seconds(1.0f);
    EXPECT_NEAR(AngleZ(spin->GetTransform()), 90.0f, 1.5f);
    spin->SetEnabled(true);
    hand->SetEnabled(true);
    // The restart takes effect inside SetEnabled, before any frame has run.
    EXPECT_EQ(hand->GetTransform().LocalPosition().x, 0.0f);
    Seconds(0.25f);
    // The spin goes on from 90 degrees, and another quarter of a second brings it to 180. The hand
    // repeats the distance of its first quarter second.
    EXPECT_NEAR(std::fabs(AngleZ(spin->GetTransform())), 180.0f, 1.5f);
    EXPECT_NEAR(hand->GetTransform().LocalPosition().x, 57.5f, 3.0f);
}

TEST_F(TweenComponents, CycleRotationTurnsTheOtherWayWhenNotClockwise) {
    auto* cw = Make<CycleRotationTween>("Clockwise");
    Entity* other = Entity::Create("Counter");
    other->SetActive(false);  // configured before it wakes, as a cloned template would be
    auto* ccw = other->AddComponent<CycleRotationTween>();
    ccw->Clockwise = false;
    ccw->Speed = 360.0f;
    other->SetActive(true);
    // At 360 degrees a second, 0.25 s is a quarter turn, so the two differ only in sign.
    Seconds(0.25f);
    EXPECT_NEAR(AngleZ(cw->GetTransform()), 90.0f, 1.5f);
    EXPECT_NEAR(AngleZ(ccw->GetTransform()), -90.0f, 1.5f);
}

TEST_F(TweenComponents, RecreateTweenerRebuildsFromTheStartAndLeavesTheNewTweenPaused) {
    auto* spin = Make<CycleRotationTween>();
    spin->GetTransform().SetLocalEulerAngles({0, 0, 10});
    spin->RecreateTweener();  // picks up the start rotation
    // A recreated tween is paused, and switching the component off and on is what plays it.
    spin->SetEnabled(false);
    spin->SetEnabled(true);
    Seconds(0.25f);
    // This handle is copied so that the old tween can still be asked about after the component has
    // moved on to a new one.
    const Tw::Tween old = spin->Tweener();
    ASSERT_TRUE(old.IsPlaying());
    spin->Speed = 90.0f;  // a quarter turn a second
    spin->Clockwise = false;
    spin->RecreateTweener();
    EXPECT_FALSE(old.IsActive());
    ASSERT_TRUE(spin->Tweener());
    EXPECT_FALSE(spin->Tweener().IsPlaying());
    // The old tween had turned the object to about 100 degrees. Without the return to 10 the new
    // tween would take 100 as its start and every recreation would shift the object.
    EXPECT_NEAR(AngleZ(spin->GetTransform()), 10.0f, 0.1f);  // sent back to its start first
    Seconds(0.5f);
    EXPECT_NEAR(AngleZ(spin->GetTransform()), 10.0f, 0.1f);
    spin->SetEnabled(false);
    spin->SetEnabled(true);
    Seconds(1.0f);
    // Starting from 10 degrees, one second at 90 degrees the other way ends at -80.
    EXPECT_NEAR(AngleZ(spin->GetTransform()), -80.0f, 1.5f);
}

TEST_F(TweenComponents, HeartbeatPulsesOnlyTheChosenAxes) {
    Entity* e = Entity::Create("Heart");
    e->SetActive(false);
    e->GetTransform().SetLocalScale({2, 1, 3});
    auto* beat = e->AddComponent<HeartbeatScaleTween>();
    beat->Axis = {0, 1, 0};
    beat->HeartRate = 120.0f;  // two beats a second
    e->SetActive(true);
    float highest = 0.0f;
    // Looks at the scale after every frame, because the overshoot is brief and a single look at
    // the end could miss it. The axes left out are compared exactly, as they must not be written
    // with anything but their own value.
    for (int frame = 0; frame < 25; ++frame) {
        Frames(1);
        const Vector3 s = e->GetTransform().LocalScale();
        EXPECT_EQ(s.x, 2.0f);
        EXPECT_EQ(s.z, 3.0f);
        highest = std::max(highest, s.y);
    }
    EXPECT_GT(highest, 1.2f);  // out-elastic overshoots the 1.2 target
    EXPECT_TRUE(beat->Tweener().IsPlaying());
}

TEST_F(TweenComponents, ScorePanelPopsInFromATenthEveryEnabling) {
    Entity* e = Entity::Create("Panel");
    // The scale is set before the component is added, since the panel takes the scale it finds at
    // waking as the one to grow to. Set later, it would be overwritten by the tween.
    e->GetTransform().SetLocalScale({2, 2, 2});
    auto* panel = e->AddComponent<ScorePanelTween>();
    EXPECT_EQ(e->GetTransform().LocalScale(), Vector3(0.1f, 0.1f, 0.1f));  // at its start at once
    Seconds(0.4f);
    EXPECT_EQ(e->GetTransform().LocalScale(), Vector3(2, 2, 2));
    // The finished tween is kept and not killed, so enabling the panel again can play it from the
    // start.
    EXPECT_TRUE(panel->Tweener().IsComplete());
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_NEAR(e->GetTransform().LocalScale().x, 0.1f, 1e-6f);
}

TEST_F(TweenComponents, MainCameraShakeFindsTheMainCameraAndEndsAtItsPlace) {
    // Has to come before the camera is made: with no main camera there is nothing to put the shake
    // on.
    EXPECT_THROW(MainCameraShakeTween::Instance(), Korvan::NullReferenceException);
    Entity* cam = Entity::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetLocalPosition({0, 1, -10});
    // The camera has no shake component yet, so the first use of Instance adds one. The second use
    // must return the same object.
    MainCameraShakeTween& shake = MainCameraShakeTween::Instance();
    EXPECT_EQ(&shake.GetEntity(), cam);
    EXPECT_EQ(&MainCameraShakeTween::Instance(), &shake);
    shake.Call();
    Frames(2);  // within the 0.05 s delay
    EXPECT_EQ(cam->GetTransform().LocalPosition(), Vector3(0, 1, -10));
    Seconds(0.2f);
    const Vector3 d = cam->GetTransform().LocalPosition() - Vector3(0, 1, -10);
    EXPECT_GT(d.Magnitude(), 0.0f);
    // The offset is held against a limit for each axis, 0.3 along z and 0.1 along x, with a small
    // allowance for rounding.
    EXPECT_LE(std::fabs(d.z), 0.3f + 1e-5f);
    EXPECT_LE(std::fabs(d.x), 0.1f + 1e-5f);
    Seconds(0.5f);
    EXPECT_EQ(cam->GetTransform().LocalPosition(), Vector3(0, 1, -10));

    // A recorded instance that was destroyed is replaced.
    Destroy(&shake);
    Frames(1);
    // This call is what creates the replacement. The count of one after it shows that the
    // destroyed component is gone and that just one took its place on the same camera.
    EXPECT_NE(&MainCameraShakeTween::Instance(), nullptr);
    EXPECT_EQ(cam->GetComponents<MainCameraShakeTween>().size(), 1u);
}

TEST_F(TweenComponents, MaterialOffsetScrollsTheRenderersOwnMaterialAndReportsABadIndex) {
    auto shared = std::make_shared<Material>("Water");
    Entity* e = Entity::Create("River");
    e->SetActive(false);
    auto* renderer = e->AddComponent<MeshRenderer>();
    // Set as the shared material, so that a scroll written to the shared object instead of the
    // renderer's own copy would show in the check on Water.
    renderer->SetSharedMaterial(shared);
    auto* scroll = e->AddComponent<MaterialOffsetTween>();
    scroll->MeshRenderer = renderer;
    Entity* bad = Entity::Create("Broken");
    bad->SetActive(false);
    auto* badScroll = bad->AddComponent<MaterialOffsetTween>();
    badScroll->MeshRenderer = renderer;
    // The renderer has one material, so 0 is the only valid index.
    badScroll->MaterialIndex = 1;
    e->SetActive(true);
    bad->SetActive(true);
    Seconds(0.5f);
    EXPECT_NEAR(renderer->material()->GetTextureOffset().y, 0.25f, 0.02f);
    EXPECT_EQ(shared->GetTextureOffset().y, 0.0f);
    EXPECT_FALSE(badScroll->Tweener());
    EXPECT_EQ(ErrorsContaining("MaterialIndex 1 is outside"), 1);
    badScroll->SetEnabled(false);  // a component without a tween does nothing
    badScroll->SetEnabled(true);
    // Still one error: the fault is reported when the component wakes, and enabling it again does
    // not repeat it.
    EXPECT_EQ(ErrorsContaining("MaterialIndex"), 1);
}

TEST_F(TweenComponents, AKillFromOutsideClearsTheTweenAndLaterCallsDoNothing) {
    auto* tap = Make<TapHandTween>();
    auto* button = Make<RestartButtonTween>();
    auto* fade = Make<AudioSourceFadeInTween>();
    // This one never gets a tween, so it adds nothing to the number of active tweens counted at
    // the end.
    EXPECT_FALSE(fade->Tweener());
    Seconds(0.4f);
    EXPECT_LT(tap->GetTransform().LocalScale().x, 1.0f);
    // The tween is registered under the Transform, so that is the address to kill by. The
    // component's own handle must empty as well, or it would go on using a dead tween.
    EXPECT_EQ(Tw::KillTweensOf(&tap->GetTransform()), 1);
    EXPECT_FALSE(tap->Tweener());
    // Enabling again must not build a new tween after the kill, so the scale stays where it was
    // held.
    tap->SetEnabled(false);
    tap->SetEnabled(true);
    const Vector3 held = tap->GetTransform().LocalScale();
    Seconds(0.4f);
    EXPECT_EQ(tap->GetTransform().LocalScale(), held);

    Destroy(&button->GetEntity());
    Frames(1);
    EXPECT_EQ(Tw::ActiveCount(), 0);  // the button's shake died with it
    EXPECT_EQ(AnalyticsService::Events().size(), 0u);
}

TEST_F(TweenComponents, AClonedObjectGetsATweenOfItsOwn) {
    auto* spin = Make<CycleRotationTween>("Original");
    Seconds(0.25f);
    // Copied while the original is a quarter turn in, so the clone starts from 90 degrees with a
    // tween that has to be built anew.
    Entity* copy = Instantiate(spin->GetEntity());
    auto* copySpin = copy->GetComponent<CycleRotationTween>();
    ASSERT_TRUE(copySpin->Tweener());
    EXPECT_FALSE(copySpin->Tweener() == spin->Tweener());
    // Stops only the original. If the two shared a tween, the copy would stop as well and never
    // reach 180.
    spin->SetEnabled(false);
    Seconds(0.25f);
    EXPECT_NEAR(AngleZ(spin->GetTransform()), 90.0f, 1.5f);
    EXPECT_NEAR(std::fabs(AngleZ(copy->GetTransform())), 180.0f, 1.5f);
}

}  // namespace
