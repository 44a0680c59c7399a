// Scenery markers: bricks are laid along a curve and remember where.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "content/UprightBehaviour.h"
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

// An upright model is turned back when its world turn is over 0.01 degrees as Quaternion::Angle
// measures it (which calls any turn below a dot of 1 - 1e-6, about 0.16 degrees, none), and a
// NaN turn is left as it is.
TEST_F(SceneryTest, UprightTurnsBackExactlyWhatAngleCallsTurned) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Engine::Quaternion parentTurn;
        bool turnedBack;
    };
    const Case cases[] = {
        {Engine::Quaternion::Identity(), false},
        {Engine::Quaternion::Euler(0, 0, 0.1f), false},  // Angle says 0
        {Engine::Quaternion::Euler(0, 0, 0.2f), true},
        {Engine::Quaternion::Euler(0, 30, 0), true},
        {Engine::Quaternion::Euler(0, 0, 180), true},
        {Engine::Quaternion{0, 0, 1, 0}, true},  // a half turn whose dot is 0
        {Engine::Quaternion{nan, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentTurn);
        auto* parent = Engine::Entity::Create("Label");
        parent->GetTransform().SetLocalRotation(c.parentTurn);
        auto* model = Engine::Entity::Create("Model");
        model->GetTransform().SetParent(&parent->GetTransform(), false);
        model->AddComponent<Content::UprightBehaviour>();
        const Engine::Quaternion before = model->GetTransform().Rotation();
        Frames(1);
        const Engine::Quaternion after = model->GetTransform().Rotation();
        if (c.turnedBack) {
            EXPECT_LT(Engine::Quaternion::Angle(after, Engine::Quaternion::Identity()), 1e-3f);
            EXPECT_NE(model->GetTransform().LocalRotation(), Engine::Quaternion::Identity());
        } else {
            EXPECT_EQ(model->GetTransform().LocalRotation(), Engine::Quaternion::Identity());
            EXPECT_EQ(std::isnan(after.x), std::isnan(before.x));
        }
    }
}

}  // namespace
