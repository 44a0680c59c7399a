#pragma once
// Score pop-ups: adding the points and showing a "+N" label that rises, waits, shrinks and goes.
#include <string>

#include "platform/engine/Wiring.h"
#include "kit/popup/ScoreRewardTween.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

class ScoreRewardBehaviour : public Engine::Behaviour {
public:
    using RequiredComponents = Engine::Requires<ScoreRewardTween>;
    Engine::Ref<Engine::Text> ScoreText;

    // Adds `score` to the level score and clones the template at `pos` turned by `euler`
    // (degrees). Null when anything failed (the points stay added if they were).
    static ScoreRewardBehaviour* Show(const ScoreRewardBehaviour& templateBehaviour, int score, Engine::Vector3 pos,
                                      Engine::Vector3 euler);
    void SetScore(int score);
    void SetColor(Engine::Color color);
    void SetColor(const std::string& hexColor);

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(ScoreText, "ScoreText");
    }

};

}  // namespace Korvan::SDK
