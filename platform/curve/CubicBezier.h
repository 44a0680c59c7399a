#pragma once
// One cubic Bézier section in double precision: position, derivative and arc length.
#include <cmath>

#include "platform/engine/Math.h"

namespace Korvan::Curves {

struct Vec3d {
    double x = 0, y = 0, z = 0;
    Vec3d operator+(Vec3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(Vec3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3d From(Engine::Vector3 v) { return {v.x, v.y, v.z}; }
    Engine::Vector3 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

struct CubicBezier {
    Vec3d p0, p1, p2, p3;

    Vec3d Position(double t) const {
        double u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    Vec3d Derivative(double t) const {
        double u = 1 - t;
        return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
    }
    double Speed(double t) const { return Derivative(t).Length(); }

    // Arc length between t0 and t1: 5-point Gauss-Legendre of the speed, halved adaptively until
    // the halves agree with the whole, so coarse tables stay exact.
    double Length(double t0, double t1) const { return AdaptiveLength(t0, t1, GaussLength(t0, t1), 0); }

    double GaussLength(double t0, double t1) const {
        static constexpr double c_Nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                              0.9061798459386640};
        static constexpr double c_Weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                                0.2369268850561891, 0.2369268850561891};
        double half = (t1 - t0) * 0.5, mid = (t0 + t1) * 0.5, sum = 0;
        for (int i = 0; i < 5; ++i) sum += c_Weights[i] * Speed(mid + half * c_Nodes[i]);
        return sum * half;
    }

    double AdaptiveLength(double t0, double t1, double whole, int depth) const {
        double mid = 0.5 * (t0 + t1);
        double left = GaussLength(t0, mid), right = GaussLength(mid, t1);
        if (depth >= 12 || std::fabs(left + right - whole) <= 1e-10 * (1 + std::fabs(whole))) return left + right;
        return AdaptiveLength(t0, mid, left, depth + 1) + AdaptiveLength(mid, t1, right, depth + 1);
    }

    // Both handles sit on their points: a straight segment, traversed linearly by distance.
    bool IsStraight() const {
        return (p1 - p0).Length() < 1e-12 && (p2 - p3).Length() < 1e-12;
    }
};

}  // namespace Korvan::Curves
