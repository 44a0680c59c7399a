#pragma once
// Ready-made tweens of transforms and materials, and shakes.
//
// A transform tween holds a Ref to its transform, takes it as its target (KillTweensOf(&transform)
// finds it) and kills itself once the transform has been destroyed. A material tween holds the
// material weakly and kills itself once nothing else keeps the material. Start values are read
// when the tween starts (after its delay).
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace Korvan::Engine {
class Material;
}

namespace Korvan::Tween {

// --- Positions --------------------------------------------------------------------------------
Tween Move(Engine::Transform& transform, Engine::Vector3 end, float duration);  // world position
Tween MoveX(Engine::Transform& transform, float end, float duration);
Tween MoveY(Engine::Transform& transform, float end, float duration);
Tween MoveZ(Engine::Transform& transform, float end, float duration);
Tween LocalMove(Engine::Transform& transform, Engine::Vector3 end, float duration);
Tween LocalMoveX(Engine::Transform& transform, float end, float duration);
Tween LocalMoveY(Engine::Transform& transform, float end, float duration);
Tween LocalMoveZ(Engine::Transform& transform, float end, float duration);

// --- Rotations --------------------------------------------------------------------------------
// To a local rotation, the shortest way.
Tween LocalRotate(Engine::Transform& transform, Engine::Quaternion end, float duration);
Tween LocalRotate(Engine::Transform& transform, Engine::Vector3 endEulerAngles, float duration);
// By added local Euler angles (degrees, any size: 360 is a full turn): at progress p the local
// rotation is start * Euler(angles * p). With incremental loops every loop adds the angles again,
// which makes an endless spin.
Tween LocalRotateBy(Engine::Transform& transform, Engine::Vector3 addedEulerAngles, float duration);

// --- Scale (local) ----------------------------------------------------------------------------
Tween Scale(Engine::Transform& transform, Engine::Vector3 end, float duration);
Tween Scale(Engine::Transform& transform, float uniformEnd, float duration);

// --- Materials --------------------------------------------------------------------------------
Tween MaterialFloat(const std::shared_ptr<Engine::Material>& material, std::string property, float end, float duration);
Tween MaterialColor(const std::shared_ptr<Engine::Material>& material, Engine::Color end, float duration);
Tween MaterialOffset(const std::shared_ptr<Engine::Material>& material, Engine::Vector2 end, float duration, int textureIndex = 0);

// --- Shakes -----------------------------------------------------------------------------------
// The value jumps between `vibrato` random points per second around its start value (the
// origin), each within `randomness` degrees (0 to 180) of the opposite of the last direction and
// `strength` from the origin (per axis). With `fadeOut` the points close in on the origin. A
// shake always ends exactly at its origin. Position and scale are local; rotation strengths are
// degrees. Shakes ease linearly unless SetEase says otherwise.
struct ShakeParams {
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;  // round the values to whole numbers
    bool fadeOut = true;
};
Tween ShakePosition(Engine::Transform& transform, float duration, Engine::Vector3 strength, ShakeParams params = {});
Tween ShakePosition(Engine::Transform& transform, float duration, float strength, ShakeParams params = {});
Tween ShakeScale(Engine::Transform& transform, float duration, Engine::Vector3 strength, ShakeParams params = {});
Tween ShakeScale(Engine::Transform& transform, float duration, float strength, ShakeParams params = {});
Tween ShakeRotation(Engine::Transform& transform, float duration, Engine::Vector3 strength, ShakeParams params = {});
Tween ShakeRotation(Engine::Transform& transform, float duration, float strength, ShakeParams params = {});

}  // namespace Korvan::Tween
