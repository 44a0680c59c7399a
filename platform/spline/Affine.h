#pragma once
// A linear map plus an offset, p -> x * p.x + y * p.y + z * p.z + offset: the source-mesh
// transforms and the change of space between a spline and a bent mesh.
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Korvan::Splines {

struct Affine {
    Engine::Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, offset;

    Engine::Vector3 Point(Engine::Vector3 p) const { return x * p.x + y * p.y + z * p.z + offset; }
    Engine::Vector3 Vector(Engine::Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
    float Determinant() const { return Engine::Vector3::Dot(x, Engine::Vector3::Cross(y, z)); }
    // Normals go through the inverse transpose: the cofactor columns, signed by the determinant
    // so a mirroring map keeps them pointing out; the result is not normalised.
    Engine::Vector3 Normal(Engine::Vector3 n) const {
        const Engine::Vector3 c = Engine::Vector3::Cross(y, z) * n.x + Engine::Vector3::Cross(z, x) * n.y +
                                  Engine::Vector3::Cross(x, y) * n.z;
        return Determinant() < 0 ? -c : c;
    }

    // this after `first`.
    Affine After(const Affine& first) const {
        return {Vector(first.x), Vector(first.y), Vector(first.z), Point(first.offset)};
    }
    // The inverse map; a singular map (a zero scale) has none and gives the identity.
    Affine Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        // Rows of the inverse are the cofactor columns over the determinant.
        const Engine::Vector3 r0 = Engine::Vector3::Cross(y, z) / det, r1 = Engine::Vector3::Cross(z, x) / det,
                              r2 = Engine::Vector3::Cross(x, y) / det;
        Affine inv{{r0.x, r1.x, r2.x}, {r0.y, r1.y, r2.y}, {r0.z, r1.z, r2.z}, {}};
        inv.offset = -inv.Vector(offset);
        return inv;
    }
    bool IsIdentity(float tolerance = 1e-6f) const {
        auto near = [tolerance](Engine::Vector3 a, Engine::Vector3 b) { return (a - b).SqrMagnitude() <= tolerance * tolerance; };
        return near(x, {1, 0, 0}) && near(y, {0, 1, 0}) && near(z, {0, 0, 1}) && near(offset, {});
    }

    // Local to world of a transform (its world position, rotation and lossy scale).
    static Affine LocalToWorld(const Engine::Transform& t) {
        const Engine::Quaternion r = t.Rotation();
        const Engine::Vector3 s = t.LossyScale();
        return {r * Engine::Vector3{s.x, 0, 0}, r * Engine::Vector3{0, s.y, 0}, r * Engine::Vector3{0, 0, s.z}, t.Position()};
    }
};

}  // namespace Korvan::Splines
