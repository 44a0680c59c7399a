#pragma once
// The 32 named layers of the project (layer 0 is "Default").
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Korvan::Engine {

class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Names a layer (the project's layer table); an empty name frees it.
    static void SetLayerName(int layer, std::string name);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t c_Everything = 0xFFFFFFFFu;
};

}  // namespace Korvan::Engine
