#pragma once
// Anchoring to the safe area: moves what was placed against a screen edge (for a camera centred on
// the origin) against the matching edge of the safe area.
#include "essential/screen/SafeAreaTypes.h"
#include "platform/engine/Transform.h"

namespace Korvan::Essential::TransformEx {

// Moves the world position along the preset's axis, plus `offset`; z and the other coordinate
// stay. Nothing for None, a missing transform, no OrthographicWorldSafeArea, or a main camera that
// is missing or not orthographic.
void AnchorSafeArea(Engine::Transform* transform, SafeAreaAnchorPresets safeAreaAnchorPresets, float offset);

}  // namespace Korvan::Essential::TransformEx
