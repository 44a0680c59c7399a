#pragma once
// Equations on plain numbers.
#include <optional>
#include <vector>

namespace Korvan::Common::Module {

class Equation {
public:
    // The real roots of a x^2 + b x + c = 0, smaller first; none when there are none (or a = b = 0).
    static std::optional<std::vector<double>> SolveQuadraticEquation(double a, double b, double c);
    static std::optional<std::vector<float>> SolveQuadraticEquation(float a, float b, float c);
};

}  // namespace Korvan::Common::Module
