// Scenery markers: bricks are laid along a curve and remember where.
#include <gtest/gtest.h>

#include <vector>

#include "game/Clouds.h"
#include "kit/curve/CurveLayoutEx.h"
#include "platform/curve/CurveMath.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
using Engine::Ref;
using Engine::Vector3;

namespace {

class WallBehaviour final : public Engine::Behaviour {
public:
    Engine::Event<> Destroyed;
    void OnDestroy() override { Destroyed.Invoke(); }
};

using SceneryTest = Testing::TestWorld;

TEST_F(SceneryTest, BricksAreLaidAlongACurveAndKeepTheirDistance) {
    Curves::CurveMath* math = Curves::CurveMath::Require(*Engine::Entity::Create("Path"));
    math->GetCurve()->AddPoint(Curves::CurvePoint({0, 0, 0}));
    math->GetCurve()->AddPoint(Curves::CurvePoint({0, 0, 8}));
    auto* wall = Engine::Entity::Create("Wall")->AddComponent<WallBehaviour>();
    auto* brick = World().CreateTemplate("Brick")->AddComponent<Game::BrickBehaviour>();
    brick->SetDistance(7);  // the template's own distance is not what a laid brick reports

    const std::vector<float> distances{0, 1.5f, 6};
    SDK::AlongCurveArgs<Game::BrickBehaviour> args;
    args.InitCreateArgs(&wall->GetTransform(), 3);
    args.AlongCurveSettings.emplace();
    for (float d : distances) args.AlongCurveSettings->push_back({brick, d, Vector3::Zero(), 1});
    std::vector<Ref<Game::BrickBehaviour>> laid;
    args.CompletedCallback = Engine::Callback<std::vector<Ref<Game::BrickBehaviour>>>::FromFunction(
        [&](std::vector<Ref<Game::BrickBehaviour>> list) { laid = std::move(list); });
    SDK::CurveLayoutEx::Along(math, std::move(args), wall->Destroyed);
    Frames(3);

    ASSERT_EQ(laid.size(), distances.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(laid[i]);
        EXPECT_FLOAT_EQ(laid[i]->Distance(), distances[i]);
        EXPECT_NEAR(Vector3::Distance(laid[i]->GetTransform().Position(), {0, 0, distances[i]}), 0, 1e-4f);
        // A copy of a laid brick says the same distance.
        EXPECT_FLOAT_EQ(Engine::Instantiate(*laid[i])->Distance(), distances[i]);
    }
    EXPECT_FLOAT_EQ(brick->Distance(), 7);
}

}  // namespace
