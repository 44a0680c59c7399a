#pragma once
// The procedural meshes a MeshRenderer names: "Sphere", "Star", "Platform", "Cloud", "Pin",
// "Hero", "Cube", "Quad". All are about one unit across, centred on the origin:
//   Sphere  diameter 1            Cube      1 x 1 x 1            Quad  1 x 1, facing -z
//   Star    five points, 1 across, 0.2 deep (faces -z)           Platform  1 x 0.25 x 1 box
//   Cloud   four merged spheres, about 1.3 x 0.65                Pin   needle along y, tip down
//   Hero    capsule 0.5 wide, 1 high
// Triangles wind so that the standard cross product (b - a) x (c - a) points out of the surface.
// Curved meshes come in levels of detail (0 coarse, 1 medium, 2 fine) so small ones on screen
// cost few triangles; flat ones are the same at every level.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Korvan::Render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

class MeshLibrary {
public:
    static constexpr int c_Levels = 3;
    // Empty data for an unknown name.
    static MeshData Build(std::string_view name, int detail = c_Levels - 1);
    // The level for a mesh whose bounding sphere spans this many pixels on screen.
    static int DetailFor(float pixelDiameter);
    static const std::vector<std::string_view>& Names();
};

}  // namespace Korvan::Render
