#pragma once
// The engine's vectors and rotations as GLM's, for the GL side of the renderer.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Math.h"

namespace Korvan::Render {

inline glm::vec3 ToGlm(Engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Engine::Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }

}  // namespace Korvan::Render
