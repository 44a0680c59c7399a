// Ray casts: nearest hit, layer masks, triggers, shapes and their poses.
#include <string>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Engine {
namespace {

class RaycastTest : public Testing::TestWorld {
protected:
    template <class C>
    C* Make(const char* name, Vector3 at, int layer = 0) {
        Entity* e = World().CreateEntity(name);
        e->SetLayer(layer);
        e->GetTransform().SetPosition(at);
        return e->AddComponent<C>();
    }
};

TEST_F(RaycastTest, ReturnsTheNearestHitOnTheMaskWithPointNormalAndDistance) {
    Make<SphereCollider>("Near", {0, 0, 5}, 3);
    Make<SphereCollider>("Far", {0, 0, 10}, 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.GetCollider()->Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 4));
    EXPECT_EQ(hit.GetCollider()->Name(), "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));   // no direction
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::c_AllLayers).size(), 2u);
}

// A ray brings parked colliders back for itself: on the layer they are on now.
TEST_F(RaycastTest, AFarColliderIsHitOnTheLayerItWasMovedToWhileParked) {
    auto& physics = World().System<PhysicsWorld>();
    physics.SetFarMargin(1);
    Entity* mover = World().CreateEntity("Mover");
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    mover->AddComponent<SphereCollider>();
    auto* far = Make<SphereCollider>("Far", {0, 0, 50}, 3);
    Frames(10);
    ASSERT_EQ(physics.ParkedCount(), 1);
    far->GetEntity().SetLayer(4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, 1}, hit, 100, 1u << 4));
    EXPECT_EQ(hit.GetCollider()->Name(), "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 40}, {0, 0, 1}, 100, 1u << 3)) << "hit on the layer it left";
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    Make<SphereCollider>("Trigger", {0, 0, 5})->SetIsTrigger(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::c_AllLayers, QueryTriggerInteraction::Ignore));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, ShapesFollowTheirTransformAndScale) {
    auto* sphere = Make<SphereCollider>("Sphere", {0, 0, 5});
    RaycastHit hit;
    sphere->GetTransform().SetLocalScale({1, 3, 2});  // radius 0.5 x the largest scale
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    sphere->GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    sphere->SetCenter({0, 0, -1});  // local offset, scaled by 2 along z
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    auto* box = Make<BoxCollider>("Box", {5, 0, 0});
    box->SetSize({2, 2, 2});
    box->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-3f);  // a corner points at the ray

    auto* capsule = Make<CapsuleCollider>("Capsule", {0, 5, 0});
    capsule->SetDirection(CapsuleCollider::Axis::Y);
    capsule->SetHeight(4);
    capsule->SetRadius(0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

// The centre offset is scaled by the world scale, which any level of the chain can change: a
// mirror (a scale of -1) leaves the shape's size as it was but turns the offset round. Chains
// short and long enough to be walked each time; frames pass in between, as in a game.
TEST_F(RaycastTest, TheCentreOffsetFollowsAScaleChangedAnywhereUpTheChain) {
    for (int depth : {3, 6}) {
        for (int level = 0; level < depth; ++level) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", level " + std::to_string(level));
            std::vector<Entity*> chain{World().CreateEntity("Level0")};
            chain[0]->GetTransform().SetPosition({0, 0, 5});
            for (int i = 1; i < depth; ++i)
                chain.push_back(World().CreateEntity("Level" + std::to_string(i), &chain.back()->GetTransform()));
            auto* sphere = chain.back()->AddComponent<SphereCollider>();
            sphere->SetCenter({0, 0, 1});
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
            Frames(1);
            chain[static_cast<size_t>(level)]->GetTransform().SetLocalScale({1, 1, -1});
            Frames(1);
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
            chain[static_cast<size_t>(level)]->GetTransform().SetLocalScale({1, 1, 1});
            Frames(1);
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
            World().Destroy(chain[0]);
            Frames(1);
        }
    }
}

// A turn moves a collider without rebuilding it: an offset centre turns with it, a centred
// one stays on its position (a -0 component included, as a turn leaves it).
TEST_F(RaycastTest, ATurnCarriesTheCentreOffsetAndLeavesACentredShapeInPlace) {
    struct Case {
        Vector3 centre;
        Vector3 at;
        float distance;  // along +z from the origin once turned 90 degrees about y
    };
    for (const Case& c : {Case{{1, 0, 0}, {0, 0, 5}, 3.5f}, Case{{0, 0, 0}, {-0.0f, 0, 5}, 4.5f},
                          Case{{0, 0, 0}, {-0.0f, -0.0f, 5}, 4.5f}, Case{{-1, 0, 0}, {0, 0, 5}, 5.5f}}) {
        SCOPED_TRACE("centre x " + std::to_string(c.centre.x) + ", at x " + std::to_string(c.at.x));
        auto* sphere = Make<SphereCollider>("Turned", c.at);
        sphere->SetCenter(c.centre);
        Frames(1);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit), c.centre.x == 0);
        // Turned by 90 degrees about y, +x goes to -z: an offset of +1 comes 1 nearer.
        sphere->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        Frames(1);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        World().Destroy(&sphere->GetEntity());
        Frames(1);
    }
}

TEST_F(RaycastTest, MeshCollidersHitTheirTrianglesOrTheirHull) {
    auto* mesh = Make<MeshCollider>("Quad", {0, 0, 3});
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {0, 0, 1}));

    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});  // refused: indices outside the vertices
    EXPECT_TRUE(Debug::Contains(LogType::Error, "outside its 1 vertices"));
    EXPECT_EQ(mesh->Vertices().size(), 4u);
}

}  // namespace
}  // namespace Korvan::Engine
