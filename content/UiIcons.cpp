/*
 * Computes the interface's pictures pixel by pixel from geometric distance functions. An icon is a
 * list of shapes, each giving the signed distance from a point to its outline; Draw takes the
 * smallest distance at each pixel centre and turns it into alpha. The pixels stay white, so colour
 * comes from whoever shows the sprite. Icons of the usual size come from a set built on first use
 * and shared afterwards, while other sizes and the rounded panels are drawn anew at each call.
 */
#include "content/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Image.h"

namespace Korvan::Content {

using Engine::Vector2;

namespace {
// A shape as a signed distance in icon units (0..1 across the icon): negative inside.
using Shape = std::function<float(Vector2)>;

// Distance to the nearest point of the segment: `h` is how far along it the projection of `p`
// falls, clamped so that points past an end measure to that end. From (0,0) to (1,0), the point
// (1.5,0) gives h = 1 and distance 0.5. The ends must differ, since the division is by the squared
// length.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).Magnitude();
}

// Taking the nearest segment and subtracting the half width gives round ends and joints. Fewer
// than two points leave the distance huge, so nothing is drawn.
Shape Stroke(std::vector<Vector2> points, float halfWidth) {
    return [points = std::move(points), halfWidth](Vector2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, Segment(p, points[i], points[i + 1]));
        return d - halfWidth;
    };
}

// A box with round corners: centre, half size, corner radius.
float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // Measures against the box shrunk by the radius, then takes the radius off again. With half
    // size 10, radius 2 and a point 11 to the right of the centre, qx is 3 and qy is -8, so the
    // result is 3 - 2 = 1 outside. At the centre both are -8 and the result is -10. The radius
    // must not exceed either half size.
    const float qx = std::fabs(p.x - centre.x) - half.x + radius, qy = std::fabs(p.y - centre.y) - half.y + radius;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A convex polygon, corners in order (either way round).
Shape Convex(std::vector<Vector2> corners) {
    return [corners = std::move(corners)](Vector2 p) {
        float edge = 1e9f;
        int left = 0, right = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
            // The sign tells on which side of this edge the point lies. A point inside is on the
            // same side of each edge, whichever way the corners run.
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            (cross >= 0 ? left : right) += 1;
            edge = std::min(edge, Segment(p, a, b));
        }
        // A point exactly on an edge may be counted on either side, which does no harm: its
        // distance is 0 and so is the result.
        const bool inside = left == 0 || right == 0;
        return inside ? -edge : edge;
    };
}

// An arc of a ring around `centre` within `halfAngle` radians of the +x axis.
Shape Arc(Vector2 centre, float radius, float halfWidth, float halfAngle) {
    return [=](Vector2 p) {
        const Vector2 d = p - centre;
        const float angle = std::atan2(d.y, d.x);
        if (std::fabs(angle) <= halfAngle) return std::fabs(d.Magnitude() - radius) - halfWidth;
        // Beyond the arc's angle the distance is to the nearer end, the one on the point's own
        // side of the x axis, which gives the arc round caps.
        const Vector2 end{centre.x + radius * std::cos(halfAngle), centre.y + radius * std::sin(halfAngle) * (angle < 0 ? -1.0f : 1.0f)};
        return (p - end).Magnitude() - halfWidth;
    };
}

