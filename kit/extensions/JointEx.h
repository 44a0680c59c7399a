#pragma once
// Joint extensions.
#include "platform/physics/FixedJoint2D.h"

namespace Korvan::SDK::JointEx {

// Sets the joint's connected body when both are present.
inline void Connect(Engine::FixedJoint2D* joint, Engine::Rigidbody2D* connectedBody) {
    if (joint && connectedBody) joint->SetConnectedBody(connectedBody);
}

}  // namespace Korvan::SDK::JointEx
