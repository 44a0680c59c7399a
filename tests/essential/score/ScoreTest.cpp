// The level score, its registered texts and the component that shows it when enabled.
#include <gtest/gtest.h>

#include "essential/GameStateInfo.h"
#include "essential/Score.h"
#include "essential/ScoreBehaviour.h"
#include "platform/engine/Text.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::SDK::ScoreBehaviour;
using Korvan::Services::AnalyticsService;

class ScoreTest : public Korvan::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Errors from component handlers are recorded as analytics events; the list starts empty
        // so that the tests can count them.
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
    }
    static Text* NewText(const char* name) { return Entity::Create(name)->AddComponent<Text>(); }
};

TEST_F(ScoreTest, ReadyResetsTheValueAndItsTexts) {
    Score& score = Score::Singleton();
    Text* text = NewText("score");
    score.AddScoreText(text);
    // A non-zero value first, so that the 0 below can only come from the reset.
    score.SetValue(240);
    EXPECT_EQ(text->text(), "240");

    // Score is not called here; it has to react to the state change by itself.
    GameStateInfo::Singleton().Update(GameState::Ready);
    EXPECT_EQ(score.Value(), 0);
    EXPECT_EQ(text->text(), "0");
}

TEST_F(ScoreTest, EachTextIsRegisteredOnceAndMissingOnesAreSkipped) {
    Score& score = Score::Singleton();
    Text* first = NewText("first");
    Text* gone = NewText("gone");
    Text* last = NewText("last");
    score.AddScoreText(first);
    score.AddScoreText(gone);
    score.AddScoreText(first);
    score.AddScoreText(nullptr);
    score.AddScoreText(last);
    // Five calls leave three entries in the order first, gone, last: the repeat and the null are
    // dropped.
    ASSERT_EQ(score.ScoreTexts().size(), 3u);
    EXPECT_TRUE(score.ScoreTexts()[0] == first);
    EXPECT_TRUE(score.ScoreTexts()[2] == last);

    Destroy(&gone->GetEntity());
    Frames(1);
    // The text named last stands behind the destroyed one, so its update shows that the loop goes
    // on past the gap.
    score.SetValue(-17);
    EXPECT_EQ(first->text(), "-17");
    EXPECT_EQ(last->text(), "-17");
}

TEST_F(ScoreTest, ScoreBehaviourShowsTheValueWhenEnabledOnly) {
    Entity* panel = Entity::Create("panel");
    // Inactive while it is put together, so the component is not enabled before its text is
    // assigned.
    panel->SetActive(false);
    Text* text = panel->AddComponent<Text>();
    ScoreBehaviour* shown = panel->AddComponent<ScoreBehaviour>();
    shown->ScoreText = text;

    Score::Singleton().SetValue(1234567);
    panel->SetActive(true);
    EXPECT_EQ(text->text(), "1234567");

    Score::Singleton().SetValue(9);
    EXPECT_EQ(text->text(), "1234567") << "not updated while it stays enabled";

    shown->SetEnabled(false);
    // Switching only the component is enough; the panel stays active.
    shown->SetEnabled(true);
    EXPECT_EQ(text->text(), "9");
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

TEST_F(ScoreTest, ScoreBehaviourWithoutItsTextReportsAnError) {
    Entity* panel = Entity::Create("EndPanel");
    panel->SetActive(false);
    panel->AddComponent<ScoreBehaviour>();
    // Enabling runs without a text. The failure does not reach the test as an exception but is
    // reported as one event naming the object.
    panel->SetActive(true);

    const auto events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "error");
    EXPECT_NE(events[0].message.find("NullReferenceException"), std::string::npos) << events[0].message;
    EXPECT_NE(events[0].message.find("'EndPanel': ScoreText is missing"), std::string::npos) << events[0].message;
}
