#pragma once
// What a camera sees, as plain draw items: no GL, so it can be built and checked without a
// window. Each frame the renderer gathers the world's drawables once (Drawables::Gather), builds
// one DrawList per camera (DrawListBuilder::Build) and hands it to the GL pass.
//
// A mesh renderer whose entity holds mesh data (a MeshFilter with a mesh) draws that data
// instead of the library mesh it names.
//
// Per camera: meshes outside the view are culled (a bounding sphere, tested against the frustum:
// 0.75 of the largest axis scale for library meshes, the data's bounds for mesh data; plus the
// outline), round library meshes get a level of detail by their size on screen, and the meshes are ordered opaque first (in scene order), then blended
// ones (colour alpha below 1) from far to near. Particles become camera-facing billboards, line
// renderers ribbons, world texts a centre and a size; the GL pass rasterises the text. World
// texts are labels (scores, multipliers): they are drawn over the scene, never hidden by it.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MeshLibrary.h"

namespace Korvan::Engine {
class Camera;
class Entity;
class LineRenderer;
struct Mesh;
class MeshRenderer;
class ParticleSystem;
class Text;
}  // namespace Korvan::Engine

namespace Korvan::Render {

// World to camera space: the camera's pose inverted (its scale ignored).
glm::mat4 ViewMatrix(const Engine::Camera& camera);
// The camera looks along its +z; clip space keeps x right, y up, and maps near..far to -1..1.
glm::mat4 ProjectionMatrix(const Engine::Camera& camera);

// One mesh, procedural or mesh data, under its material's colour, outline and texture offset.
struct MeshDraw {
    std::string mesh;  // a MeshLibrary name (unknown names never get here); empty for mesh data
    int detail = 0;    // MeshLibrary level of detail
    // The entity's mesh data, drawn instead of a library mesh (null: none; it has triangles),
    // and its MeshFilter's version: a new version means the data changed.
    std::shared_ptr<const Engine::Mesh> data;
    uint64_t dataVersion = 0;
    glm::mat4 model{1.0f};
    Engine::Color color = Engine::Color::White();
    float outline = 0.0f;  // thickness of the outline shell; 0: none
    float gloss = 0.0f;    // strength of the specular highlight (the material's "_Gloss")
    bool striped = false;  // the material has a texture: the stripes, scrolled by textureOffset
    Engine::Vector2 textureOffset;
    float depth = 0.0f;    // of the centre, along the camera's forward
    bool blended = false;  // drawn after the opaque meshes, without writing depth
};

// Triangles built on the CPU in world space, drawn in one colour.
struct StreamDraw {
    std::vector<MeshVertex> vertices;
    Engine::Color color;
    int count = 0;  // particles or lines these triangles stand for
};

// A line of text centred on `centre`, facing the camera.
struct TextDraw {
    std::string text;
    Engine::Color color;
    glm::vec3 centre{0.0f};
    float height = 0.0f;       // world units of one line
    float pixelHeight = 0.0f;  // the same on screen
};

// The camera's sky (see SkyGradient): the gradient's ends; the haze is scrolled by hazeOffset.
struct SkyDraw {
    Engine::Color top, bottom;
    float hazeOffset = 0.0f;  // in screen heights
};

struct DrawList {
    glm::mat4 view{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};  // the camera's axes in the world
    std::vector<MeshDraw> meshes;           // opaque ones first, then the blended ones
    // Billboards per particle system; the normal's x of each vertex is its alpha factor (the
    // particle's fade), which the GL pass applies.
    std::vector<StreamDraw> particles;
    std::vector<StreamDraw> lines;  // ribbons, one per line renderer
    std::vector<TextDraw> texts;
    std::optional<SkyDraw> sky;  // none: the camera's plain background
    int culled = 0;  // meshes left out as outside the view
};

// The enabled components of the active hierarchy that can be drawn, with their world matrices,
// in scene order (roots in order, each entity before its children). It holds raw pointers:
// gather and use it within one call, while the world stands still.
struct Drawables {
    template <class T>
    struct Placed {
        const T* component;
        glm::mat4 model;
    };
    struct PlacedMesh {
        const Engine::MeshRenderer* renderer = nullptr;
        glm::mat4 model{1.0f};
        // The entity's mesh data (null: the named library mesh is drawn), its MeshFilter's
        // version and the sphere around its bounding box, in the entity's own space.
        std::shared_ptr<const Engine::Mesh> data;
        uint64_t dataVersion = 0;
        glm::vec3 dataCentre{0.0f};
        float dataRadius = 0.0f;
    };
    std::vector<const Engine::Camera*> cameras;
    std::vector<PlacedMesh> meshes;
    std::vector<const Engine::ParticleSystem*> particles;  // the ones with living particles
    std::vector<Placed<Engine::LineRenderer>> lines;       // the ones with two points or more
    std::vector<Placed<Engine::Text>> texts;               // world texts: not on canvas elements

    static Drawables Gather(const std::vector<Engine::Entity*>& roots);
};

class DrawListBuilder {
public:
    // What `camera` sees of `scene` in a viewport `viewportHeight` pixels high. A mesh renderer
    // naming no library mesh is left out, with a warning the first time the name comes up; one
    // whose mesh data has no triangle is left out too.
    DrawList Build(const Drawables& scene, const Engine::Camera& camera, int viewportHeight);

private:
    void AddMeshes(const Drawables& scene, const Engine::Camera& camera, int viewportHeight, DrawList& list);
    static void AddParticles(const Drawables& scene, DrawList& list);
    static void AddLines(const Drawables& scene, const Engine::Camera& camera, DrawList& list);
    static void AddTexts(const Drawables& scene, const Engine::Camera& camera, int viewportHeight, DrawList& list);
    bool KnownMesh(const std::string& name);

    std::set<std::string, std::less<>> m_UnknownMeshes;  // warned about already
};

}  // namespace Korvan::Render
