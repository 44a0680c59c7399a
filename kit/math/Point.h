/*
 * Holds integer points, rectangles and a rounding choice as small value types that constant
 * expressions can build.
 */
#pragma once
// Plain-number geometry records.
#include <cstdint>

namespace Korvan::Common::Module {

struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr Point() = default;
    constexpr Point(int32_t x, int32_t y) : X(x), Y(y) {}
    // Compares X and Y; != follows from this operator as well.
    constexpr bool operator==(const Point&) const = default;
};

// Declared for completeness; nothing uses it.
struct Rectangle {
    Point Position;
    int32_t Width = 0;
    int32_t Height = 0;
    constexpr Rectangle() = default;
    constexpr Rectangle(Point position, int32_t width, int32_t height) : Position(position), Width(width), Height(height) {}
};

// The explicit numbers keep each value fixed if the names are reordered.
enum class RoundingMode : int32_t { Round = 0, Ceiling = 1, Floor = 2 };

}  // namespace Korvan::Common::Module
