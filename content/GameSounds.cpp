#include "content/GameSounds.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/AssetTree.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Entity.h"
#include "platform/engine/World.h"

namespace Korvan::Content {

using Engine::AudioClip;
using Engine::AudioSource;

namespace {
// Peak x volume of every source adds up to 0.98 of full scale (the mixer sums its channels):
// pop 0.8 x 0.30, chain pop 0.8 x 0.25, boom 0.9 x 0.33, landing 0.9 x 0.16, star 0.9 x 0.11.
// The low boom gets the largest share; it is heard least at a given level.
constexpr float c_PopVolume = 0.30f;
constexpr float c_ChainVolume = 0.25f;
constexpr float c_BoomVolume = 0.33f;
constexpr float c_LandingVolume = 0.16f;
constexpr float c_StarVolume = 0.11f;
constexpr float c_GeneratedPeak = 0.9f;

// The world's clips. Each makes its samples when a sound device first reads them, so a world
// that never opens one (headless, a screenshot) only times them.
struct Clips {
    std::shared_ptr<AudioClip> pop = AudioClip::GeneratePop();
    std::vector<std::shared_ptr<AudioClip>> chainPops = [] {
        std::vector<std::shared_ptr<AudioClip>> pops;
        for (int step = 0; step < c_ChainPopSteps; ++step)
            pops.push_back(AudioClip::GeneratePitchedPop(std::pow(2.0f, static_cast<float>(step) / 12.0f)));
        return pops;
    }();
    std::shared_ptr<AudioClip> boom = AudioClip::GenerateBoom(0.7f, c_GeneratedPeak);
    // C major, rising: C5 E5 G5 C6.
    std::shared_ptr<AudioClip> landing =
        AudioClip::GenerateChime("Landing", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.07f, 0.8f, c_GeneratedPeak);
    // Two high notes close together: E6 and B6.
    std::shared_ptr<AudioClip> star = AudioClip::GenerateChime("Star", {1318.5f, 1975.5f}, 0.04f, 0.35f, c_GeneratedPeak);
};
const Clips& Generated() { return Engine::World::Current().Context<Clips>(); }

Engine::Ref<AudioSource> Source(Game::AssetTree& tree, std::shared_ptr<AudioClip> clip, float volume) {
    auto* source = tree.GetEntity().AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetPlayOnAwake(false);
    source->SetVolume(volume);
    return source;
}
}  // namespace

void BuildGameSounds(Game::AssetTree& tree) {
    const Clips& clips = Generated();
    tree.ExplodeAudio = Source(tree, clips.pop, c_PopVolume);
    tree.ChainPops = clips.chainPops;
    tree.ChainAudio = Source(tree, tree.ChainPops.front(), c_ChainVolume);
    tree.BombAudio = Source(tree, clips.boom, c_BoomVolume);
    tree.LandingAudio = Source(tree, clips.landing, c_LandingVolume);
    tree.StarAudio = Source(tree, clips.star, c_StarVolume);
}

}  // namespace Korvan::Content
