#pragma once
// A texture as an asset: RGBA8 pixels, rows from the top, that can be decoded from PNG bytes and
// encoded back. Shared by pointer like Sprite; a sprite cut from it copies its pixels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Texture2D {
public:
    // Transparent black. Throws ArgumentException for a size below 1 x 1.
    Texture2D(int width, int height, std::string name = "Texture");

    const std::string& name() const { return m_Name; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }

    // (x, y) from the bottom left, as textures are addressed. Outside the texture: clamped.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    // Replaces size and pixels by the PNG image in `bytes`. `source` names the bytes in the
    // error. Throws Render::ImageDecodeException and leaves the texture as it was.
    void LoadImage(const std::vector<uint8_t>& bytes, std::string_view source = "memory");
    // The pixels as a PNG file's bytes.
    std::vector<uint8_t> EncodeToPNG() const;

private:
    size_t Offset(int x, int y) const;

    std::string m_Name;
    int m_Width = 0, m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

}  // namespace Korvan::Engine
