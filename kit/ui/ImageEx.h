#pragma once
// Image extensions.
#include "platform/render/Image.h"

namespace Korvan::SDK::ImageEx {

// Colour = white with alpha `alpha` / 255 (`alpha` in 0 ... 255); nothing when `alpha` < 0 or the
// image is missing.
inline void Reset(Engine::Image* image, int alpha) {
    if (!image || alpha < 0) return;
    image->SetColor({1, 1, 1, static_cast<float>(alpha) / 255.0f});
}

}  // namespace Korvan::SDK::ImageEx
