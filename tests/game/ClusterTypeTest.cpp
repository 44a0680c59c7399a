// What each cluster type means to the game: its radius in the column, whether it spins, whether
// and how large it gets a bomb; and the layouts its templates carry.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterConfiguration.h"
#include "game/BalloonClusterTypes.h"
#include "kit/tween/CycleRotationTween.h"
#include "tests/game/TemplateWorld.h"

using namespace Korvan;
using Korvan::Testing::TemplateWorld;

namespace {

// Checks the rules kept for each cluster type against a table of expected values, and the balloon
// layouts against the templates. A row holds the type's name, its radius at scale 1, whether it
// may spin and the scale of its bomb, which is empty for a type that gets none. The fixture clones
// a template, and the tests set the level index and ask the position, rotation and bomb rules
// directly, without playing a level. The spin and bomb rules are asked many times over, because a
// single no does not show that a yes is impossible.
struct TypeRow {
    const char* type;
    float radius;
    bool spins;
    std::optional<float> bombScale;
};

// The game's published cluster table.
const TypeRow c_Rows[] = {
    {"1", 0.5f, true, std::nullopt},   {"3", 1.44f, true, 0.9f},   {"3_1", 0.75f, true, 0.55f},
    {"4", 1.15f, true, 0.55f},         {"5", 0.81f, false, std::nullopt}, {"5_1", 0.65f, true, std::nullopt},
    {"6", 0.85f, true, std::nullopt},  {"6_1", 0.9f, true, 0.52f}, {"6_2", 0.85f, false, std::nullopt},
    {"6_3", 1.2f, true, 0.6f},         {"8", 0.725f, true, 0.35f}, {"9", 0.75f, true, 0.43f},
};

class ClusterTypeTest : public TemplateWorld {
protected:
    // Hands out a fresh copy, so a test can rename it without changing the template that others
    // are cloned from.
    Game::BalloonClusterBehaviour& Clone(const char* type) {
        Game::BalloonClusterBehaviour* tpl = Template(type);
        EXPECT_NE(tpl, nullptr) << type;
        return *Engine::Instantiate(*tpl);
    }
    // Over many draws: did the rule ever answer yes?
    static bool EverRotates(const Game::BalloonClusterRotation& rotation) {
        // Stops at the first yes. Only sixty refusals in a row count as never.
        for (int i = 0; i < 60; ++i)
            if (rotation.CanRotate()) return true;
        return false;
    }
    static bool EverArms(const Game::BombCreater& bombs, std::optional<std::string>& type, float& scale) {
        bool armed = false;
        // CanCreate stands to the left of the or, so it runs on all sixty passes. With the
        // operands swapped it would be skipped after the first yes. The caller's type and scale
        // hold whatever the calls last wrote.
        for (int i = 0; i < 60; ++i) armed = bombs.CanCreate(type, scale) || armed;
        return armed;
    }
};

TEST_F(ClusterTypeTest, EachTypePlacesSpinsAndArmsAsItsRowSays) {
    // With equal counts and a template found for each row, a template added without a row here
    // makes the test fail.
    ASSERT_EQ(tree->BalloonClusterTemplates.size(), std::size(c_Rows));
    for (const TypeRow& row : c_Rows) {
        SCOPED_TRACE(row.type);
        Game::BalloonClusterBehaviour& cluster = Clone(row.type);
        EXPECT_EQ(cluster.GetClusterType(), row.type);

        Game::BalloonClusterPosition position(cluster, {&cluster, 0.5f}, nullptr);
        EXPECT_FLOAT_EQ(position.GetRadius(row.type), row.radius);
        for (int i = 0; i < 20; ++i) {
            float realRadius = 0;
            const float x = position.GetPosX(0.5f, realRadius);
            EXPECT_FLOAT_EQ(realRadius, row.radius * 0.5f);
            // The cluster must fit between the column's sides with its whole radius. Type 3 at
            // half scale has a real radius of 1.44 x 0.5 = 0.72, so its centre may lie at most
            // 1.45 - 0.72 = 0.73 from the middle.
            EXPECT_LE(std::fabs(x), 1.45f - realRadius + 1e-6f);
        }

        Game::BalloonClusterRotation rotation(cluster, cluster.CycleRotationTween.Get());
        Game::BombCreater bombs(cluster);
        std::optional<std::string> type;
        float scale = 0;
        // Index 20 is past both starting levels, so here the type alone decides whether a spin or
        // a bomb is possible.
        levels->SetLevelIndex(20);
        EXPECT_EQ(EverRotates(rotation), row.spins);
        EXPECT_EQ(EverArms(bombs, type, scale), row.bombScale.has_value());
        EXPECT_EQ(type, row.type);
        // The scale starts at 0, so reading 1 for a type without a bomb shows that the rule writes
        // it even when it answers no.
        EXPECT_FLOAT_EQ(scale, row.bombScale.value_or(1.0f));

        // The same rule objects are asked again after each change of level, so they have to read
        // the current index on every call and not keep the one they were built under.
        levels->SetLevelIndex(4);
        EXPECT_FALSE(EverRotates(rotation)) << "nothing spins up to level index 4";
        levels->SetLevelIndex(6);
        EXPECT_FALSE(EverArms(bombs, type, scale)) << "no bombs before level index 7";
        levels->SetLevelIndex(5);
        EXPECT_EQ(EverRotates(rotation), row.spins) << "spinning starts at level index 5";
        levels->SetLevelIndex(7);
        EXPECT_EQ(EverArms(bombs, type, scale), row.bombScale.has_value()) << "bombs start at level index 7";
    }
}

TEST_F(ClusterTypeTest, ANameThatIsNoKnownTypeHasNoRadiusNoBombAndMaySpin) {
    Game::BalloonClusterBehaviour& cluster = Clone("1");
    levels->SetLevelIndex(20);
    for (const char* name : {"Cluster", "BalloonCluster_7"}) {
        SCOPED_TRACE(name);
        // The type is taken from the entity's name, so renaming the clone is enough to change it.
        // The second name has the usual form but a number that no row lists.
        cluster.GetEntity().SetName(name);
        EXPECT_FLOAT_EQ(Game::BalloonClusterPosition(cluster, {&cluster, 1.0f}, nullptr).GetRadius(cluster.GetClusterType()), 0);
        std::optional<std::string> type;
        float scale = 0;
        EXPECT_FALSE(EverArms(Game::BombCreater(cluster), type, scale));
        EXPECT_FLOAT_EQ(scale, 1.0f);
        EXPECT_TRUE(EverRotates(Game::BalloonClusterRotation(cluster, cluster.CycleRotationTween.Get())));
    }
}

TEST(ClusterTypeTableTest, EveryLayoutLiesInsideItsClusterRadius) {
    for (const Game::BalloonClusterType& type : Game::BalloonClusterTypes::c_Types) {
        SCOPED_TRACE(std::string(type.Name));
        const std::vector<Engine::Vector2> centres = Game::BalloonClusterTypes::Centres(type.Layout);
        // An empty layout would pass the loop below without a single check.
        ASSERT_FALSE(centres.empty());
        // A balloon reaches as far out as its centre's distance plus its own radius. The small
        // allowance covers rounding for balloons that touch the edge.
        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_LE(centres[i].Magnitude() + type.BalloonRadius, type.Radius + 1e-6f) << "balloon " << i;
    }
}

TEST_F(ClusterTypeTest, EveryTemplateCarriesItsTypesLayout) {
    for (const Game::BalloonClusterType& type : Game::BalloonClusterTypes::c_Types) {
        SCOPED_TRACE(std::string(type.Name));
        Game::BalloonClusterBehaviour* tpl = Template(std::string(type.Name));
        ASSERT_NE(tpl, nullptr);
        const std::vector<Engine::Vector2> centres = Game::BalloonClusterTypes::Centres(type.Layout);
        // Equal sizes make the shared index below valid. Order counts too: balloon i must sit at
        // centre i.
        ASSERT_EQ(tpl->BalloonBehaviours.size(), centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            Game::BalloonBehaviour& balloon = *tpl->BalloonBehaviours[i];
            EXPECT_EQ(balloon.GetTransform().LocalPosition(), Engine::Vector3(centres[i])) << i;
            const Engine::Transform& model = balloon.BalloonModelBehaviour->GetTransform();
            // The model's scale is the balloon's diameter, so a radius of 0.25 asks for a scale of
            // 0.5.
            EXPECT_FLOAT_EQ(model.LocalScale().x, 2 * type.BalloonRadius) << i;
        }
    }
}

}  // namespace
