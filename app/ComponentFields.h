#pragma once
// The fields the scene inspector shows for an entity and its components: a small table per
// component type (the transform, colliders, bodies, cameras, renderers), each field read through
// the component's own accessors and, where changing it at run time is sound, written through its
// setter. A component type without a table shows its name and its enabled flag.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace Korvan::Engine {
class Component;
class Entity;
}  // namespace Korvan::Engine

namespace Korvan::App {

using FieldValue = std::variant<bool, int, float, Engine::Vector3, std::string>;

struct Field {
    std::string name;
    FieldValue value;
    std::function<void(const FieldValue&)> set;  // empty: read only
};

// "Transform", "SphereCollider", "PinBehaviour", ...
std::string ComponentTitle(const Engine::Component& component);
// The entity's own fields: active, layer, tag, static.
std::vector<Field> EntityFields(Engine::Entity& entity);
// The component's fields; the enabled flag first for every component but the transform.
std::vector<Field> ComponentFields(Engine::Component& component);

}  // namespace Korvan::App
