/*
 * Puts copies of a template at equal angles round a pivot, turning the offset and the rotation of
 * each copy together.
 */
#include "kit/extensions/Layout.h"

#include "platform/engine/World.h"

namespace Korvan::SDK::Layout {

void Lay(Engine::Transform* transform, const Engine::Entity* templateLife, int amount, Engine::Vector3 axis, bool isChild) {
    if (!transform || !templateLife || !templateLife->IsAlive() || amount <= 0) return;
    if (axis == Engine::Vector3::Zero()) axis = Engine::Vector3::Forward();
    Engine::World& world = transform->GetWorld();
    const Engine::Vector3 pivot = transform->Position();
    for (int i = 0; i < amount; ++i) {
        Engine::Entity* clone = world.Instantiate(*templateLife, isChild ? transform : nullptr);
        if (!clone) continue;
        // Turned about the pivot: position and rotation together.
        Engine::Transform& t = clone->GetTransform();
        // With amount 4 the turns are 0, 90, 180 and 270 degrees, so clone 0 keeps the pose it was
        // created with. A failed clone leaves a gap, since the step depends on amount alone.
        const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(360.0f / static_cast<float>(amount) * static_cast<float>(i), axis);
        t.SetPosition(pivot + turn * (t.Position() - pivot));
        t.SetRotation(turn * t.Rotation());
    }
}

}  // namespace Korvan::SDK::Layout
