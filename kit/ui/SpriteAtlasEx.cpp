/*
 * Picks sprites from an atlas by index, by a name built from keys, or at random. The single random
 * picks end in GetSprite, which chooses between position and name; the pick of several goes
 * straight to positions. Bad arguments give a null result, and a max above the sprite count also
 * logs a warning.
 */
#include "kit/ui/SpriteAtlasEx.h"

#include "kit/extensions/UnicodeText.h"
#include "kit/math/Random.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

namespace Korvan::SDK::SpriteAtlasEx {
namespace {
bool InRange(const Engine::SpriteAtlas& atlas, int index) { return index >= 0 && index < atlas.spriteCount(); }

// True when `max` fits the atlas; a larger one is the caller's mistake, said in the log.
bool MaxFits(const Engine::SpriteAtlas& atlas, int max, const char* operation) {
    if (max <= atlas.spriteCount()) return true;
    Engine::Debug::LogWarning(std::string("SpriteAtlasEx.") + operation + ": max " + std::to_string(max) + " exceeds the " +
                              std::to_string(atlas.spriteCount()) + " sprites of atlas \"" + atlas.name() + "\"; no sprite given");
    return false;
}
}  // namespace

std::optional<std::string> GetSpriteName(const Engine::SpriteAtlas* spriteAtlas, int index, Keys keys) {
    if (!spriteAtlas || !InRange(*spriteAtlas, index)) return std::nullopt;
    std::string name;
    // Each key that is not blank adds itself and an underscore: keys "a", "" and "b" with index 3
    // give "a_b_3".
    for (const std::string& key : keys)
        if (!Common::SDK::UnicodeText::IsBlank(key)) name += key + "_";
    return name + std::to_string(index);
}

SpritePtr GetSprite(const Engine::SpriteAtlas* spriteAtlas, int index, Keys keys) {
    if (!spriteAtlas || spriteAtlas->spriteCount() == 0 || !InRange(*spriteAtlas, index)) return nullptr;
    // Without keys the index is a position in the sprite list. With keys it is only the name's
    // suffix, so the sprite found may stand elsewhere in the list; a list of blank keys looks up
    // the bare number.
    if (keys.empty()) return spriteAtlas->GetSprites()[static_cast<size_t>(index)];
    // The dereference relies on the range check above, the same one GetSpriteName makes before it
    // returns a name.
    return spriteAtlas->GetSprite(*GetSpriteName(spriteAtlas, index, keys));
}

SpritePtr Random(const Engine::SpriteAtlas* spriteAtlas, Keys keys) {
    if (!spriteAtlas || spriteAtlas->spriteCount() == 0) return nullptr;
    return Random(spriteAtlas, spriteAtlas->spriteCount(), keys);
}

SpritePtr Random(const Engine::SpriteAtlas* spriteAtlas, int max, Keys keys) {
    if (!spriteAtlas || max <= 0 || !MaxFits(*spriteAtlas, max, "Random")) return nullptr;
    return GetSprite(spriteAtlas, Engine::Random::Range(0, max), keys);
}

std::optional<std::vector<SpritePtr>> Random(const Engine::SpriteAtlas* spriteAtlas, int max, int requirement, bool isSort) {
    if (requirement <= 0 || max <= 0 || !spriteAtlas || !MaxFits(*spriteAtlas, max, "Random")) return std::nullopt;
    const std::optional<std::vector<int>> indices = Module::Random::Range(0, max, requirement, isSort);
    // All or nothing: unless exactly `requirement` indices come back, the caller gets null, not a
    // shorter list.
    if (!indices || indices->size() != static_cast<size_t>(requirement)) return std::nullopt;
    std::vector<SpritePtr> sprites;
    sprites.reserve(indices->size());
    // Sprites keep the order of the indices, and MaxFits has already held max to the size of this
    // list.
    for (int index : *indices) sprites.push_back(spriteAtlas->GetSprites()[static_cast<size_t>(index)]);
    return sprites;
}

}  // namespace Korvan::SDK::SpriteAtlasEx
