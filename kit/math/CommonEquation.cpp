/*
 * Solves a quadratic by its discriminant after splitting off the linear case. The float overload
 * widens its inputs, runs the double version and narrows the roots, so both follow the same rules.
 */
#include "kit/math/CommonEquation.h"

#include <cmath>

namespace Korvan::Common::Module {

std::optional<std::vector<double>> Equation::SolveQuadraticEquation(double a, double b, double c) {
    // With a = 0 the divisions by 2a would fail; b = 2, c = -6 gives the single root 3.
    if (a == 0) {
        if (b == 0) return std::nullopt;
        return std::vector<double>{-c / b};
    }
    const double d = b * b - 4 * a * c;
    if (d == 0) return std::vector<double>{-b / (2 * a)};
    if (!(d > 0)) return std::nullopt;  // negative or not a number
    const double root = std::sqrt(d);
    return std::vector<double>{(-b - root) / (2 * a), (-b + root) / (2 * a)};
}

std::optional<std::vector<float>> Equation::SolveQuadraticEquation(float a, float b, float c) {
    auto roots = SolveQuadraticEquation(static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
    if (!roots) return std::nullopt;
    std::vector<float> out;
    for (double r : *roots) out.push_back(static_cast<float>(r));
    return out;
}

}  // namespace Korvan::Common::Module
