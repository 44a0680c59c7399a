#pragma once
// The registry of the templates gameplay clones at run time, the burst sound and the sounds of
// the moments that matter (each of those optional: a missing one stays silent).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Wiring.h"
#include "essential/SingletonComponent.h"
#include "platform/engine/Exception.h"

namespace Korvan::Engine {
class AudioSource;
class AudioClip;
}
namespace Korvan::SDK {
class ScoreRewardBehaviour;
}

namespace Korvan::Game {

class EndBehaviour;
class BombBehaviour;
class BalloonClusterBehaviour;
class CloudBehaviour;

class AssetTree : public Essential::SingletonComponent<AssetTree> {
public:
    Engine::Ref<EndBehaviour> EndTemplate;
    Engine::Ref<SDK::ScoreRewardBehaviour> ScoreRewardTemplate;
    Engine::Ref<BombBehaviour> BombTemplate;
    Engine::Ref<Engine::Entity> BombParticleObj;
    std::vector<Engine::Ref<BalloonClusterBehaviour>> BalloonClusterTemplates;
    Engine::Ref<CloudBehaviour> CloudTemplate;
    Engine::Ref<Engine::AudioSource> ExplodeAudio;
    Engine::Ref<Engine::AudioSource> BombAudio;     // the boom
    Engine::Ref<Engine::AudioSource> LandingAudio;  // the chime of a score platform
    Engine::Ref<Engine::AudioSource> StarAudio;     // the chime of an end star
    // A fuse chain's pops, one voice: step i of a chain plays ChainPops[min(i, last)], rising.
    Engine::Ref<Engine::AudioSource> ChainAudio;
    std::vector<std::shared_ptr<Engine::AudioClip>> ChainPops;

    // The registry itself; fails when there is none (after shutdown).
    static AssetTree& Tree() {
        AssetTree* tree = Singleton();
        if (!tree) throw NullReferenceException("there is no AssetTree");
        return *tree;
    }

    // A field of the registry, failing with an exception naming the field when it is not set.
    template <class T>
    static T& Require(const Engine::Ref<T>& field, const char* name) {
        if (!field) throw NullReferenceException(std::string("AssetTree.") + name + " is not set");
        return *field;
    }

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(EndTemplate, "EndTemplate");
        w.Needs(ScoreRewardTemplate, "ScoreRewardTemplate");
        w.Needs(BombTemplate, "BombTemplate");
        w.Needs(BombParticleObj, "BombParticleObj");
        w.NeedsEach(BalloonClusterTemplates, "BalloonClusterTemplates");
        w.Needs(CloudTemplate, "CloudTemplate");
        w.Needs(ExplodeAudio, "ExplodeAudio");
    }

};

}  // namespace Korvan::Game
