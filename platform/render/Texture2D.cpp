/*
 * Keeps an image as RGBA8 bytes, top row first, while pixel access counts y from the bottom.
 * Offset alone converts between the two, so GetPixel and SetPixel agree on it; PNG decoding and
 * encoding hand the buffer over in its stored order.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Exception.h"
#include "platform/render/PngReader.h"
#include "platform/render/PngWriter.h"

namespace Korvan::Engine {
namespace {
// Clamped before rounding to nearest: 0.5 gives 127.5 and is stored as 128, while 1.2 becomes 255
// instead of wrapping.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : m_Name(std::move(name)), m_Width(width), m_Height(height) {
    if (width <= 0 || height <= 0)
        throw ArgumentException("Texture \"" + m_Name + "\" needs a positive size, not " + std::to_string(width) + " x " +
                                    std::to_string(height),
                                "width");
    m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

size_t Texture2D::Offset(int x, int y) const {
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    // In a 4 x 3 texture, (1, 0) is in stored row 2, so its bytes start at (2 * 4 + 1) * 4 = 36.
    const size_t row = static_cast<size_t>(m_Height - 1 - y);  // stored top row first
    return (row * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int x, int y) const {
    const uint8_t* p = &m_Pixels[Offset(x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    uint8_t* p = &m_Pixels[Offset(x, y)];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Texture2D::LoadImage(const std::vector<uint8_t>& bytes, std::string_view source) {
    // Decoded into a local first, so a throw leaves the members untouched.
    Render::DecodedImage image = Render::DecodePng(bytes, source);
    m_Width = image.width;
    m_Height = image.height;
    m_Pixels = std::move(image.rgba);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return Render::EncodePng(m_Width, m_Height, m_Pixels); }

}  // namespace Korvan::Engine
