#pragma once
// Quads as two triangles of MeshVertex, for the vertex streams of billboards, ribbons, text and
// canvas elements. No GL: the draw list builds them, the GL pass uploads them.
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/MeshLibrary.h"

namespace Korvan::Render {

inline MeshVertex QuadVertex(glm::vec3 p, float u, float v) { return {{p.x, p.y, p.z}, {0, 0, -1}, {u, v}}; }

// Corners given bottom-left, top-left, top-right, bottom-right; texture rows run from the top.
inline void PushQuad(std::vector<MeshVertex>& out, glm::vec3 bl, glm::vec3 tl, glm::vec3 tr, glm::vec3 br) {
    out.insert(out.end(), {QuadVertex(bl, 0, 1), QuadVertex(tl, 0, 0), QuadVertex(tr, 1, 0), QuadVertex(bl, 0, 1),
                           QuadVertex(tr, 1, 0), QuadVertex(br, 1, 1)});
}

}  // namespace Korvan::Render
