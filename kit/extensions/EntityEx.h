#pragma once
// Scene-object extensions: layers, the active flag and layout groups.
#include <string_view>

#include "platform/engine/Entity.h"
#include "platform/render/LayoutGroup.h"

namespace Korvan::SDK::EntityEx {

// Nothing when the object is missing, the name is blank or names no layer.
void ChangeLayer(Engine::Entity* gObj, std::string_view layerMaskName, bool isRecursively);

// Sets the object's own active flag only when the object is present and the flag differs.
void SetActiveEx(Engine::Entity* gObject, bool active);

// Adds a layout group aligned middle centre whose control of its children's width and height is
// `childControl`; null when `target` is missing.
Engine::HorizontalLayoutGroup* AddHorizontalLayoutGroup(Engine::Entity* target, bool childControl);
Engine::VerticalLayoutGroup* AddVerticalLayoutGroup(Engine::Entity* target, bool childControl);

}  // namespace Korvan::SDK::EntityEx
