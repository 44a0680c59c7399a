#pragma once
// The project's layer table.
namespace Korvan::Content {
inline constexpr int c_PinLayer = 8;
inline constexpr int c_BalloonModelLayer = 9;
// Names the game's layers ("Pin", "BalloonModel").
void DefineLayers();
}  // namespace Korvan::Content
