// The wiring of shipped content: every template and every scene has the references its
// components declare, and an unset one is named when the content is checked.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ContentWiring.h"
#include "game/EndBehaviour.h"
#include "tests/game/GameWorld.h"

namespace Korvan::Testing {
namespace {

using ContentWiringTest = GameWorld;

// Runs the content's wiring checks over the booted game, first as shipped and then with two
// references cleared on purpose. The checks return one line of text per unset reference and also
// log each as an error, so the tests look at both the list and the log. Templates are checked in
// one call, while scenes have to be loaded one after another because the scene check reads only
// the active one.
TEST_F(ContentWiringTest, ShippedTemplatesAndEveryLevelSceneAreFullyWired) {
    Boot();
    EXPECT_FALSE(World().TemplateRoots().empty());
    EXPECT_EQ(Content::CheckTemplateWiring(World()), std::vector<std::string>{});
    EXPECT_EQ(Content::CheckActiveSceneWiring(World()), std::vector<std::string>{}) << "Main";
    // Starts at 1 because the scene active after booting was checked just above.
    for (int level = 1; level < World().SceneCount(); ++level) {
        World().LoadScene(level);
        Frames(1);
        EXPECT_EQ(Content::CheckActiveSceneWiring(World()), std::vector<std::string>{}) << World().ActiveSceneName();
    }
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error, "is not set"), 0);
}

TEST_F(ContentWiringTest, AnUnsetFieldIsNamedWithItsTemplateComponentAndObject) {
    Boot();
    Engine::Entity* end = nullptr;
    for (Engine::Entity* root : World().TemplateRoots())
        if (root->Name() == "End") end = root;
    ASSERT_NE(end, nullptr);
    // Cleared on the template itself and not on a clone, because the templates are what the check
    // reads.
    end->GetComponent<Game::EndBehaviour>()->Trans = nullptr;
    auto* platform = end->GetComponentInChildren<Game::EndPlatformScoreBehaviour>(true);
    ASSERT_NE(platform, nullptr);
    platform->ScoreText = nullptr;

    const std::vector<std::string> problems = Content::CheckTemplateWiring(World());
    // The count is asserted first because both entries are indexed below. Their order matters as
    // well: the root's own component is reported before the one found through its children.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "template 'End': EndBehaviour.Trans is not set");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The object's name that follows is compared on the next line.
    EXPECT_EQ(problems[1].rfind("template 'End': EndPlatformScoreBehaviour.ScoreText is not set (on '", 0), 0u) << problems[1];
    EXPECT_NE(problems[1].find(platform->GetEntity().Name() + "')"), std::string::npos) << problems[1];
    EXPECT_EQ(Engine::Debug::Count(Engine::LogType::Error, "is not set"), 2) << "logged as errors";
}

}  // namespace
}  // namespace Korvan::Testing
