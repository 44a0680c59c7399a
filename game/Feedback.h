#pragma once
// What the player hears and feels at the moments that matter, beyond the burst: the bomb, a
// score platform, an end star and the steps of a fuse chain. Presentation only: none of it
// touches the score, the state or the random generator. A sound missing from the AssetTree
// stays silent.
namespace Korvan::Game {

namespace Feedback {
// The boom and a heavy haptic impact.
void BombExploded();
// The landing chime.
void PlatformLanded();
// The bright chime of a star.
void StarBurst();
// The pop of the `step`-th balloon of a fuse chain (0 first): each step higher than the last.
void ChainPop(int step);
}  // namespace Feedback

}  // namespace Korvan::Game
