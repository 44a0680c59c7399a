#pragma once
// A coloured rectangle of the user interface, optionally showing a sprite (a small RGBA image).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

// Pixels in RGBA8, rows from the top. Shared as an asset; Changed() after editing the pixels
// makes the renderer upload them again.
class Sprite {
public:
    // Throws ArgumentException when the pixel count does not match width x height x 4 bytes.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // A round white dot with a soft edge (particles, placeholders).
    static std::shared_ptr<Sprite> Circle(int diameter);

    const std::string& name() const { return m_Name; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    std::vector<uint8_t>& pixels() { return m_Pixels; }
    uint64_t version() const { return m_Version; }
    void Changed() { ++m_Version; }

    // Where the sprite lies in the texture it was cut from (pixels, origin bottom left), its pivot
    // as a fraction of that rectangle and its pixels per world unit. The whole image, its centre
    // and 100 unless set.
    Rect rect() const { return m_Rect; }
    Vector2 pivot() const { return m_Pivot; }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    void SetFrame(Rect rect, Vector2 pivot, float pixelsPerUnit) {
        m_Rect = rect;
        m_Pivot = pivot;
        m_PixelsPerUnit = pixelsPerUnit;
    }

private:
    std::string m_Name;
    int m_Width = 0, m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Version = 1;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f, 0.5f};
    float m_PixelsPerUnit = 100.0f;
};

class Image : public Behaviour {
public:
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    const std::shared_ptr<Sprite>& sprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { m_Sprite = std::move(s); }
    // Blocks pointer presses from reaching the game (off by default, so decorations never do;
    // a Button blocks by itself).
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool b) { m_RaycastTarget = b; }

private:
    Color m_Color = Color::White();
    std::shared_ptr<Sprite> m_Sprite;
    bool m_RaycastTarget = false;
};

}  // namespace Korvan::Engine
