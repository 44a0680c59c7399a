#pragma once
// A texture scroll: the texture offset of one of a renderer's materials runs to Axis, again and again.
#include "platform/engine/Wiring.h"
#include "kit/tween/PlayWhenEnabledTween.h"
#include "platform/engine/Math.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Object.h"

namespace Korvan::SDK {

class MaterialOffsetTween : public Internal::PlayWhenEnabledTween {
public:
    Engine::Ref<Engine::MeshRenderer> MeshRenderer;
    int MaterialIndex = 0;
    Engine::Vector2 Axis{0, 1};
    float Cycle = 2.0f;  // seconds per scroll

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(MeshRenderer, "MeshRenderer");
    }

protected:
    // Fails (reported) without a renderer or with a MaterialIndex outside its materials.
    void CreateTweener() override;
};

}  // namespace Korvan::SDK
