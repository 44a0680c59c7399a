#pragma once
#include <cstdint>

namespace Korvan::Common::Module {

enum class RoundingMode : int32_t {
    Round = 0,    // nearest integer, halves to the even one
    Ceiling = 1,
    Floor = 2,
};

}  // namespace Korvan::Common::Module
