/*
 * Builds an endless linear scroll of one material's texture offset, after checking that the
 * renderer and the material exist.
 */
#include "kit/tween/MaterialOffsetTween.h"

#include <string>

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

void MaterialOffsetTween::CreateTweener() {
    Essential::Analytics::Guarded([&] {
        // Both checks throw inside Guarded, which reports the exception; b_Tween then stays empty
        // and playing it does nothing.
        if (!MeshRenderer)
            throw NullReferenceException("MaterialOffsetTween on \"" + GetEntity().Name() + "\": its MeshRenderer is not set");
        const auto& materials = MeshRenderer->materials();
        if (MaterialIndex < 0 || static_cast<size_t>(MaterialIndex) >= materials.size())
            throw ArgumentException("MaterialOffsetTween on \"" + GetEntity().Name() + "\": MaterialIndex " + std::to_string(MaterialIndex) +
                                        " is outside the renderer's " + std::to_string(materials.size()) + " materials",
                                    "MaterialIndex");
        b_Tween = Tween::MaterialOffset(materials[static_cast<size_t>(MaterialIndex)], Axis, Cycle);
        // Each loop jumps back to the starting offset, which does not show on a repeating texture
        // while Axis holds whole numbers.
        b_Tween.SetEase(Tween::Ease::Linear).SetLoops(-1, Tween::LoopType::Restart);
    });
}

}  // namespace Korvan::SDK
