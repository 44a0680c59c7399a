#include "kit/extensions/EntityEx.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Layers.h"

namespace Korvan::SDK::EntityEx {
namespace {
void SetLayer(Engine::Entity& e, int layer, bool isRecursively) {
    e.SetLayer(layer);
    if (!isRecursively) return;
    for (Engine::Transform* child : e.GetTransform().Children()) SetLayer(child->GetEntity(), layer, true);
}
}  // namespace

void ChangeLayer(Engine::Entity* gObj, std::string_view layerMaskName, bool isRecursively) {
    if (!gObj || !gObj->IsAlive()) return;
    const bool blank = std::all_of(layerMaskName.begin(), layerMaskName.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (blank) return;
    const int layer = Engine::LayerMask::NameToLayer(layerMaskName);
    if (layer < 0 || layer > 31) return;
    SetLayer(*gObj, layer, isRecursively);
}

}  // namespace Korvan::SDK::EntityEx
