/*
 * Applies one adjustment to an object's local transform, chosen by mode, when the screen calls for
 * it. The change is relative to the current values, so calls add up: two with Scale 0.9 leave 0.81
 * of the first size.
 */
#include "essential/screen/SafeAreaCompatibility.h"

#include "essential/screen/ScreenCompatibility.h"

namespace Korvan::Essential {

void SafeAreaCompatibility::AdaptSafeArea(Engine::Transform* trans, SafeAreaMode safeAreaMode,
                                          const SafeAreaParam& safeAreaParam) {
    if (!trans || !ScreenCompatibility::NeedIntervene(safeAreaParam.OnlyIPhoneX)) return;
    switch (safeAreaMode) {
        case SafeAreaMode::Scale:
            trans->SetLocalScale(trans->LocalScale() * safeAreaParam.Scale);
            break;
        case SafeAreaMode::Offset: {
            // Works on a copy and writes it back whole, which keeps z unchanged.
            Engine::Vector3 p = trans->LocalPosition();
            p.x += safeAreaParam.Offset.x;
            p.y += safeAreaParam.Offset.y;
            trans->SetLocalPosition(p);
            break;
        }
        case SafeAreaMode::None:
            break;
    }
}

}  // namespace Korvan::Essential
