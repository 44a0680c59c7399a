// The sounds and haptics of the moments that matter, on the content's templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/GameSounds.h"
#include "content/LevelScene.h"
#include "game/AssetTree.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/BombBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/HapticsService.h"
#include "tests/game/TemplateWorld.h"

using namespace Korvan;
using namespace Korvan::Engine;
using Essential::GameState;
using Essential::GameStateInfo;
using Korvan::Testing::TemplateWorld;
using Services::HapticPreset;
using Services::HapticsService;

// Checks which sounds and haptics the game's events set off, reading the shared audio sources of
// the asset tree. The first test adds up the loudest output of the sources without playing
// anything. The others ignite a fuse, put a bomb on the pin and burst a lone balloon, then look at
// which source is playing and with which clip. The chain has its own source whose clip changes
// from pop to pop, so it is told apart from the plain pop by source and its steps by clip.
TEST_F(TemplateWorld, EverySoundTogetherStaysBelowFullScale) {
    const std::pair<const char*, Ref<AudioSource>> sources[] = {{"ExplodeAudio", tree->ExplodeAudio}, {"ChainAudio", tree->ChainAudio},
                                                                {"BombAudio", tree->BombAudio},       {"LandingAudio", tree->LandingAudio},
                                                                {"StarAudio", tree->StarAudio}};
    // The mixer adds its voices; each source is one voice. With every source at its loudest
    // clip, whatever the alignment, the sum cannot pass the sum of the peaks.
    float worst = 0;
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->clip());
        float peak = source->clip()->Peak();
        // The chain's source plays several clips, so its loudest pop counts and not just the clip
        // it holds now.
        if (source == tree->ChainAudio)
            for (const auto& pop : tree->ChainPops) peak = std::max(peak, pop->Peak());
        EXPECT_GT(peak * source->volume(), 0.05f) << "audible";
        EXPECT_LT(source->clip()->length(), 1.0f) << "short";
        EXPECT_FALSE(source->playOnAwake());
        // Five sources with a peak of 0.5 and a volume of 0.3 would add 0.15 each and reach 0.75,
        // which passes.
        worst += peak * source->volume();
    }
    EXPECT_LT(worst, 1.0f);
    EXPECT_EQ(tree->ChainPops.size(), static_cast<size_t>(Content::c_ChainPopSteps));
}

TEST_F(TemplateWorld, AFuseChainPopsOneStepHigherPerBalloon) {
    auto* cluster = Instantiate(*Template("6"));
    cluster->Configure({Template("6"), 1.0f}, nullptr);
    Frames(1);
    Game::BalloonBehaviour* fuse = cluster->BalloonBehaviours[0].Get();
    ASSERT_TRUE(fuse->IsFuse());
    fuse->OnModelTriggerEntered();
    std::vector<const AudioClip*> heard;
    // Sixty frames are about one second, enough for a chain of six whose last balloon bursts 0.65
    // s after the ignition.
    for (int i = 0; i < 60; ++i) {
        // A pop sounds for several frames, so a clip is noted only when it differs from the last
        // one noted. Two equal pops in a row would count once and fail the size check below.
        if (tree->ChainAudio->isPlaying() && (heard.empty() || heard.back() != tree->ChainAudio->clip().get()))
            heard.push_back(tree->ChainAudio->clip().get());
        Frames(1);
    }
    size_t plain = 0;
    // A balloon replaced by a bomb adds no pop. With one of six replaced, five clips are expected.
    for (auto& b : cluster->BalloonBehaviours) plain += b->IsReplacedByBomb() ? 0 : 1;
    ASSERT_EQ(heard.size(), plain);
    for (size_t i = 1; i < heard.size(); ++i) {
        // Gives the clip's place in the list of pops, or the list's size when it is not in there.
        const auto at = [&](const AudioClip* c) {
            return std::find_if(tree->ChainPops.begin(), tree->ChainPops.end(), [&](auto& p) { return p.get() == c; }) - tree->ChainPops.begin();
        };
        EXPECT_GT(at(heard[i]), at(heard[i - 1])) << "step " << i;
    }
    EXPECT_FALSE(tree->ExplodeAudio->isPlaying()) << "the chain's pops replace the plain one";
}

TEST_F(TemplateWorld, ABombBoomsWithAHeavyImpactAndAPinnedBalloonPopsPlainly) {
    Game::PinBehaviour* pin = StartPlaying();
    ASSERT_NE(pin, nullptr);
    // The history is shared and may hold plays from the way into play, so it is emptied for the
    // count of 1 to mean the bomb alone.
    HapticsService::ClearHistory();
    Instantiate(*tree->BombTemplate, pin->GetTransform().Position(), Quaternion::Identity());
    ASSERT_TRUE(RunUntilState(GameState::Lose, 1));
    EXPECT_EQ(HapticsService::PlayCount(HapticPreset::HeavyImpact), 1);
    EXPECT_TRUE(tree->BombAudio->isPlaying());
    EXPECT_FALSE(tree->ChainAudio->isPlaying());

    auto* cluster = Instantiate(*Template("1"));
    cluster->Configure({Template("1"), 1.0f}, nullptr);
    Frames(1);
    // Burst directly and not through a fuse, so the plain pop is expected and the chain's source
    // stays silent.
    cluster->BalloonBehaviours[0]->Explode();
    EXPECT_TRUE(tree->ExplodeAudio->isPlaying());
    EXPECT_FALSE(tree->ChainAudio->isPlaying());
}
