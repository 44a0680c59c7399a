#include "game/Feedback.h"

#include <algorithm>

#include "game/AssetTree.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/InstanceRecord.h"
#include "platform/services/HapticsService.h"

namespace Korvan::Game {

namespace {
// The awake registry, never one made on demand: feedback is no reason to create a registry.
AssetTree* Registry() { return Engine::InstanceRecord<AssetTree>::Get(); }

void Play(Engine::Ref<Engine::AudioSource> AssetTree::* source) {
    if (AssetTree* tree = Registry(); tree && tree->*source) (tree->*source)->Play();
}
}  // namespace

void Feedback::BombExploded() {
    Services::HapticsService::Play(Services::HapticPreset::HeavyImpact);
    Play(&AssetTree::BombAudio);
}

void Feedback::PlatformLanded() { Play(&AssetTree::LandingAudio); }

void Feedback::StarBurst() { Play(&AssetTree::StarAudio); }

void Feedback::ChainPop(int step) {
    AssetTree* found = Registry();
    if (!found) return;
    AssetTree& tree = *found;
    if (!tree.ChainAudio || tree.ChainPops.empty()) {
        Play(&AssetTree::ExplodeAudio);
        return;
    }
    const size_t at = std::min(static_cast<size_t>(std::max(step, 0)), tree.ChainPops.size() - 1);
    tree.ChainAudio->SetClip(tree.ChainPops[at]);  // the previous step's pop has ended by now
    tree.ChainAudio->Play();
}

}  // namespace Korvan::Game
