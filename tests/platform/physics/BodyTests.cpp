// Rigid bodies: gravity, drag, force modes, the explosion force, pose write-back, determinism.
#include <cmath>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Engine {
namespace {

// Checks rigid body motion against closed-form results worked out by hand. The tests share a
// fixture that makes a body and then calls the physics system's fixed step directly, so the number
// of steps is exact and expected values can be written in terms of c_Dt. Forces are queued on a
// body first and show up in its velocity and pose after the next step. The determinism test
// instead builds its own worlds and runs whole frames.
constexpr float c_Dt = 0.02f;

class BodyTest : public Testing::TestWorld {
protected:
    // The small radius matters to callers: it sets the resting height in the collision test and
    // keeps bodies placed units apart from touching. Without a collider the body has no shape, yet
    // must still move.
    Rigidbody* MakeBody(Vector3 at, bool withCollider = true) {
        Entity* e = World().CreateEntity("Body");
        e->GetTransform().SetPosition(at);
        if (withCollider) e->AddComponent<SphereCollider>()->SetRadius(0.1f);
        return e->AddComponent<Rigidbody>();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) World().System<PhysicsWorld>().FixedStep(c_Dt);
    }
};

TEST_F(BodyTest, GravityMovesDynamicBodiesAndWritesThePoseBack) {
    for (bool withCollider : {true, false}) {
        Rigidbody* rb = MakeBody({0, 10, 0}, withCollider);
        Step(10);
        // Semi-implicit Euler: v_k = k g dt, y drops by g dt^2 (1 + 2 + ... + 10).
        EXPECT_NEAR(rb->Velocity().y, -9.81f * 10 * c_Dt, 1e-4f) << withCollider;
        // The sum is 55 because velocity is updated before position, giving y of about 9.784.
        // Moving first would sum to 45 and end near 9.823, far outside the tolerance.
        EXPECT_NEAR(rb->GetTransform().Position().y, 10 - 9.81f * c_Dt * c_Dt * 55, 1e-4f) << withCollider;
        World().DestroyImmediate(&rb->GetEntity());
    }
}

TEST_F(BodyTest, KinematicAndGravityFreeBodiesStayPut) {
    // Gravity stays on for this body, so being kinematic has to cancel both gravity and the
    // impulse.
    Rigidbody* kinematic = MakeBody({0, 0, 0});
    kinematic->SetIsKinematic(true);
    kinematic->AddForce({100, 0, 0}, ForceMode::Impulse);  // ignored
    Rigidbody* floating = MakeBody({5, 0, 0});
    floating->SetUseGravity(false);
    Step(5);
    EXPECT_EQ(kinematic->GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(floating->GetTransform().Position(), (Vector3{5, 0, 0}));
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Row {
        ForceMode mode;
        float expectedDeltaV;  // for a push of 10 on a body of mass 2 over one step of 0.02 s
    };
    // With c_Dt = 0.02 the rows expect 0.1, 0.2, 5 and 10: Force and Impulse divide by the mass,
    // Force and Acceleration multiply by the step.
    for (Row row : {Row{ForceMode::Force, 10.0f / 2 * c_Dt}, Row{ForceMode::Acceleration, 10.0f * c_Dt},
                    Row{ForceMode::Impulse, 10.0f / 2}, Row{ForceMode::VelocityChange, 10.0f}}) {
        Rigidbody* rb = MakeBody({0, 0, 0});
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, row.mode);
        Step();
        EXPECT_NEAR(rb->Velocity().x, row.expectedDeltaV, 1e-5f) << static_cast<int>(row.mode);
        EXPECT_NEAR(rb->GetTransform().Position().x, row.expectedDeltaV * c_Dt, 1e-6f);
        Step();  // a force acts for one step only
        EXPECT_NEAR(rb->Velocity().x, row.expectedDeltaV, 1e-5f);
        // The Force row moves its body just 0.004 in two steps, so a body left behind would
        // overlap the next one at the origin and the contact would disturb its velocity.
        World().DestroyImmediate(&rb->GetEntity());
    }
}

