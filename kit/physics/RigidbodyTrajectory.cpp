/*
 * Predicts a body's path by stepping copies of its position and velocity, leaving the body
 * unchanged. The shorter GetTrajectory overloads fill in zero vectors and lead to the full one for
 * their body type, which reads the body's state and passes it to detail::CalculateTrajectory. That
 * adds the force once, then calls CalculateNewPos for each point, feeding each result into the
 * next call. Collisions play no part in the result.
 */
#include "kit/physics/RigidbodyTrajectory.h"

#include "platform/engine/Entity.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"

namespace Korvan::SDK::RigidbodyTrajectory {

Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep) {
    return GetTrajectory(rigidbody, stepCount, timeBetweenStep, Engine::Vector3::Zero(), Engine::Vector3::Zero());
}
Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce) {
    return GetTrajectory(rigidbody, stepCount, timeBetweenStep, addedForce, Engine::Vector3::Zero());
}
Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce,
                         Engine::Vector3 transformVelocity) {
    // The negated comparison also rejects NaN, and the null test must come before the IsAlive
    // call.
    if (!(timeBetweenStep > 0) || stepCount <= 0 || !rigidbody || !rigidbody->IsAlive()) return std::nullopt;
    const bool kinematic = rigidbody->IsKinematic();
    const Engine::Vector3 velocity = kinematic ? Engine::Vector3::Zero() : rigidbody->Velocity();
    const Engine::Vector3 acceleration = rigidbody->UseGravity() && !kinematic ? Engine::Physics::Gravity() : Engine::Vector3::Zero();
    // Mass and drag are passed for a kinematic body too, so the added force is divided by its mass
    // and drag slows the predicted motion.
    return detail::CalculateTrajectory(rigidbody->GetTransform().Position(), rigidbody->Mass(), rigidbody->Drag(), velocity,
                                       acceleration, stepCount, timeBetweenStep, addedForce, transformVelocity);
}

Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep) {
    return GetTrajectory(rigidbody, stepCount, timeBetweenStep, Engine::Vector3::Zero(), Engine::Vector3::Zero());
}
Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce) {
    return GetTrajectory(rigidbody, stepCount, timeBetweenStep, addedForce, Engine::Vector3::Zero());
}
Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep,
                         Engine::Vector3 addedForce, Engine::Vector3 transformVelocity) {
    if (!(timeBetweenStep > 0) || stepCount <= 0 || !rigidbody || !rigidbody->IsAlive()) return std::nullopt;
    if (rigidbody->BodyType() != Engine::RigidbodyType2D::Dynamic) return std::nullopt;
    const Engine::Vector2 v = rigidbody->Velocity();
    // A 2D body scales gravity instead of switching it on or off; a scale of 0 leaves no
    // acceleration.
    const Engine::Vector2 g = Engine::Physics2D::Gravity() * rigidbody->GravityScale();
    // Velocity and gravity have no z here, so the points keep the transform's z unless the added
    // force or transformVelocity brings one.
    return detail::CalculateTrajectory(rigidbody->GetTransform().Position(), rigidbody->Mass(), rigidbody->Drag(), {v.x, v.y, 0},
                                       {g.x, g.y, 0}, stepCount, timeBetweenStep, addedForce, transformVelocity);
}

namespace detail {

Trajectory CalculateTrajectory(Engine::Vector3 rigidPos, float rigidMass, float rigidDrag, Engine::Vector3 rigidVelocity,
                               Engine::Vector3 acceleration, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce,
                               Engine::Vector3 transformVelocity) {
    // Mass is checked here because the added force is divided by it below; zero, negative or NaN
    // gives no trajectory.
    if (!(rigidMass > 0) || stepCount <= 0 || !(timeBetweenStep > 0)) return std::nullopt;
    // Force / mass * dt is a change of velocity: force 10 on mass 2 with dt = 0.02 adds 0.1, once,
    // before the first point.
    const float dt = Engine::Time::fixedDeltaTime();
    // The added force acts for one step.
    std::pair<Engine::Vector3, Engine::Vector3> state{rigidPos, rigidVelocity + transformVelocity + addedForce / rigidMass * dt};
    std::vector<Engine::Vector3> points;
    points.reserve(static_cast<size_t>(stepCount));
    for (int k = 0; k < stepCount; ++k) {
        // The state is stepped before it is stored, so the list begins one interval after the
        // start and leaves out the starting position.
        state = CalculateNewPos(rigidDrag, state.first, state.second, acceleration, timeBetweenStep);
        points.push_back(state.first);
    }
    return points;
}

std::pair<Engine::Vector3, Engine::Vector3> CalculateNewPos(float rigidDrag, Engine::Vector3 startPos, Engine::Vector3 v0,
                                                            Engine::Vector3 acceleration, float deltaTimeCount) {
    const float dt = Engine::Time::fixedDeltaTime();
    // Each step keeps this share of the velocity: dt = 0.02 and drag 5 keep 0.9. Without the
    // clamp, a drag above 1 / dt, here 50, would reverse the motion on each step.
    float damping = 1.0f - dt * rigidDrag;
    if (!(damping > 0)) damping = 0;
    Engine::Vector3 p = startPos, v = v0;
    const Engine::Vector3 halfStep = acceleration * (0.5f * dt * dt);
    // A fractional count rounds up: 2.5 runs n = 0, 1 and 2, three steps.
    for (int n = 0; static_cast<float>(n) < deltaTimeCount; ++n) {
        // Damping comes after the acceleration is added, so it also reduces this step's gain, and
        // the position then moves by the new velocity.
        v = (v + acceleration * dt) * damping;
        p = p + v * dt + halfStep;
    }
    return {p, v};
}

}  // namespace detail
}  // namespace Korvan::SDK::RigidbodyTrajectory
