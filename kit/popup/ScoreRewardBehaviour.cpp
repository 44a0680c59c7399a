/*
 * Adds points to the shared level score, clones a label template in the world and writes the
 * amount on the clone. Show runs the whole path inside one guarded block, so a failure ends the
 * remaining steps and the caller gets null. The motion and removal of the label belong to
 * ScoreRewardTween, which the class requires beside it.
 */
#include "kit/popup/ScoreRewardBehaviour.h"

#include "platform/engine/Wiring.h"
#include "essential/Analytics.h"
#include "essential/Score.h"
#include "kit/extensions/TextEx.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

using Essential::Analytics;

ScoreRewardBehaviour* ScoreRewardBehaviour::Show(const ScoreRewardBehaviour& tpl, int score, Engine::Vector3 pos,
                                                 Engine::Vector3 euler) {
    ScoreRewardBehaviour* shown = nullptr;
    Analytics::Guarded([&] {
        auto& total = Essential::Score::Singleton();
        total.SetValue(total.Value() + score);
        ScoreRewardBehaviour* clone = Engine::Instantiate(tpl, pos, Engine::Quaternion::Euler(euler));
        clone->SetScore(score);
        // Set last, so a throw from SetScore still returns null although the clone already exists.
        shown = clone;
    });
    return shown;
}

void ScoreRewardBehaviour::SetScore(int score) {
    Engine::Wired(ScoreText, "ScoreRewardBehaviour.ScoreText");
    std::string text = "+";
    text += std::to_string(score);  // appended: g++ 12 warns falsely on "+" + std::string at -O3
    ScoreText->SetText(text);
}

void ScoreRewardBehaviour::SetColor(Engine::Color color) {
    Engine::Wired(ScoreText, "ScoreRewardBehaviour.ScoreText");
    ScoreText->SetColor(color);
}

void ScoreRewardBehaviour::SetColor(const std::string& hexColor) {
    TextEx::SetColor(ScoreText.Get(), hexColor);
}

}  // namespace Korvan::SDK
