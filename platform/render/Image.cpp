/*
 * Builds sprites from RGBA bytes: FromPixels checks the size and byte count before it creates
 * anything, and Circle computes a white dot and hands it over through the same checks.
 */
#include "platform/render/Image.h"

#include <cmath>

#include "platform/engine/Exception.h"

namespace Korvan::Engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw ArgumentException("Sprite \"" + name + "\" needs a positive size, not " + std::to_string(width) + " x " +
                                    std::to_string(height),
                                "width");
    // Widened before multiplying, since 30000 x 30000 x 4 would overflow an int.
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != expected)
        throw ArgumentException("Sprite \"" + name + "\" of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " needs " + std::to_string(expected) + " bytes of RGBA, got " + std::to_string(rgba.size()),
                                "rgba");
    auto s = std::make_shared<Sprite>();
    s->m_Name = std::move(name);
    s->m_Width = width;
    s->m_Height = height;
    s->m_Pixels = std::move(rgba);
    s->m_Rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return s;
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
    // Keeps zero and negative diameters away from the buffer size and from the division by r
    // below.
    if (diameter < 2) diameter = 2;
    std::vector<uint8_t> px(static_cast<size_t>(diameter) * static_cast<size_t>(diameter) * 4);
    const float r = static_cast<float>(diameter) * 0.5f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            // Measured from pixel centres, so the dot is symmetric: with diameter 4, columns 0 and
            // 3 give -1.5 and 1.5.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy) / r;            // 0 centre, 1 rim
            // Opaque up to d = 2/3, then fading: d = 0.9 gives 0.3, and the corners beyond the rim
            // clamp to 0.
            const float a = Mathf::Clamp01((1.0f - d) * 3.0f);            // soft outer third
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(diameter) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return FromPixels("Circle", diameter, diameter, std::move(px));
}

}  // namespace Korvan::Engine
