#pragma once
// The game's sounds, synthesised at start-up (no sound files): the burst pop, a fuse chain's
// rising pops, the bomb's boom, the landing chime and the star chime, each an AudioSource of the
// AssetTree's object at a volume chosen so that all of them sounding at once stay below full
// scale.
namespace Korvan::Game {
class AssetTree;
}

namespace Korvan::Content {

// The pops of a fuse chain: one a semitone above the other.
inline constexpr int c_ChainPopSteps = 12;

void BuildGameSounds(Game::AssetTree& tree);

}  // namespace Korvan::Content