// White where the union of the shapes is, with one pixel of anti-aliased edge.
std::shared_ptr<Engine::Sprite> Draw(std::string name, int size, const std::vector<Shape>& shapes) {
    // All bytes start at 255 and the loop writes just the fourth of each pixel, so even
    // transparent pixels are white and leave no dark fringe when the picture is scaled.
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size), (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
            float d = 1e9f;
            for (const Shape& s : shapes) d = std::min(d, s(p));
            // Multiplying by `size` turns icon units into pixels. On the outline the coverage is
            // 0.5 (alpha 128), half a pixel inside it is 1 and half a pixel outside it is 0.
            const float coverage = std::clamp(0.5f - d * static_cast<float>(size), 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    return Engine::Sprite::FromPixels(std::move(name), size, size, std::move(px));
}

std::shared_ptr<Engine::Sprite> DrawSoundIcon(bool on, int size) {
    // The box ends at x = 0.36 and the cone begins at 0.30, so they overlap and no seam shows
    // between them.
    std::vector<Shape> shapes{
        [](Vector2 p) { return RoundBox(p, {0.27f, 0.5f}, {0.09f, 0.11f}, 0.02f); },
        Convex({{0.30f, 0.39f}, {0.30f, 0.61f}, {0.52f, 0.80f}, {0.52f, 0.20f}}),
    };
    if (on) {
        // The waves share the centre of the cone's wide edge. They cover radii 0.105 to 0.175 and
        // 0.235 to 0.305, with a clear gap between.
        shapes.push_back(Arc({0.52f, 0.5f}, 0.14f, 0.035f, 0.85f));
        shapes.push_back(Arc({0.52f, 0.5f}, 0.27f, 0.035f, 0.85f));
    } else {
        shapes.push_back(Stroke({{0.64f, 0.38f}, {0.86f, 0.62f}}, 0.04f));
        shapes.push_back(Stroke({{0.64f, 0.62f}, {0.86f, 0.38f}}, 0.04f));
    }
    return Draw(on ? "SoundOn" : "SoundOff", size, shapes);
}

std::shared_ptr<Engine::Sprite> DrawHapticsIcon(bool on, int size) {
    // The absolute value of the box's distance turns a filled box into its outline, here 0.06
    // thick.
    std::vector<Shape> shapes{
        // The phone: a rounded frame with a button dot.
        [](Vector2 p) { return std::fabs(RoundBox(p, {0.5f, 0.5f}, {0.13f, 0.25f}, 0.05f)) - 0.03f; },
        [](Vector2 p) { return (p - Vector2{0.5f, 0.68f}).Magnitude() - 0.025f; },
    };
    const float w = 0.03f;
    // The right zigzag mirrors the left one about x = 0.5, so move their points in pairs.
    shapes.push_back(Stroke({{0.27f, 0.32f}, {0.21f, 0.41f}, {0.27f, 0.50f}, {0.21f, 0.59f}, {0.27f, 0.68f}}, w));
    shapes.push_back(Stroke({{0.73f, 0.32f}, {0.79f, 0.41f}, {0.73f, 0.50f}, {0.79f, 0.59f}, {0.73f, 0.68f}}, w));
    if (!on) shapes.push_back(Stroke({{0.18f, 0.18f}, {0.82f, 0.82f}}, 0.04f));
    return Draw(on ? "HapticsOn" : "HapticsOff", size, shapes);
}

// The icons at their usual size are drawn once and shared by every world: nothing changes a
// sprite's pixels once it is made, and a balance run's thousands of short worlds would otherwise
// each draw them again.
struct UsualIcons {
    std::shared_ptr<Engine::Sprite> soundOn = DrawSoundIcon(true, c_IconSize), soundOff = DrawSoundIcon(false, c_IconSize);
    std::shared_ptr<Engine::Sprite> hapticsOn = DrawHapticsIcon(true, c_IconSize), hapticsOff = DrawHapticsIcon(false, c_IconSize);
};
// The local static is built once, on the first call, even if several threads arrive together. That
// call draws all four icons, whichever was asked for.
const UsualIcons& Usual() {
    static const UsualIcons icons;
    return icons;
}
}  // namespace

std::shared_ptr<Engine::Sprite> SoundIcon(bool on, int size) {
    if (size == c_IconSize) return on ? Usual().soundOn : Usual().soundOff;
    return DrawSoundIcon(on, size);
}

std::shared_ptr<Engine::Sprite> HapticsIcon(bool on, int size) {
    if (size == c_IconSize) return on ? Usual().hapticsOn : Usual().hapticsOff;
    return DrawHapticsIcon(on, size);
}

std::shared_ptr<Engine::Sprite> RoundedPanel(int width, int height, int radius) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    // The rectangle starts at 0, so `half` serves as its centre and as its half size.
    const Vector2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distances are in pixels here, so the alpha needs no scaling by size. A pixel in the
            // middle of a straight side lies 0.5 inside and stays opaque; just the corners are
            // softened. For 164 by 140 with radius 18 the corner pixel is about 6.7 outside, hence
            // transparent.
            const float d = RoundBox({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, half, half, static_cast<float>(radius));
            px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
        }
    return Engine::Sprite::FromPixels("RoundedPanel", width, height, std::move(px));
}

}  // namespace Korvan::Content
