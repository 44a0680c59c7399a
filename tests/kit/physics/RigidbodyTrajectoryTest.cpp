// Rigid-body trajectory: the worked numbers, the null cases, kinematic and 2D bodies, drag, and
// the agreement of the prediction with the physics stand-in's own steps.
#include <gmock/gmock.h>

#include <cmath>

#include "kit/physics/RigidbodyTrajectory.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Vector3;
using RigidbodyTrajectory::GetTrajectory;

class RigidbodyTrajectoryTest : public Testing::TestWorld {
protected:
    RigidbodyTrajectoryTest() {
        Engine::Time::SetFixedDeltaTime(0.02f);
        Engine::Physics::SetGravity({0, -9.81f, 0});
    }
    Engine::Rigidbody* Body(Vector3 at = {}) {
        Engine::Entity* e = World().CreateEntity("Body");
        e->GetTransform().SetPosition(at);
        return e->AddComponent<Engine::Rigidbody>();
    }
};

TEST_F(RigidbodyTrajectoryTest, ABodyAtRestFallsByTheWorkedNumbers) {
    const auto points = GetTrajectory(Body(), 2, 1);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 2u);
    EXPECT_NEAR((*points)[0].y, -0.005886f, 1e-7f);  // v 0.1962 after a step, p = v dt + g dt^2 / 2
    EXPECT_NEAR((*points)[1].y, -0.015696f, 1e-7f);
    EXPECT_EQ((*points)[1].x, 0);
    // 2.5 fixed steps between points are three steps.
    Engine::Rigidbody* moving = Body({1, 0, 0});
    moving->SetUseGravity(false);
    moving->SetVelocity({1, 0, 0});
    EXPECT_NEAR(GetTrajectory(moving, 1, 2.5f)->front().x, 1.06f, 1e-6f);
}

TEST_F(RigidbodyTrajectoryTest, NullCasesKinematicBodiesForcesAndDrag) {
    Engine::Rigidbody* body = Body();
    EXPECT_FALSE(GetTrajectory(body, 0, 1));
    EXPECT_FALSE(GetTrajectory(body, 3, 0));
    EXPECT_FALSE(GetTrajectory(body, -1, 1));
    EXPECT_FALSE(GetTrajectory(static_cast<Engine::Rigidbody*>(nullptr), 3, 1));

    // Kinematic: its velocity and gravity are ignored; the transform velocity and the force act.
    Engine::Rigidbody* kinematic = Body();
    kinematic->SetIsKinematic(true);
    kinematic->SetVelocity({5, 5, 5});
    kinematic->SetMass(2);
    const auto line = GetTrajectory(kinematic, 3, 1, {0, 0, 100}, {1, 0, 0});
    ASSERT_TRUE(line);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR((*line)[k].x, 0.02f * (k + 1), 1e-6f);
        EXPECT_NEAR((*line)[k].y, 0, 1e-6f);
        EXPECT_NEAR((*line)[k].z, 0.02f * (k + 1), 1e-6f);  // 100 / 2 x 0.02 = 1 unit per second
    }

    // Drag x dt >= 1 stops the body within its first step.
    Engine::Rigidbody* dragged = Body();
    dragged->SetUseGravity(false);
    dragged->SetVelocity({3, 0, 0});
    dragged->SetDrag(50);
    const auto stopped = GetTrajectory(dragged, 3, 1);
    for (const Vector3& p : *stopped) EXPECT_EQ(p, Vector3::Zero());
    dragged->SetDrag(10);  // damping 0.8 per step
    EXPECT_NEAR(GetTrajectory(dragged, 1, 2)->front().x, 3 * 0.8f * 0.02f + 3 * 0.64f * 0.02f, 1e-6f);
}

TEST_F(RigidbodyTrajectoryTest, TwoDimensionalBodies) {
    Engine::Entity* e = World().CreateEntity("Body2D");
    e->GetTransform().SetPosition({0, 0, 4});
    auto* body = e->AddComponent<Engine::Rigidbody2D>();
    body->SetVelocity({1, 2});
    body->SetGravityScale(2);
    const auto points = GetTrajectory(body, 1, 1);
    ASSERT_TRUE(points);
    const float g = -9.81f * 2;
    const float vy = 2 + g * 0.02f;
    EXPECT_NEAR(points->front().x, 0.02f, 1e-6f);
    EXPECT_NEAR(points->front().y, vy * 0.02f + g * 0.5f * 0.02f * 0.02f, 1e-6f);
    EXPECT_EQ(points->front().z, 4);
    for (auto type : {Engine::RigidbodyType2D::Kinematic, Engine::RigidbodyType2D::Static}) {
        body->SetBodyType(type);
        EXPECT_FALSE(GetTrajectory(body, 1, 1));
    }
}

// Counts the fixed steps the world runs.
class FixedStepCounter : public Engine::Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

TEST_F(RigidbodyTrajectoryTest, ThePredictionFollowsThePhysicsStandIn) {
    Engine::Rigidbody* body = Body({0, 10, 0});
    body->GetEntity().AddComponent<Engine::SphereCollider>();
    body->SetVelocity({2, 4, 0});
    auto* counter = World().CreateEntity("Counter")->AddComponent<FixedStepCounter>();
    const auto predicted = GetTrajectory(body, 60, 1);
    ASSERT_TRUE(predicted);
    Frames(1);  // the counter starts with the first frame's fixed steps
    const int before = counter->steps;
    const Vector3 from = body->GetTransform().Position();
    const auto fromHere = GetTrajectory(body, 60, 1);
    while (counter->steps - before < 50) Frames(1);
    const int n = counter->steps - before;
    const Vector3 actual = body->GetTransform().Position();
    // Both step the velocity the same way (v += g dt); the physics stand-in then moves by v dt,
    // the prediction by v dt + g dt^2 / 2. So the prediction lies lower by n g dt^2 / 2 after n
    // steps and agrees otherwise, up to float rounding.
    const float expectedGap = static_cast<float>(n) * 0.5f * 9.81f * 0.02f * 0.02f;
    const Vector3 p = (*fromHere)[static_cast<size_t>(n - 1)];
    EXPECT_NEAR(p.x, actual.x, 1e-3f);
    EXPECT_NEAR(actual.y - p.y, expectedGap, 1e-3f);
    EXPECT_GT(Vector3::Distance(from, actual), 1.0f);  // it did fly
}

}  // namespace
}  // namespace Korvan::SDK
