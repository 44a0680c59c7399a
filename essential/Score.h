#pragma once
// The score of the level being played: 0 when a level becomes Ready, shown by registered texts.
#include <cstdint>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential {

class Score {
public:
    static Score& Singleton();

    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;
    ~Score();

    int32_t Value() const { return m_Value; }
    // Stores the value and shows it in every registered text.
    void SetValue(int32_t value);
    // Plain storage; never saved.
    int32_t Best() const { return m_Best; }
    void SetBest(int32_t best) { m_Best = best; }

    // Registers a text to show the value; a text already registered (or null) is ignored.
    void AddScoreText(Engine::Text* text);
    const std::vector<Engine::Ref<Engine::Text>>& ScoreTexts() const { return m_ScoreTexts; }
    // Writes `value` in decimal into every registered text that still exists.
    void UpdateScoreText(int32_t value);

    void OnReady();

private:
    friend struct Engine::ContextAccess;
    Score();
    Engine::Subscription m_ReadySubscription;

    int32_t m_Value = 0;
    int32_t m_Best = 0;
    std::vector<Engine::Ref<Engine::Text>> m_ScoreTexts;
};

}  // namespace Korvan::Essential
