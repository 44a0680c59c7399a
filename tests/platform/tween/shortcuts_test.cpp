/*
 * Checks the ready-made tweens for transforms and materials: moves, rotations, scales, shakes and
 * material properties. The tests start tweens on a target entity or a material, advance frames and
 * read the result back from the object itself. Much of the rest concerns lifetime: a tween does
 * not keep its target alive, a running one ends after the target has gone, and a paused or
 * completed one may stay behind without being found under the old address. Destroying an entity
 * takes effect at the end of a frame, so those tests let frames pass before they look.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace {
namespace Tw = Korvan::Tween;
using namespace Korvan::Engine;

class TweenShortcuts : public Korvan::Testing::TestWorld {
protected:
    Entity* entity = nullptr;
    // Belongs to entity, so after Destroy(entity) and a frame it is good only as an address to
    // compare, not to read through.
    Transform* transform = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        entity = Entity::Create("Target");
        transform = &entity->GetTransform();
    }
};

// The tolerance applies to each component on its own, not to the distance between the vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenShortcuts, MovesWorldAndLocalPositionsAndSingleAxes) {
    Entity* parent = Entity::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    transform->SetParent(&parent->GetTransform(), false);
    transform->SetLocalPosition({1, 2, 3});
    // The two tweens drive different axes of one transform at the same time, one in world and one
    // in local space, so each must leave the other's axis alone. Halfway, local x is (1 + 5) / 2 =
    // 3 and y is (2 - 2) / 2 = 0.
    Tw::MoveY(*transform, -2.0f, 1.0f).SetEase(Tw::Ease::Linear);
    Tw::LocalMoveX(*transform, 5.0f, 1.0f).SetEase(Tw::Ease::Linear);
    Seconds(0.5f);
    ExpectNear(transform->LocalPosition(), {3, 0, 3}, 1e-3f);
    Seconds(0.6f);
    // Local x of 5 plus the parent's 10 gives a world x of 15.
    ExpectNear(transform->Position(), {15, -2, 3});

    Tw::Move(*transform, {0, 0, 0}, 1.0f);
    Tw::LocalMove(*transform, {1, 1, 1}, 0.5f).SetDelay(1.0f);  // starts where the world move ended
    Seconds(1.6f);
    ExpectNear(transform->LocalPosition(), {1, 1, 1});
}

TEST_F(TweenShortcuts, LocalRotateTakesTheShortestWay) {
    transform->SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so halfway the rotation is 0.
    // Going the long way round, it would be at 180.
    Tw::LocalRotate(*transform, Vector3{0, 0, 10}, 1.0f).SetEase(Tw::Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), Quaternion::Euler(0, 0, 0)), 0.0f, 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), Quaternion::Euler(0, 0, 10)), 0.0f, 0.05f);
}

TEST_F(TweenShortcuts, RotateByAddedAnglesSpinsEndlesslyWithIncrementalLoops) {
    transform->SetLocalEulerAngles({0, 30, 0});
    // Incremental loops carry on from the last turn instead of jumping back, and -1 means they do
    // not end.
    Tw::LocalRotateBy(*transform, {0, 0, 360}, 1.0f).SetEase(Tw::Ease::Linear).SetLoops(-1, Tw::LoopType::Incremental);
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    Seconds(0.25f);
    // The added turn is multiplied on the right of the start rotation, so it spins about the
    // object's own z axis, already turned by 30 degrees about y.
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), start * Quaternion::Euler(0, 0, 90)), 0.0f, 0.1f);
    Seconds(1.25f);  // 1.5 turns
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), start * Quaternion::Euler(0, 0, 180)), 0.0f, 0.1f);
    // 101.5 turns in total, so the angle is again half a turn from the start. Rounding errors that
    // built up with each loop would show here.
    Seconds(100.0f);  // still turning, still precise
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), start * Quaternion::Euler(0, 0, 180)), 0.0f, 0.2f);
}

TEST_F(TweenShortcuts, ScaleUniformAndPerAxisAndFrom) {
    transform->SetLocalScale({2, 2, 2});
    // From makes 0.1 the start and the current scale of 2 the end. The start is written at once,
    // so the next check needs no frame.
    Tw::Scale(*transform, 0.1f, 0.3f).From().SetEase(Tw::Ease::Linear);
    ExpectNear(transform->LocalScale(), {0.1f, 0.1f, 0.1f});
    Seconds(0.4f);
    ExpectNear(transform->LocalScale(), {2, 2, 2});
    Tw::Scale(*transform, Vector3{2, 4, 2}, 1.0f).SetEase(Tw::Ease::Linear);
    Seconds(0.5f);
    ExpectNear(transform->LocalScale(), {2, 3, 2}, 1e-3f);
}

TEST_F(TweenShortcuts, TransformTweensTargetTheirTransformAndDieWithIt) {
    int kills = 0;
    Tw::Tween move = Tw::LocalMoveX(*transform, 5.0f, 1.0f).OnKill([&] { ++kills; });
    Tw::Tween shake = Tw::ShakePosition(*transform, 1.0f, 1.0f).OnKill([&] { ++kills; });
    // A getter/setter tween bound to an engine object through SetTarget.
    Tw::Tween custom = Tw::To([t = transform] { return t->LocalPosition().z; },
                              [t = transform](float v) { t->SetLocalPosition({0, 0, v}); }, 3.0f, 1.0f)
                           .SetTarget(transform)
                           .OnKill([&] { ++kills; });
    Frames(5);
    Destroy(entity);
    Frames(2);  // the entity goes at the end of the frame; the tweens notice at the next update
    EXPECT_EQ(kills, 3);
    EXPECT_FALSE(move || shake || custom);

    Entity* other = Entity::Create("Other");
    Tw::LocalMoveY(other->GetTransform(), 1.0f, 1.0f);
    Tw::Scale(other->GetTransform(), 2.0f, 1.0f);
    // Neither tween was given a target by hand: the shortcuts name the transform themselves, so
    // both are found and counted.
    EXPECT_EQ(Tw::KillTweensOf(&other->GetTransform()), 2);
}

// A paused or completed (kept) tween is not rendered, so it outlives the transform or material
// it drives. The address it names is then free for the next object made there: killing that
// object's tweens must not reach the old one. A target given by SetTarget still names it.
TEST_F(TweenShortcuts, KillTweensOfNeverReachesATweenWhoseTargetIsGone) {
    int kills = 0;
    auto material = std::make_shared<Material>("Glow");
    const void* oldMaterial = material.get();
    const int tag = 0;
    Tw::Tween paused = Tw::LocalMoveX(*transform, 5.0f, 1.0f).OnKill([&] { ++kills; });
    Tw::Tween kept = Tw::Scale(*transform, 2.0f, 0.1f).SetAutoKill(false).OnKill([&] { ++kills; });
    Tw::Tween glow = Tw::MaterialFloat(material, "_Outline", 1.0f, 0.1f).SetAutoKill(false).OnKill([&] { ++kills; });
    Tw::Tween tagged = Tw::LocalRotateBy(*transform, {0, 0, 90}, 1.0f).SetTarget(&tag);
    // Ten frames are about 0.17 s: past the 0.1 s of the two kept tweens, but well inside the 1 s
    // of the two that are paused next.
    Frames(10);
    paused.Pause();
    tagged.Pause();
    ASSERT_TRUE(kept.IsComplete() && glow.IsComplete());
    Destroy(entity);
    // Drops the last owner that the test holds. If the tween owned the material too, the old
    // address would still be in use.
    material.reset();
    Frames(2);
    EXPECT_EQ(Tw::KillTweensOf(transform), 0);
    EXPECT_EQ(Tw::KillTweensOf(oldMaterial), 0);
    EXPECT_EQ(kills, 0);
    // This tween's transform is gone as well, but SetTarget replaced the name it is found by. It
    // was paused before the entity was destroyed, so it is still there to be killed.
    EXPECT_EQ(Tw::KillTweensOf(&tag), 1);
}

TEST_F(TweenShortcuts, ShakesReturnExactlyToTheirOriginAndStayWithinTheirStrength) {
    const Vector3 origin{1.5f, -2.0f, 0.25f};
    const Vector3 strength{0.1f, 0.1f, 0.3f};
    transform->SetLocalPosition(origin);
    transform->SetLocalScale({2, 2, 2});
    transform->SetLocalEulerAngles({0, 0, 45});
    const Quaternion rotation = transform->LocalRotation();
    Tw::ShakePosition(*transform, 0.6f, strength, {.vibrato = 50, .randomness = 90});
    Tw::ShakeScale(*transform, 0.2f, 1.4f, {.vibrato = 50});
    Tw::ShakeRotation(*transform, 0.5f, 30.0f);
    float largest = 0.0f;
    // 34 frames are about 0.57 s, just short of the position shake's 0.6 s, so the limits are
    // checked while it still runs. The ten frames after the loop take all three shakes past their
    // ends.
    for (int frame = 0; frame < 34; ++frame) {
        Frames(1);
        const Vector3 d = transform->LocalPosition() - origin;
        EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
        EXPECT_LE(std::fabs(d.z), strength.z + 1e-5f);
        largest = std::max(largest, d.Magnitude());
    }
    EXPECT_GT(largest, 0.05f);  // it did shake
    Frames(10);
    // Compared exactly: the end must be the stored origin itself and not a sum of offsets that
    // nearly cancel out.
    EXPECT_EQ(transform->LocalPosition(), origin);
    EXPECT_EQ(transform->LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(Quaternion::Angle(transform->LocalRotation(), rotation), 0.0f, 1e-3f);
}

TEST_F(TweenShortcuts, ShakeWithoutFadeAndWithSnappingStillEndsAtTheOrigin) {
    transform->SetLocalPosition({100, 200, 0});
    // Without the fade the offsets do not shrink toward the end, so the return to the origin must
    // come from completing the tween.
    Tw::Tween t = Tw::ShakePosition(*transform, 0.5f, Vector3{20, 20, 0}, {.vibrato = 20, .snapping = true, .fadeOut = false});
    Frames(10);
    const Vector3 p = transform->LocalPosition();
    // Snapping gives whole numbers. The next check makes sure that the position has left the
    // origin, which is whole too.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_NE(p, Vector3(100, 200, 0));
    t.Complete();
    EXPECT_EQ(transform->LocalPosition(), Vector3(100, 200, 0));
}

TEST_F(TweenShortcuts, MaterialTweensChangeTheRenderersOwnCopyAndStopWhenItIsGone) {
    auto shared = std::make_shared<Material>("Fuse");
    // Set before the renderer makes its own copy, so that the copy starts at 1 as well. Halfway to
    // 0.4 it is then at 0.7.
    shared->SetFloat("_Outline", 1.0f);
    auto* renderer = entity->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    Tw::MaterialFloat(renderer->material(), "_Outline", 0.4f, 0.6f).SetEase(Tw::Ease::Linear).SetLoops(-1);
    Tw::MaterialOffset(renderer->material(), {0, 1}, 2.0f).SetEase(Tw::Ease::Linear);
    Seconds(0.3f);
    EXPECT_NEAR(renderer->material()->GetFloat("_Outline"), 0.7f, 0.01f);
    EXPECT_NEAR(renderer->material()->GetTextureOffset().y, 0.15f, 0.01f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Outline"), 1.0f);
    EXPECT_EQ(Tw::ActiveCount(), 2);
    // The first tween loops without end and the second has most of its 2 s left, so both can only
    // stop because their material is gone.
    renderer->SetSharedMaterial(shared);  // drops the renderer's copy: nothing keeps it
    Frames(1);
    EXPECT_EQ(Tw::ActiveCount(), 0);
}

}  // namespace
