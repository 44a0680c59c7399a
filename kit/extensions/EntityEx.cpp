/*
 * Adjusts scene objects given by pointer: their layer, their active flag and the layout groups
 * attached to them. A layer change resolves and checks the name before the first write, so a
 * rejected name leaves the whole hierarchy untouched. The two layout group functions share one
 * template and differ only in the component they add.
 */
#include "kit/extensions/EntityEx.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Layers.h"

namespace Korvan::SDK::EntityEx {
namespace {
// Sets the object first, then descends through its children, inactive or not, to every depth.
void SetLayer(Engine::Entity& e, int layer, bool isRecursively) {
    e.SetLayer(layer);
    if (!isRecursively) return;
    for (Engine::Transform* child : e.GetTransform().Children()) SetLayer(child->GetEntity(), layer, true);
}
}  // namespace

void ChangeLayer(Engine::Entity* gObj, std::string_view layerMaskName, bool isRecursively) {
    if (!gObj || !gObj->IsAlive()) return;
    // An empty name counts as blank as well, because all_of holds on an empty range.
    const bool blank = std::all_of(layerMaskName.begin(), layerMaskName.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (blank) return;
    const int layer = Engine::LayerMask::NameToLayer(layerMaskName);
    if (layer < 0 || layer > 31) return;
    SetLayer(*gObj, layer, isRecursively);
}

void SetActiveEx(Engine::Entity* gObject, bool active) {
    if (gObject && gObject->IsAlive() && gObject->ActiveSelf() != active) gObject->SetActive(active);
}

namespace {
template <class Group>
Group* AddLayoutGroup(Engine::Entity* target, bool childControl) {
    if (!target) return nullptr;
    auto* group = target->AddComponent<Group>();
    group->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    group->SetChildControlWidth(childControl);
    group->SetChildControlHeight(childControl);
    return group;
}
}  // namespace

Engine::HorizontalLayoutGroup* AddHorizontalLayoutGroup(Engine::Entity* target, bool childControl) {
    return AddLayoutGroup<Engine::HorizontalLayoutGroup>(target, childControl);
}
Engine::VerticalLayoutGroup* AddVerticalLayoutGroup(Engine::Entity* target, bool childControl) {
    return AddLayoutGroup<Engine::VerticalLayoutGroup>(target, childControl);
}

}  // namespace Korvan::SDK::EntityEx