TEST_F(BodyTest, DragSlowsTheBodyEachStep) {
    Rigidbody* rb = MakeBody({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(5);
    rb->SetVelocity({1, 0, 0});
    Step(3);
    // Each step divides the velocity by 1 + 5 * 0.02 = 1.1, leaving about 0.751 after three.
    // Multiplying by 1 - 0.1 instead would give 0.729 and fail.
    EXPECT_NEAR(rb->Velocity().x, std::pow(1.0f / (1 + 5 * c_Dt), 3.0f), 1e-5f);
}

TEST_F(BodyTest, ExplosionPushesAlongTheLoweredLineAndFallsOffToTheRadius) {
    struct Row {
        Vector3 body;
        float upwards;
        Vector3 expectedDirection;
        float expectedScale;  // 1 - distance / radius
    };
    const Vector3 centre{0, 0, 0};
    const float radius = 4;
    // The upward modifier lowers the point that sets the direction, but the falloff still uses the
    // distance to the real centre: the third row is 2 away, so 1 - 2/4 = 0.5.
    const std::vector<Row> rows = {
        {{1, 0, 0}, 0, {1, 0, 0}, 0.75f},
        {{0, 0, 3}, 0, {0, 0, 1}, 0.25f},
        {{2, 0, 0}, 2, Vector3{2, 2, 0}.Normalized(), 0.5f},  // lowered point (0, -2, 0)
        {{0, 0, 4}, 0, {0, 0, 0}, 0.0f},                       // on the radius: nothing left
        {{5, 0, 0}, 0, {0, 0, 0}, 0.0f},                       // beyond it: nothing
    };
    for (const Row& row : rows) {
        Rigidbody* rb = MakeBody(row.body);
        rb->SetUseGravity(false);
        // VelocityChange leaves mass and step length out, so the first row's speed is simply 10 *
        // 0.75 = 7.5.
        rb->AddExplosionForce(10, centre, radius, row.upwards, ForceMode::VelocityChange);
        Step();
        const Vector3 v = rb->Velocity();
        const Vector3 expected = row.expectedDirection * (10 * row.expectedScale);
        EXPECT_NEAR(v.x, expected.x, 1e-4f) << row.body;
        EXPECT_NEAR(v.y, expected.y, 1e-4f) << row.body;
        EXPECT_NEAR(v.z, expected.z, 1e-4f) << row.body;
        World().DestroyImmediate(&rb->GetEntity());
    }
}

TEST_F(BodyTest, ExplosionInForceModeActsAsAContinuousForceOverOneStep) {
    Rigidbody* rb = MakeBody({0, 1, 0});
    rb->SetUseGravity(false);
    rb->SetMass(0.5f);
    // The pin's throw: strength 100, radius 3, upward modifier 100, 1 unit above the bomb.
    rb->AddExplosionForce(100, {0, 0, 0}, 3, 100, ForceMode::Force);
    Step();
    // The body is straight above the centre, so lowering that point keeps the push vertical. The
    // result is 100 * 2/3 / 0.5 * 0.02, about 2.67.
    EXPECT_NEAR(rb->Velocity().y, 100 * (1 - 1.0f / 3) / 0.5f * c_Dt, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-6f);
}

TEST_F(BodyTest, BodyAddedAtRunTimeIsThrownAndCarriesItsChildren) {
    // A balloon that a bomb throws: a trigger model below it, then a sphere and a body on it.
    Entity* balloon = World().CreateEntity("Balloon");
    Entity* model = World().CreateEntity("Model", &balloon->GetTransform());
    model->AddComponent<SphereCollider>()->SetIsTrigger(true);
    // A frame passes first, so the body joins a hierarchy that has already been running.
    Frames(1);
    balloon->AddComponent<SphereCollider>();
    Rigidbody* rb = balloon->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->AddExplosionForce(10, {-1, 0, 0}, 3, 0, ForceMode::Impulse);
    Step(5);
    EXPECT_GT(balloon->GetTransform().Position().x, 0.1f);
    EXPECT_EQ(model->GetTransform().Position(), balloon->GetTransform().Position());
    RaycastHit hit;
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({balloon->GetTransform().Position().x, 5, 0}, Vector3::Down(), hit));
    // The child's trigger sphere coincides with the balloon's own, so whichever is hit must lead
    // to the parent's body.
    EXPECT_EQ(hit.GetRigidbody(), rb);
}

TEST_F(BodyTest, SolidBodiesCollide) {
    Rigidbody* falling = MakeBody({0, 2, 0});
    Entity* floor = World().CreateEntity("Floor");
    floor->AddComponent<SphereCollider>()->SetRadius(1);
    // Two seconds are ample: falling 0.9 to the contact height of 1 + 0.1 takes about 0.43 s, and
    // the rest lets the body settle.
    Step(100);
    // Resting on top of the floor sphere rather than falling through it.
    EXPECT_NEAR(falling->GetTransform().Position().y, 1.1f, 0.05f);
}

TEST_F(BodyTest, AHeadlessRunWithAFixedDeltaIsDeterministic) {
    auto run = [] {
        std::vector<Vector3> out;
        auto world = std::make_unique<Engine::World>();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            Entity* e = world->CreateEntity("B");
            // Neighbours start about 0.34 apart, less than their 0.4 diameter, so contacts between
            // bodies are part of what must repeat.
            e->GetTransform().SetPosition({0.15f * i, 1.0f + 0.3f * i, 0.05f * i});
            e->AddComponent<SphereCollider>()->SetRadius(0.2f);
            bodies.push_back(e->AddComponent<Rigidbody>());
        }
        world->CreateEntity("Floor")->AddComponent<SphereCollider>()->SetRadius(0.5f);
        bodies[0]->AddExplosionForce(50, {0, 0, 0}, 5, 1, ForceMode::Impulse);
        world->StepFrames(120, 1.0f / 60);
        // Positions are copied out here because the bodies die with the world when the lambda
        // returns.
        for (Rigidbody* rb : bodies) out.push_back(rb->GetTransform().Position());
        return out;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    // Guards against an empty pass: two runs in which nothing moved would also be equal.
    EXPECT_NE(first[0], (Vector3{0, 1, 0}));
}

}  // namespace
}  // namespace Korvan::Engine
