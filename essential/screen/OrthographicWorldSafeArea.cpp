/*
 * Turns the safe area from pixels into a world rectangle through the main camera, moves its own
 * object to the centre and keeps the rectangle for callers such as TransformEx::AnchorSafeArea.
 */
#include "essential/screen/OrthographicWorldSafeArea.h"

#include "essential/Analytics.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"

namespace Korvan::Essential {

using Engine::Camera;
using Engine::Screen;

void OrthographicWorldSafeArea::Awake() {
    SingletonComponent::Awake();
    Analytics::Guarded([&] { InitOrthographicRange(); });
}

void OrthographicWorldSafeArea::Init() {
    Analytics::Guarded([&] { InitOrthographicRange(); });
}

void OrthographicWorldSafeArea::InitOrthographicRange() {
    const Camera* camera = Camera::main();
    if (!camera) return;

    const Engine::Rect safe = Screen::safeArea();
    const Engine::Vector2 centre = safe.Center();
    const Engine::Vector3 point = camera->ScreenToWorldPoint({centre.x, centre.y, 0.0f});
    Engine::Transform& transform = GetTransform();
    // Read before the move, so the object keeps its own depth rather than taking the one of the
    // converted point.
    const float z = transform.Position().z;
    transform.SetPosition({point.x, point.y, z});

    // The full view is 2 * size high, and the safe area gets its share of the pixels: size 5 with
    // 1800 of 2000 pixels gives 10 * 0.9 = 9.
    const float size = camera->orthographicSize();
    const float width = 2.0f * size * camera->aspect() * (safe.width / static_cast<float>(Screen::width()));
    const float height = 2.0f * size * (safe.height / static_cast<float>(Screen::height()));
    m_OrthographicRange = Essential::OrthographicRange(point.x, point.y, z, width, height);
}

}  // namespace Korvan::Essential
