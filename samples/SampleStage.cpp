/*
 * Makes the cameras, painted shapes, labels and bar meshes that the sample scenes are put together
 * from. The entity helpers create an entity, place it, add and set up its component, and return a
 * reference for further changes. Bar() computes its geometry itself: it works out the corners of
 * each slice and gives every face to AddQuad(), which settles the winding and appends to the mesh.
 * Normals are calculated once, after the last face.
 */
#include "samples/SampleStage.h"

#include <array>

#include "platform/engine/MeshRenderer.h"

namespace Korvan::Samples {

using Engine::Vector3;

namespace {
Engine::Camera& MakeCamera(Vector3 position, Vector3 eulerDegrees, float halfHeight) {
    Engine::Entity* e = Engine::Entity::Create("Main Camera");
    e->SetTag(Engine::Camera::c_MainCameraTag);
    e->GetTransform().SetPosition(position);
    e->GetTransform().SetEulerAngles(eulerDegrees);
    auto* camera = e->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(halfHeight);
    camera->SetBackgroundColor(Palette::c_Background);
    return *camera;
}

// Two triangles over the corners a b c d (in order round the quad), wound so that their normal
// points along `outward`.
void AddQuad(Engine::Mesh& m, std::array<Vector3, 4> corners, Vector3 outward, std::array<Engine::Vector2, 4> uv) {
    // The cross product of two edges from the first corner gives the normal of the present order.
    // If it points away from `outward`, swapping the second and fourth corners reverses the round,
    // and the uv pairs move along so each corner keeps its own. Bar() lists its top and bottom
    // faces in the same order, so the bottom one is swapped here.
    if (Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0) {
        std::swap(corners[1], corners[3]);
        std::swap(uv[1], uv[3]);
    }
    // Indices count from the vertices already in the mesh: the second quad starts at 4 and adds 4
    // 5 6 and 4 6 7. Each quad brings its own four vertices, so faces share none and their edges
    // stay sharp.
    const int first = static_cast<int>(m.vertices.size());
    for (int k = 0; k < 4; ++k) {
        m.vertices.push_back(corners[static_cast<size_t>(k)]);
        m.uv.push_back(uv[static_cast<size_t>(k)]);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(first + k);
}
}  // namespace

Engine::Camera& TopDownCamera(Vector3 centre, float halfHeight) {
    // The camera is orthographic, so the 20 units of height don't affect the size of the picture;
    // they just keep the scene in front of it. The 90 degree pitch turns the view downwards.
    return MakeCamera(centre + Vector3{0, 20, 0}, {90, 0, 0}, halfHeight);
}

Engine::Camera& FrontCamera(Vector3 centre, float halfHeight) { return MakeCamera(centre + Vector3{0, 0, -20}, {0, 0, 0}, halfHeight); }

std::shared_ptr<Engine::Material> Paint(Engine::Color color) {
    // Each call makes a new material, so recolouring one object leaves the others alone.
    auto material = std::make_shared<Engine::Material>("Sample");
    material->SetColor(color);
    return material;
}

Engine::Entity& Marker(const std::string& name, const std::string& mesh, Vector3 position, float size, Engine::Color color,
                       Engine::Transform* parent) {
    Engine::Entity* e = Engine::Entity::Create(name, parent);
    e->GetTransform().SetPosition(position);
    e->GetTransform().SetLocalScale(Vector3::One() * size);
    auto* renderer = e->AddComponent<Engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(Paint(color));
    return *e;
}

Engine::Text& Label(const std::string& text, Vector3 position, float size, Engine::Color color) {
    Engine::Entity* e = Engine::Entity::Create("Label");
    e->GetTransform().SetPosition(position);
    auto* t = e->AddComponent<Engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    return *t;
}

std::shared_ptr<Engine::Mesh> Bar(float length, float height, int sections, const std::function<float(float)>& halfWidth) {
    auto mesh = std::make_shared<Engine::Mesh>();
    const float h = height / 2;
    for (int i = 0; i < sections; ++i) {
        // One slice's u1 is computed exactly like the next one's u0, so neighbouring slices meet
        // without a gap. With 12 sections the first slice runs from 0 to 1/12.
        const float u0 = static_cast<float>(i) / static_cast<float>(sections), u1 = static_cast<float>(i + 1) / static_cast<float>(sections);
        const float x0 = u0 * length, x1 = u1 * length, w0 = halfWidth(u0), w1 = halfWidth(u1);
        const std::array<Engine::Vector2, 4> uv{{{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}}};
        AddQuad(*mesh, {{{x0, h, -w0}, {x0, h, w0}, {x1, h, w1}, {x1, h, -w1}}}, Vector3::Up(), uv);
        AddQuad(*mesh, {{{x0, -h, -w0}, {x0, -h, w0}, {x1, -h, w1}, {x1, -h, -w1}}}, Vector3::Down(), uv);
        // Where the width changes, the side faces are slanted and Forward is not their exact
        // normal. That is enough, since AddQuad() uses only the sign of the dot product.
        AddQuad(*mesh, {{{x0, -h, w0}, {x0, h, w0}, {x1, h, w1}, {x1, -h, w1}}}, Vector3::Forward(), uv);
        AddQuad(*mesh, {{{x0, -h, -w0}, {x0, h, -w0}, {x1, h, -w1}, {x1, -h, -w1}}}, Vector3::Back(), uv);
    }
    // The same widths as at the outer edges of the first and last slices, so the caps close the
    // bar exactly.
    const float wStart = halfWidth(0), wEnd = halfWidth(1);
    const std::array<Engine::Vector2, 4> cap{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    AddQuad(*mesh, {{{0, -h, -wStart}, {0, h, -wStart}, {0, h, wStart}, {0, -h, wStart}}}, Vector3::Left(), cap);
    AddQuad(*mesh, {{{length, -h, -wEnd}, {length, h, -wEnd}, {length, h, wEnd}, {length, -h, wEnd}}}, Vector3::Right(), cap);
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace Korvan::Samples
