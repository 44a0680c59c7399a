/*
 * Shifts an object by the gap between an edge of the camera's view and the same edge of the safe
 * area held by OrthographicWorldSafeArea, which must have measured it first. The shift starts from
 * the current position, so a second call moves the object again.
 */
#include "essential/screen/TransformEx.h"

#include "essential/screen/OrthographicWorldSafeArea.h"
#include "platform/engine/Camera.h"

namespace Korvan::Essential::TransformEx {

void AnchorSafeArea(Engine::Transform* transform, SafeAreaAnchorPresets safeAreaAnchorPresets, float offset) {
    if (safeAreaAnchorPresets == SafeAreaAnchorPresets::None || !transform) return;
    const OrthographicWorldSafeArea* safeArea = OrthographicWorldSafeArea::Singleton();
    if (!safeArea) return;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !camera->orthographic()) return;

    const float s = camera->orthographicSize();
    const float a = camera->aspect();
    const OrthographicRange& r = safeArea->OrthographicRange();
    Engine::Vector3 p = transform->Position();
    switch (safeAreaAnchorPresets) {
        case SafeAreaAnchorPresets::Top:
            // With size 5 and Top 4.5 the gap is 0.5, so y 4 becomes 3.5 before the offset. A
            // positive offset means up or right for every preset, not inwards.
            p.y = p.y - (s - r.Top()) + offset;
            break;
        case SafeAreaAnchorPresets::Bottom:
            // Bottom is normally negative here, so the sum is the gap: 5 + (-4.7) = 0.3 upwards.
            p.y = p.y + (s + r.Bottom()) + offset;
            break;
        case SafeAreaAnchorPresets::Left:
            // s * a is half the view's width.
            p.x = p.x + (s * a + r.Left()) + offset;
            break;
        case SafeAreaAnchorPresets::Right:
            p.x = p.x - (s * a - r.Right()) + offset;
            break;
        case SafeAreaAnchorPresets::None:
            return;
    }
    transform->SetPosition(p);
}

}  // namespace Korvan::Essential::TransformEx
