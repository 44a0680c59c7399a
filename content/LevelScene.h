#pragma once
// A level scene: its cluster column, the clouds and the hero rig (pin, camera).
namespace Korvan::Content {
void BuildLevelScene(int levelIndex);
// The hero with the pin below it and the camera rig; returns nothing, the scene owns them.
void BuildHeroRig();
}  // namespace Korvan::Content
