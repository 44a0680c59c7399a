/*
 * Reads the half extents of an orthographic view: size 5 and aspect 0.5 give 5 and 2.5.
 */
#include "essential/screen/CameraEx.h"

namespace Korvan::SDK::CameraEx {

float GetOrthographicSize(const Engine::Camera* camera, float& halfHeight, float& halfWidth) {
    // Cleared first so the early return leaves both outputs defined.
    halfHeight = 0.0f;
    halfWidth = 0.0f;
    if (!camera || !camera->orthographic()) return 0.0f;
    halfHeight = camera->orthographicSize();
    halfWidth = camera->aspect() * halfHeight;
    return halfHeight;
}

}  // namespace Korvan::SDK::CameraEx
