#pragma once
// Camera extensions.
#include "platform/engine/Camera.h"

namespace Korvan::SDK::CameraEx {

// Half the view's height and width in world units; returns the half height. All 0 unless `camera`
// exists and is orthographic.
float GetOrthographicSize(const Engine::Camera* camera, float& halfHeight, float& halfWidth);

}  // namespace Korvan::SDK::CameraEx
