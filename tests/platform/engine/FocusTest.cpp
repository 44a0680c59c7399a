/*
 * Checks the measure of how far a sphere lies beyond the nearest focus, where a focus is a set of
 * spheres given by a source or the view of a camera. The tests hand over their sources, call
 * Refresh, and only then ask Gap: above zero means far, zero or less means near. With no focus at
 * all everything counts as near. The last test covers Travel and Epoch, which tell how long an
 * earlier "far" answer may be kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Focus.h"
#include "tests/support/TestWorld.h"

namespace {
using namespace Korvan::Engine;

class FocusTest : public Korvan::Testing::TestWorld {
protected:
    Focus& focus = Focus::Of(*world);
    int source = 0;  // the address names the source

    // A field of view of 60 degrees with aspect 1 gives a half angle of 30 degrees both ways. From
    // z = -10 the view therefore reaches about 5.77 to each side at the origin.
    Camera* MakeCamera(Vector3 at) {
        Entity* e = world->CreateEntity("Camera");
        e->GetTransform().SetPosition(at);
        auto* camera = e->AddComponent<Camera>();
        camera->SetFieldOfView(60);
        camera->SetAspect(1);
        return camera;
    }
};

TEST_F(FocusTest, SpheresAnswerHowFarBeyondTheNearestOfThemASphereLies) {
    EXPECT_LE(focus.Gap({1000, 0, 0}, 0), 0.0f) << "without a focus nothing is far";
    focus.SetSpheres(&source, {{{0, 0, 0}, 2}, {{10, 0, 0}, 1}}, false);
    focus.Refresh();
    struct Case {
        Vector3 centre;
        float reach;
        float gap;
    };
    // The gap is the distance between centres less both radii, taken for the nearest sphere. At x
    // = 5 with reach 1 the first gives 5 - 2 - 1 = 2 and the second 5 - 1 - 1 = 3, so 2 is the
    // answer. An overlap gives a negative gap: 2.5 - 2 - 1 = -0.5.
    for (const Case& c : std::vector<Case>{{{5, 0, 0}, 1, 2}, {{5, 0, 0}, 0, 3}, {{0, 2.5f, 0}, 1, -0.5f}, {{-6, 0, 0}, 0.5f, 3.5f}})
        EXPECT_FLOAT_EQ(focus.Gap(c.centre, c.reach), c.gap) << c.centre.x << "," << c.centre.y;
    // The same source address replaces the earlier spheres. An infinite radius makes any place
    // near.
    focus.SetSpheres(&source, {{{0, 0, 0}, std::numeric_limits<float>::infinity()}}, false);
    focus.Refresh();
    EXPECT_LE(focus.Gap({1e6f, 0, 0}, 0), 0.0f);
    focus.ClearSpheres(&source);
    focus.Refresh();
    EXPECT_LE(focus.Gap({1e6f, 0, 0}, 0), 0.0f);
}

TEST_F(FocusTest, AViewIsNearWhereTheCameraSeesAndOnlyWhileItIsEnabled) {
    Camera* camera = MakeCamera({0, 0, -10});
    focus.AddView(*camera, 0.5f);
    focus.Refresh();
    EXPECT_LE(focus.Gap({0, 0, 0}, 0), 0.0f);
    EXPECT_LE(focus.Gap({5.9f, 0, 0}, 0), 0.0f) << "inside the right edge (tan 30 x 10 = 5.77) with the margin";
    EXPECT_GT(focus.Gap({20, 0, 0}, 1), 0.0f);
    EXPECT_GT(focus.Gap({0, 0, -11}, 0.2f), 0.0f) << "behind the camera";
    EXPECT_GT(focus.Gap({0, -30, 0}, 1), 0.0f);
    EXPECT_LE(focus.Gap({0, -6.5f, 0}, 1), 0.0f) << "its reach crosses the lower edge";
    camera->SetEnabled(false);
    focus.Refresh();
    EXPECT_LE(focus.Gap({20, 0, 0}, 1), 0.0f) << "a disabled camera is no focus, and then none is left";
}

// A "far" answer may stand while the focus travelled less than the gap: check that the gap
// never shrinks by more than the travel, and that what moves planes otherwise starts an epoch.
TEST_F(FocusTest, TravelBoundsHowMuchNearerAnythingCanHaveComeAndTurnsStartAnEpoch) {
    Camera* camera = MakeCamera({0, 0, -10});
    focus.AddView(*camera, 0);
    focus.SetSpheres(&source, {{{0, 0, 0}, 1}}, false);
    focus.Refresh();
    const Vector3 probe{14, -9, 0};
    float gap = focus.Gap(probe, 0.5f);
    double travel = focus.Travel();
    const uint64_t epoch = focus.Epoch();
    for (int i = 1; i <= 6; ++i) {
        camera->GetTransform().SetPosition({1.5f * i, -1.0f * i, -10});
        // One sphere before and one after, passed with true: the same item in a new place. It
        // moves about 1.56 per step and the camera about 1.80.
        focus.SetSpheres(&source, {{{1.0f * i, -1.2f * i, 0}, 1}}, true);
        focus.Refresh();
        const float now = focus.Gap(probe, 0.5f);
        // The small allowance covers float rounding only.
        EXPECT_GE(now, gap - static_cast<float>(focus.Travel() - travel) - 1e-4f) << "step " << i;
        EXPECT_GT(focus.Travel(), travel);
        gap = now;
        travel = focus.Travel();
    }
    EXPECT_EQ(focus.Epoch(), epoch) << "moving alone keeps the epoch";
    // A turn sweeps distant points by more than any fixed distance, so travel cannot bound it and
    // a new epoch must begin.
    camera->GetTransform().SetRotation(Quaternion::Euler(0, 10, 0));
    focus.Refresh();
    EXPECT_NE(focus.Epoch(), epoch);
    const uint64_t turned = focus.Epoch();
    focus.SetSpheres(&source, {{{0, 0, 0}, 1}, {{3, 0, 0}, 1}}, true);  // a new item is no move
    focus.Refresh();
    EXPECT_NE(focus.Epoch(), turned);
}

}  // namespace
