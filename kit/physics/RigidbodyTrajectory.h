#pragma once
// Predicted future positions of a physics body (an aiming line): its motion stepped forward with
// the fixed physics time step, gravity and linear drag, optionally after a force that acts for
// one step and an extra starting velocity. Points are world positions, `timeBetweenStep` fixed
// steps apart; null (empty) when nothing can be predicted.
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"

namespace Korvan::SDK::RigidbodyTrajectory {

using Trajectory = std::optional<std::vector<Engine::Vector3>>;

// Null for a missing body, stepCount <= 0 or timeBetweenStep not above 0. A kinematic body moves
// only by `transformVelocity` and the added force (its velocity and gravity are ignored).
Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep);
Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce);
Trajectory GetTrajectory(const Engine::Rigidbody* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce,
                         Engine::Vector3 transformVelocity);
// As above for a 2D body; null too when the body is not dynamic.
Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep);
Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce);
Trajectory GetTrajectory(const Engine::Rigidbody2D* rigidbody, int stepCount, float timeBetweenStep,
                         Engine::Vector3 addedForce, Engine::Vector3 transformVelocity);

namespace detail {
Trajectory CalculateTrajectory(Engine::Vector3 rigidPos, float rigidMass, float rigidDrag, Engine::Vector3 rigidVelocity,
                               Engine::Vector3 acceleration, int stepCount, float timeBetweenStep, Engine::Vector3 addedForce,
                               Engine::Vector3 transformVelocity);
// Steps (position, velocity) once per whole number n >= 0 below `deltaTimeCount`.
std::pair<Engine::Vector3, Engine::Vector3> CalculateNewPos(float rigidDrag, Engine::Vector3 startPos, Engine::Vector3 v0,
                                                            Engine::Vector3 acceleration, float deltaTimeCount);
}  // namespace detail

}  // namespace Korvan::SDK::RigidbodyTrajectory
