/*
 * Keeps one world's score and pushes each value set through SetValue into the registered texts.
 * The ready event puts the score back to 0 along that same path, so the texts follow without a
 * separate refresh.
 */
#include "essential/Score.h"

#include <algorithm>
#include <string>

#include "platform/engine/World.h"
#include "essential/Analytics.h"
#include "essential/GameStateObservable.h"

namespace Korvan::Essential {

Score& Score::Singleton() { return Engine::World::Current().Context<Score>(); }

// The observable is created before this object, so it still exists when this one goes.
Score::Score() : m_ReadySubscription(GameStateObservable::Singleton().Ready, Engine::Callback<>(this, &Score::OnReady)) {}

Score::~Score() = default;

void Score::SetValue(int32_t value) {
    m_Value = value;
    UpdateScoreText(value);
}

void Score::AddScoreText(Engine::Text* text) {
    if (!text) return;
    const bool known = std::any_of(m_ScoreTexts.begin(), m_ScoreTexts.end(),
                                   [&](const Engine::Ref<Engine::Text>& t) { return t == text; });
    // The new text is not written here; it keeps its old content until the next SetValue or
    // UpdateScoreText.
    if (!known) m_ScoreTexts.emplace_back(text);
}

void Score::UpdateScoreText(int32_t value) {
    const std::string shown = std::to_string(value);
    for (const Engine::Ref<Engine::Text>& text : m_ScoreTexts)
        if (text) text->SetText(shown);
}

void Score::OnReady() {
    Analytics::Guarded([&] { SetValue(0); });
}

}  // namespace Korvan::Essential
