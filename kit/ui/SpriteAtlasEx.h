#pragma once
// Sprite look-ups in an atlas by index (optionally through name keys: keys a and b with index 3
// name the sprite "a_b_3") and random picks. A missing atlas is a null pointer; blank keys are
// skipped.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/SpriteAtlas.h"

namespace Korvan::SDK::SpriteAtlasEx {

using Keys = std::span<const std::string>;
using SpritePtr = std::shared_ptr<Engine::Sprite>;

// Every non-blank key followed by "_", then the index in decimal; the index alone without keys.
// Null for a missing atlas or an index outside [0, sprite count).
std::optional<std::string> GetSpriteName(const Engine::SpriteAtlas* spriteAtlas, int index, Keys keys = {});
// With keys the sprite named GetSpriteName(...), without them the sprite at `index` in the
// atlas's order. Null for a missing or empty atlas or an index out of range.
SpritePtr GetSprite(const Engine::SpriteAtlas* spriteAtlas, int index, Keys keys = {});
// GetSprite at a uniformly random index in [0, sprite count); null for a missing or empty atlas.
SpritePtr Random(const Engine::SpriteAtlas* spriteAtlas, Keys keys = {});
// GetSprite at a uniformly random index in [0, max); null unless 0 < max <= sprite count (a max
// beyond the count is also logged as a warning).
SpritePtr Random(const Engine::SpriteAtlas* spriteAtlas, int max, Keys keys);
// `requirement` different sprites at the indices Module::Random::Range(0, max, requirement,
// isSort) draws, in that order. Null when requirement <= 0, max <= 0, the atlas is missing or
// the draw gives no full list; a max beyond the sprite count is refused with a warning rather
// than read past the atlas.
std::optional<std::vector<SpritePtr>> Random(const Engine::SpriteAtlas* spriteAtlas, int max, int requirement, bool isSort);

}  // namespace Korvan::SDK::SpriteAtlasEx
