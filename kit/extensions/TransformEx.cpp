#include "kit/extensions/TransformEx.h"

#include <charconv>
#include <string>

#include "essential/Analytics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK::TransformEx {
namespace {

void SetPos(Engine::Transform* trans, int axis, float value) {
    if (!trans) return;
    Engine::Vector3 p = trans->Position();
    p[axis] = value;
    trans->SetPosition(p);
}

Engine::Transform& Present(Engine::Transform* trans, const char* operation) {
    Engine::Debug::Assert(trans != nullptr, std::string("TransformEx.") + operation + ": the transform is missing.");
    if (!trans) throw NullReferenceException(std::string("TransformEx.") + operation + ": the transform is missing.");
    return *trans;
}

void SetLocalPos(Engine::Transform* trans, int axis, float value, const char* operation) {
    Engine::Transform& t = Present(trans, operation);
    Engine::Vector3 p = t.LocalPosition();
    p[axis] = value;
    t.SetLocalPosition(p);
}

std::string Format(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void SetScaleComponent(Engine::Transform* trans, int axis, float value, const char* parameter) {
    if (value < 0) {
        Essential::Analytics::Guarded([&] { throw ArgumentException(Format(value) + " is not a valid Scale.", parameter); });
        return;
    }
    if (!trans) throw NullReferenceException(std::string("TransformEx.SetScale") + static_cast<char>('X' + axis) +
                                             ": the transform is missing.");
    Engine::Vector3 s = trans->LocalScale();
    s[axis] = value;
    trans->SetLocalScale(s);
}

}  // namespace

void SetPosX(Engine::Transform* trans, float x) { SetPos(trans, 0, x); }
void SetPosY(Engine::Transform* trans, float y) { SetPos(trans, 1, y); }
void SetPosZ(Engine::Transform* trans, float z) { SetPos(trans, 2, z); }

void SetLocalPosX(Engine::Transform* trans, float x) { SetLocalPos(trans, 0, x, "SetLocalPosX"); }
void SetLocalPosY(Engine::Transform* trans, float y) { SetLocalPos(trans, 1, y, "SetLocalPosY"); }
void SetLocalPosZ(Engine::Transform* trans, float z) { SetLocalPos(trans, 2, z, "SetLocalPosZ"); }

void SetScale(Engine::Transform* trans, float scale) {
    Engine::Transform& t = Present(trans, "SetScale");
    Engine::Debug::Assert(scale >= 0, "TransformEx.SetScale: the scale " + Format(scale) + " is negative.");
    t.SetLocalScale(Engine::Vector3::One() * scale);
}

void SetScaleX(Engine::Transform* trans, float x) { SetScaleComponent(trans, 0, x, "x"); }
void SetScaleY(Engine::Transform* trans, float y) { SetScaleComponent(trans, 1, y, "y"); }
void SetScaleZ(Engine::Transform* trans, float z) { SetScaleComponent(trans, 2, z, "z"); }

void Reset(Engine::Transform* trans) {
    if (!trans) throw NullReferenceException("TransformEx.Reset: the transform is missing.");
    trans->SetLocalRotation(Engine::Quaternion::Identity());
    trans->SetLocalScale(Engine::Vector3::One());
    trans->SetLocalPosition(Engine::Vector3::Zero());
}

}  // namespace Korvan::SDK::TransformEx
