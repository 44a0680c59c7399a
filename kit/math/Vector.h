#pragma once
// Angles and rotations in degrees; a missing axis means forward (0, 0, 1).
#include "platform/engine/Entity.h"
#include "platform/engine/Math.h"

namespace Korvan::Module {

class Vector {
public:
    // The unsigned angle between the vectors, signed by axis . (form x to) (zero counts as positive).
    static float AngleOfDirection(Engine::Vector3 form, Engine::Vector3 to, Engine::Vector3 axis = Engine::Vector3::Forward());
    static Engine::Vector3 AngleToEuler(float angle, Engine::Vector3 axis = Engine::Vector3::Forward());
    static Engine::Quaternion AngleToQuaternion(float angle, Engine::Vector3 axis = Engine::Vector3::Forward());
    static Engine::Quaternion EulerToQuaternion(Engine::Vector3 eulerAngle);
    // The rotation's angle in degrees, and its axis.
    static float QuaternionToAngle(Engine::Quaternion quaternion, Engine::Vector3& axis);
    // Rotates in local space by AngleToEuler(angle, axis); nothing for a missing object.
    static void Rotate(Engine::Entity* gObj, float angle, Engine::Vector3 axis = Engine::Vector3::Forward());
    static void Rotate(Engine::Transform* trans, float angle, Engine::Vector3 axis = Engine::Vector3::Forward());
    static Engine::Vector3 Rotate(Engine::Vector3 vector, float angle, Engine::Vector3 axis = Engine::Vector3::Forward());
};

}  // namespace Korvan::Module
