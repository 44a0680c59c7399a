// Balloons, fuses and bombs on the content's templates: an ignited cluster, a bomb touch.
#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "essential/DelayTimer.h"
#include "essential/GameStateObservable.h"
#include "game/AssetTree.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/BombBehaviour.h"
#include "game/Shared.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/TemplateWorld.h"

using namespace Korvan;
using namespace Korvan::Engine;
using Essential::GameState;
using Essential::GameStateInfo;

namespace {
using Korvan::Testing::TemplateWorld;

// Plays balloon clusters and bombs cloned from the content's templates and checks what follows in
// game time. One test ignites a six-balloon cluster through its fuse and follows the chain, one
// puts a bomb on the pin during play and follows the game states to Over, and one moves a stray
// body through both to show that nothing happens. Each test steps its own frames before it reads a
// timed result. The lookup here returns the first balloon that calls itself a fuse, or null when
// there is none, so its result is checked before use.
Game::BalloonBehaviour* FuseOf(Game::BalloonClusterBehaviour& c) {
    for (auto& b : c.BalloonBehaviours)
        if (b->IsFuse()) return b.Get();
    return nullptr;
}
}  // namespace

TEST_F(TemplateWorld, AnIgnitedClusterSinksAndBurstsEveryBalloonInTurnWithItsBombShrunk) {
    auto* cluster = Instantiate(*Template("6"));
    cluster->Configure({Template("6"), 1.0f}, nullptr);
    ASSERT_EQ(cluster->BalloonBehaviours.size(), 6u);
    Game::BalloonBehaviour* fuse = FuseOf(*cluster);
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(cluster->BalloonBehaviours[0].Get(), fuse) << "the fuse comes first";
    // A bomb is put in by hand only when no balloon has been replaced yet, so the checks below
    // find one in either case.
    if (!std::any_of(cluster->BalloonBehaviours.begin(), cluster->BalloonBehaviours.end(), [](auto& b) { return b->IsReplacedByBomb(); }))
        cluster->ReplaceBallonToBomb(*Instantiate(*tree->BombTemplate));
    Game::BombBehaviour* bomb = World().FindObjectOfType<Game::BombBehaviour>();
    ASSERT_NE(bomb, nullptr);
    float y0 = cluster->GetTransform().Position().y;
    Frames(1);

    fuse->OnModelTriggerEntered();
    const double t0 = Time::timeAsDouble();
    // Steps whole frames, so it can stop up to one frame late. For balloon 1 the first stop is
    // asked for at 0.10 s and comes by about 0.117 s at 60 frames a second, still before the burst
    // at 0.13 s.
    auto until = [&](double t) {
        while (Time::timeAsDouble() < t0 + t) Frames(1);
    };
    EXPECT_FALSE(bomb->Collider->Enabled()) << "the bomb can no longer be set off";
    // No frame has run since the ignition, so the fuse has to burst inside the trigger call
    // itself. That is why the loop starts at 1.
    EXPECT_TRUE(cluster->BalloonBehaviours[0]->IsExploded());
    for (size_t i = 1; i < 6; ++i) {
        // Balloon i bursts i x 0.13 s after the ignition.
        until(0.13 * static_cast<double>(i) - 0.03);
        EXPECT_FALSE(cluster->BalloonBehaviours[i]->IsExploded()) << i;
        until(0.13 * static_cast<double>(i) + 0.02);
        EXPECT_TRUE(cluster->BalloonBehaviours[i]->IsExploded()) << i;
    }
    // The last balloon bursts at 5 x 0.13 = 0.65 s. The extra second lets the sinking and the
    // shrinking finish before their end values are read.
    Seconds(1.0f);
    EXPECT_NEAR(cluster->GetTransform().Position().y, y0 - 0.9f, 1e-3f);
    EXPECT_NEAR(bomb->GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(TemplateWorld, ABombTouchLosesTheLevelThrowsThePinAndFollowsWithLostAndOver) {
    Game::PinBehaviour* pin = StartPlaying();
    ASSERT_NE(pin, nullptr);
    std::vector<std::pair<GameState, double>> seen;
    // The callback writes to a local vector through a reference while the observable is a
    // singleton, so the same handle is kept and removed at the end of the test.
    auto record = Callback<GameState>::FromFunction([&](GameState s) { seen.emplace_back(s, Time::timeAsDouble()); });
    // Added only once play has started, so the first state recorded is Lose and not one from the
    // way into play.
    Essential::GameStateObservable::Singleton().GameStateUpdated.Add(record);

    Game::BombBehaviour* bomb = Instantiate(*tree->BombTemplate, pin->GetTransform().Position(), Quaternion::Identity());
    ASSERT_TRUE(RunUntilState(GameState::Lose, 1));
    double t0 = Time::timeAsDouble();
    auto* body = pin->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->IsKinematic());
    Seconds(0.25f);
    EXPECT_FALSE(body->IsKinematic()) << "0.2 s after the touch the pin is thrown";
    EXPECT_FALSE(body->UseGravity());
    ASSERT_TRUE(RunUntilState(GameState::Over, 3));
    // Stops the test here if a state was missed, since the lines below index the first three
    // entries.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, GameState::Lose);
    EXPECT_EQ(seen[1].first, GameState::Lost);
    EXPECT_NEAR(seen[1].second - t0, 2.0, 0.05);
    EXPECT_EQ(seen[2].first, GameState::Over);
    // Accepts a gap from 0 to 0.04 s, so Over has to follow Lost almost at once.
    EXPECT_NEAR(seen[2].second - seen[1].second, 0.02, 0.02);
    Seconds(0.2f);
    EXPECT_FALSE(pin->GetEntity().ActiveSelf()) << "the pin is gone 2.2 s after the touch";
    EXPECT_TRUE(bomb->m_IsTriggerEntered);
    Essential::GameStateObservable::Singleton().GameStateUpdated.Remove(record);
}

TEST_F(TemplateWorld, OnlyThePinLayerSetsOffABombOrBurstsABalloon) {
    auto* cluster = Instantiate(*Template("1"));
    cluster->Configure({Template("1"), 1.0f}, nullptr);
    Game::BombBehaviour* bomb = Instantiate(*tree->BombTemplate, {5, 0, 0}, Quaternion::Identity());
    // A thrown balloon: a solid collider and a body on the default layer, passing through both.
    Entity* stray = Entity::Create("stray");
    stray->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // Kinematic, so gravity and contacts do not move it and it stays where the loop puts it.
    stray->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (Vector3 at : {cluster->GetTransform().Position(), bomb->GetTransform().Position()}) {
        stray->GetTransform().SetPosition(at);
        Frames(3);
    }
    EXPECT_FALSE(cluster->BalloonBehaviours[0]->IsExploded());
    EXPECT_FALSE(bomb->m_IsTriggerEntered);
    // The level was never started here, so a bomb that had gone off would show as a state other
    // than None.
    EXPECT_EQ(GameStateInfo::Singleton().State, GameState::None);
}
