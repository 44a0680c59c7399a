#pragma once
// Scene-object extensions: moving an object (and its sub-tree) to a named physics layer.
#include <string_view>

#include "platform/engine/Entity.h"

namespace Korvan::SDK::EntityEx {

// Nothing when the object is missing, the name is blank or names no layer.
void ChangeLayer(Engine::Entity* gObj, std::string_view layerMaskName, bool isRecursively);

}  // namespace Korvan::SDK::EntityEx
