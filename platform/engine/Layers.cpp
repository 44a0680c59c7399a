/*
 * Looks up, renames and combines the 32 layers of whichever world is current, so the same call can
 * answer differently under another world.
 */
#include "platform/engine/Layers.h"

#include <cstdint>

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
// The layer names are the project's settings, which each world sets up for itself.
struct LayerNames {
    // Slots 3 and 6 to 31 start as empty strings, which marks them as free.
    std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
std::array<std::string, 32>& Names() { return World::Current().Context<LayerNames>().names; }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first free slot, layer 3 by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}
void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; by default "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}
}  // namespace Korvan::Engine
