#pragma once
// Shows the current score in its text each time it is enabled (e.g. on an end-of-level panel).
#include "platform/engine/Wiring.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Korvan::SDK {

class ScoreBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> ScoreText;

    void OnEnable() override;

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(ScoreText, "ScoreText");
    }

};

}  // namespace Korvan::SDK
