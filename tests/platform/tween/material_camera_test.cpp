/*
 * Checks materials, renderers and cameras through their public calls, each test building its own
 * objects on a shared fixture. The material tests cover named floats, texture offsets and writes
 * through a reusable slot. The renderer test follows one material from shared to instanced to
 * cloned, so its steps depend on their order. The camera tests pick the main camera by tag and
 * state, then convert points between viewport, screen and world, with z carrying the depth in
 * front of the camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Screen.h"
#include "tests/support/TestWorld.h"

namespace {
using namespace Korvan::Engine;

class RenderModels : public Korvan::Testing::TestWorld {};

// The tolerance is absolute and applies to each component separately, so pixel-sized values need a
// larger one than world units.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RenderModels, MaterialPropertiesAndTextureOffsets) {
    Material m("Balloon");
    EXPECT_FALSE(m.HasFloat("_Outline"));
    EXPECT_EQ(m.GetFloat("_Outline"), 0.0f);
    m.SetFloat("_Outline", 0.3f);
    m.SetFloat("_Outline", 0.5f);
    EXPECT_TRUE(m.HasFloat("_Outline"));
    EXPECT_EQ(m.GetFloat("_Outline"), 0.5f);
    // Writing index 2 on a material with no offsets grows the count to 3. The skipped indices read
    // as zero, and so does index 7 past the end; only a negative index throws.
    m.SetTextureOffset(2, {0.5f, 1.0f});
    EXPECT_EQ(m.TextureCount(), 3);
    EXPECT_EQ(m.GetTextureOffset(2), Vector2(0.5f, 1.0f));
    EXPECT_EQ(m.GetTextureOffset(0), Vector2());
    EXPECT_EQ(m.GetTextureOffset(7), Vector2());
    EXPECT_THROW(m.SetTextureOffset(-1, {}), Korvan::ArgumentException);
}

// A slot write lands where SetFloat(name) would, also after properties added later, in the
// copy it was taken from, and after the material is assigned over with another property order.
TEST_F(RenderModels, MaterialFloatSlotWritesTheNamedProperty) {
    Material m("Fuse");
    m.SetFloat("_Glow", 1.0f);
    // One slot serves every write below, so it has to stay right while the set of properties
    // changes around it.
    Material::FloatSlot slot;
    m.SetFloat(slot, "_Outline", 0.25f);  // missing: added, as SetFloat would
    EXPECT_TRUE(m.HasFloat("_Outline"));
    EXPECT_EQ(m.GetFloat("_Outline"), 0.25f);
    m.SetFloat("_Pulse", 2.0f);
    m.SetFloat(slot, "_Outline", 0.5f);
    EXPECT_EQ(m.GetFloat("_Outline"), 0.5f);
    EXPECT_EQ(m.GetFloat("_Glow"), 1.0f);
    EXPECT_EQ(m.GetFloat("_Pulse"), 2.0f);

    const Material copy = m;
    m.SetFloat(slot, "_Outline", 0.75f);
    EXPECT_EQ(copy.GetFloat("_Outline"), 0.5f);
    EXPECT_EQ(m.GetFloat("_Outline"), 0.75f);

    // The order here is _Outline, _Glow, whereas m got _Glow first. A slot relying on a remembered
    // position alone would overwrite _Glow, which the check for 4 would catch.
    Material other("Other");
    other.SetFloat("_Outline", 3.0f);
    other.SetFloat("_Glow", 4.0f);
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "move-assigned" : "copy-assigned");
        // A fresh copy for each pass, because the move may empty it while other must keep its
        // values.
        Material source = other;
        if (move)
            m = std::move(source);
        else
            m = source;
        m.SetFloat(slot, "_Outline", 5.0f);
        EXPECT_EQ(m.GetFloat("_Outline"), 5.0f);
        EXPECT_EQ(m.GetFloat("_Glow"), 4.0f);
        EXPECT_FALSE(m.HasFloat("_Pulse"));
    }
}

TEST_F(RenderModels, RendererCopiesSharedMaterialsOnFirstAccessOnly) {
    auto shared = std::make_shared<Material>("Fuse");
    auto second = std::make_shared<Material>("Rim");
    Entity* e = Entity::Create("Balloon");
    auto* r = e->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    r->SetSharedMaterials({shared, second});
    std::shared_ptr<Material> own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Fuse (Instance)");
    EXPECT_EQ(r->material(), own);  // the same copy from now on
    EXPECT_EQ(r->sharedMaterial(), own);
    // Asking for material() replaced only the first entry. The second is still the shared one
    // until materials() is called on the next line, so these two checks can't be swapped.
    EXPECT_EQ(r->sharedMaterials()[1], second);
    EXPECT_NE(r->materials()[1], second);
    own->SetColor(Color::Red());
    EXPECT_EQ(shared->color(), Color::White());

    // A clone shares the original's copy until it asks for its own.
    Entity* clone = Instantiate(*e);
    auto* cr = clone->GetComponent<MeshRenderer>();
    // Must be read before the clone's material() call, which gives the clone its own copy. That
    // copy is made from the instance already turned red, hence the red below.
    EXPECT_EQ(cr->sharedMaterial(), own);
    EXPECT_NE(cr->material(), own);
    EXPECT_EQ(cr->material()->color(), Color::Red());
}

TEST_F(RenderModels, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Entity* untagged = Entity::Create("Side");
    untagged->AddComponent<Camera>();
    Entity* disabled = Entity::Create("Off");
    disabled->SetTag("MainCamera");
    disabled->AddComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Entity* main = Entity::Create("Main Camera");
    main->SetTag("MainCamera");
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // Deactivating the entity is enough; the camera component itself is not disabled here.
    main->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderModels, OrthographicCameraMapsScreenAndViewportToWorld) {
    Screen::SetSize(1080, 1920);
    Entity* e = Entity::Create("Camera");
    e->GetTransform().SetPosition({1, 2, -10});
    auto* cam = e->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {1, 2, 0});
    // Half the height is the orthographic size, 5, and half the width is 5 * 0.5625 = 2.8125. The
    // top right corner is therefore at x 1 + 2.8125 and y 2 + 5 = 7, and depth 10 from z -10 gives
    // 0.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {1 + 2.8125f, 7, 0});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1 - 2.8125f, -3, 0});
    ExpectNear(cam->WorldToScreenPoint({1 + 2.8125f, 7, 0}), {1080, 1920, 10}, 1e-2f);
    // A camera turned to look along +x: its right is -z.
    e->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Depth 4 now runs along x, and the half width of 2.8125 to the right is subtracted from z.
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 4}), {1 + 4, 2, -10 - 2.8125f});
    // The aspect follows the screen, and is 1 for a screen with no height.
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    Screen::SetSize(640, 0);
    EXPECT_EQ(cam->aspect(), 1.0f);
}

TEST_F(RenderModels, PerspectiveCameraRoundTrips) {
    Entity* e = Entity::Create("Camera");
    e->GetTransform().SetPosition({0, 0, -5});
    e->GetTransform().SetRotation(Quaternion::Euler(20, -30, 0));
    auto* cam = e->AddComponent<Camera>();
    cam->SetFieldOfView(90.0f);
    // A fixed aspect keeps the result independent of the screen's shape.
    cam->SetAspect(1.0f);
    // At depth 1 with a 90 degree view, the top edge is 1 unit above the axis.
    e->GetTransform().SetRotation(Quaternion::Identity());
    // Half of 90 degrees has a tangent of 1, so y is 1 at depth 1, and z is -5 + 1 = -4.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1.0f, 1.0f}), {0, 1, -4});
    e->GetTransform().SetRotation(Quaternion::Euler(20, -30, 0));
    const Vector3 world{0.7f, -1.2f, 3.0f};
    const Vector3 screen = cam->WorldToScreenPoint(world);
    // The screen point is passed back whole, since its z holds the depth needed to undo the
    // projection.
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
}

}  // namespace
