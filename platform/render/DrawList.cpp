/*
 * Turns the entity tree into a list of things to draw for one camera. Gather walks the tree once,
 * without regard to a camera, and records what is visible in principle with its world matrix.
 * Build then takes that record and a camera, sets the view and the camera's axes, and fills in
 * meshes, particles, lines and texts, which rely on them. Meshes are culled and given a level of
 * detail here, while particles and lines become camera-facing quads. The record holds plain
 * pointers to components, so it must be used before any of them is destroyed.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/render/GlmConversions.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QuadVertices.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SkyGradient.h"

namespace Korvan::Render {
using namespace Korvan::Engine;

namespace {
// Scale applies first, then rotation, then translation; another order would make the offset turn
// or stretch with the entity.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), ToGlm(t.LocalPosition())) * glm::mat4_cast(ToGlm(t.LocalRotation())) *
           glm::scale(glm::mat4(1.0f), ToGlm(t.LocalScale()));
}

// Without a filter or mesh data, the data pointer stays null, which tells AddMeshes to use the
// library mesh the renderer names.
Drawables::PlacedMesh Place(const MeshRenderer& renderer, const Entity& e, const glm::mat4& model) {
    Drawables::PlacedMesh placed;
    placed.renderer = &renderer;
    placed.model = model;
    const auto* filter = e.GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return placed;
    placed.data = filter->SharedMesh();
    placed.dataVersion = filter->Version();
    // Found each frame rather than kept: the data may be edited in place between frames.
    const glm::vec3 lo = ToGlm(placed.data->BoundsMin()), hi = ToGlm(placed.data->BoundsMax());
    // The sphere around the bounding box: a box from -1 to 1 on each axis has its centre at 0 and
    // a radius of about 1.73.
    placed.dataCentre = (lo + hi) * 0.5f;
    placed.dataRadius = glm::length(hi - lo) * 0.5f;
    return placed;
}

void Collect(const Transform& t, const glm::mat4& parent, Drawables& scene) {
    const Entity& e = t.GetEntity();
    // Returning before the children are visited drops the whole subtree, not just this entity.
    if (!e.ActiveInHierarchy() || e.IsDestroyPending()) return;
    const glm::mat4 model = parent * LocalMatrix(t);
    const bool uiElement = e.GetComponent<RectTransform>() != nullptr;
    for (const auto& c : e.Components()) {
        const Component* comp = c.get();
        if (!comp || comp->IsDestroyPending() || !comp->Enabled()) continue;
        if (const auto* mr = e.As<MeshRenderer>(comp)) {
            scene.meshes.push_back(Place(*mr, e, model));
        } else if (const auto* cam = e.As<Camera>(comp)) {
            scene.cameras.push_back(cam);
        } else if (const auto* text = e.As<Text>(comp)) {
            // Text on an entity with a RectTransform is user interface, so it stays out of the
            // world's texts.
            if (!uiElement) scene.texts.push_back({text, model});
        } else if (const auto* ps = e.As<ParticleSystem>(comp)) {
            if (ps->particleCount() > 0) scene.particles.push_back(ps);
        } else if (const auto* lr = e.As<LineRenderer>(comp)) {
            // AddLines divides by the point count less one, so a line needs at least two points to
            // get in.
            if (lr->positionCount() >= 2) scene.lines.push_back({lr, model});
        }
    }
    for (const Transform* child : t.Children()) Collect(*child, model, scene);
}
}  // namespace

// The camera looks along +z, and depth maps from -1 at the near plane to 1 at the far plane.
// Matrices are indexed column first, so p[2][3] = 1 copies z into w for the perspective divide.
glm::mat4 ProjectionMatrix(const Camera& cam) {
    const float n = cam.nearClipPlane(), f = cam.farClipPlane(), a = cam.aspect();
    glm::mat4 p(0.0f);
    if (cam.orthographic()) {
        const float h = cam.orthographicSize() > 0 ? cam.orthographicSize() : 1e-4f;
        p[0][0] = 1.0f / (h * a);
        p[1][1] = 1.0f / h;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        const float cot = 1.0f / std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
        p[0][0] = cot / a;
        p[1][1] = cot;
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2.0f * f * n / (f - n);
        p[2][3] = 1.0f;
    }
    return p;
}

// Only position and rotation go into the pose, so a scaled camera entity does not scale the view.
glm::mat4 ViewMatrix(const Camera& cam) {
    const Transform& t = cam.GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), ToGlm(t.Position())) * glm::mat4_cast(ToGlm(t.Rotation()));
    return glm::inverse(pose);
}

Drawables Drawables::Gather(const std::vector<Entity*>& roots) {
    Drawables scene;
    for (const Entity* root : roots) Collect(root->GetTransform(), glm::mat4(1.0f), scene);
    return scene;
}

// The view and the right and up axes must be set before the Add calls: AddMeshes reads the view
// and AddParticles the axes.
DrawList DrawListBuilder::Build(const Drawables& scene, const Camera& camera, int viewportHeight) {
    DrawList list;
    list.view = ViewMatrix(camera);
    list.viewProjection = ProjectionMatrix(camera) * list.view;
    const Quaternion r = camera.GetTransform().Rotation();
    list.right = ToGlm(r * Vector3::Right());
    list.up = ToGlm(r * Vector3::Up());
    if (const auto* sky = camera.GetEntity().GetComponent<SkyGradient>(); sky && sky->Enabled()) {
        // One screen height of the scene at the depth the column is seen at (the camera's
        // distance to z = 0, or the orthographic height).
        const float depth = std::max(1.0f, std::fabs(camera.GetTransform().Position().z));
        // An orthographic size of 5 gives a height of 10; with the camera at y = 5 and a parallax
        // of 0.5, the haze offset is then 0.25.
        const float screenHeight = camera.orthographic() ? 2.0f * camera.orthographicSize()
                                                         : 2.0f * depth * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
        list.sky = SkyDraw{.top = sky->top,
                           .bottom = sky->bottom,
                           .hazeOffset = camera.GetTransform().Position().y * sky->parallax / std::max(1e-3f, screenHeight)};
    }
    AddMeshes(scene, camera, viewportHeight, list);
    AddParticles(scene, list);
    AddLines(scene, camera, list);
    AddTexts(scene, camera, viewportHeight, list);
    return list;
}

bool DrawListBuilder::KnownMesh(const std::string& name) {
    const auto& names = MeshLibrary::Names();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    // The insert succeeds only the first time a name is seen, so a missing mesh is logged once
    // rather than every frame.
    if (m_UnknownMeshes.insert(name).second)
        Debug::LogWarning("Renderer: no mesh named \"" + name + "\"; its renderers are not drawn");
    return false;
}

// Opaque meshes go straight into the list; blended ones wait in a separate vector, to be sorted
// and added after them.
void DrawListBuilder::AddMeshes(const Drawables& scene, const Camera& cam, int viewportHeight, DrawList& list) {
    std::vector<MeshDraw> blended;
    const float tanHalf = std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    for (const Drawables::PlacedMesh& item : scene.meshes) {
        const MeshRenderer* renderer = item.renderer;
        const glm::mat4& model = item.model;
        if (item.data && item.data->triangles.size() < 3) continue;  // nothing to draw
        // Detail by the size on screen: a unit mesh spans its largest axis scale.
        const float extent = std::max(
            {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        // In view space, so z is the distance along the camera's forward axis. Library meshes are
        // taken as centred on their entity's origin.
        const glm::vec4 centre = list.view * (item.data ? model * glm::vec4(item.dataCentre, 1.0f) : model[3]);
        const float depth = centre.z;
        // The floor on depth keeps the pixel size below finite for a mesh level with the camera or
        // behind it.
        const float halfView = cam.orthographic() ? cam.orthographicSize() : tanHalf * std::max(depth, 0.01f);
        // A bounding sphere, scaled by the largest axis: the data's own, or 0.75 for library
        // meshes (the widest, Cloud, is 1.3 across); plus the outline.
        const Material* mat = renderer->sharedMaterial().get();
        const float outline = mat ? mat->GetFloat("_Outline") : 0.0f;
        // A library mesh with a largest axis scale of 2 and an outline of 0.1 gets 2 * 0.85 = 1.7.
        const float radius = extent * ((item.data ? item.dataRadius : 0.75f) + std::max(0.0f, outline));
        // Frustum planes: linear in depth, so the test holds for any depth (not the clamped one).
        const float halfCull = cam.orthographic() ? cam.orthographicSize() : tanHalf * depth;
        const float halfWidth = halfCull * cam.aspect();
        // The side planes of a perspective view are slanted, so a sphere clears them only when its
        // centre is farther out than its radius. With a 90 degree field of view and an aspect of
        // 1, the slack is 1.41 times the radius.
        const float slackX =
            cam.orthographic() ? radius : radius * std::sqrt(1.0f + tanHalf * tanHalf * cam.aspect() * cam.aspect());
        const float slackY = cam.orthographic() ? radius : radius * std::sqrt(1.0f + tanHalf * tanHalf);
        if (depth + radius < cam.nearClipPlane() || depth - radius > cam.farClipPlane() ||
            std::fabs(centre.x) > halfWidth + slackX || std::fabs(centre.y) > halfCull + slackY) {
            ++list.culled;
            continue;
        }
        // Checked after culling, so an unknown name is reported only once its renderer comes into
        // view.
        if (!item.data && !KnownMesh(renderer->mesh())) continue;
        // An extent of 1 in a 1080 pixel viewport with an orthographic size of 5 covers 108
        // pixels.
        const float pixels = extent * static_cast<float>(viewportHeight) / (2.0f * halfView);
        const bool textured = mat && mat->TextureCount() > 0;
        MeshDraw draw{.mesh = item.data ? std::string() : renderer->mesh(),
                      .detail = item.data ? 0 : MeshLibrary::DetailFor(pixels),
                      .data = item.data,
                      .dataVersion = item.dataVersion,
                      .model = model,
                      .color = mat ? mat->color() : Color::White(),
                      .outline = outline,
                      .gloss = mat ? mat->GetFloat("_Gloss") : 0.0f,
                      .striped = textured,
                      .textureOffset = textured ? mat->GetTextureOffset(0) : Vector2{},
                      .depth = depth,
                      .blended = mat && mat->color().a < 0.999f};
        if (draw.blended)
            blended.push_back(std::move(draw));
        else
            list.meshes.push_back(std::move(draw));
    }
    // Far to near. std::sort, not a stable sort: equal depths keep the order frames always had.
    std::sort(blended.begin(), blended.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    // Blended meshes come after every opaque one, so they blend over what is already drawn behind
    // them.
    std::move(blended.begin(), blended.end(), std::back_inserter(list.meshes));
}

// Each system becomes one draw, with a quad per particle spanned by the camera's right and up axes
// so that it faces the view.
void DrawListBuilder::AddParticles(const Drawables& scene, DrawList& list) {
    for (const ParticleSystem* ps : scene.particles) {
        StreamDraw draw{.vertices = {}, .color = ps->startColor(), .count = 0};
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle p = ps->particle(i);
            const float fade = 1.0f - Mathf::Clamp01(p.age / p.lifetime);
            const glm::vec3 c = ToGlm(p.position);
            const glm::vec3 x = list.right * (p.size * 0.5f), y = list.up * (p.size * 0.5f);
            const size_t first = draw.vertices.size();
            PushQuad(draw.vertices, c - x - y, c - x + y, c + x + y, c + x - y);
            // The fade travels in the normal's first component: a particle aged 1 of 4 seconds
            // gets 0.75. Starting at the quad's first vertex leaves earlier particles' fades
            // alone.
            for (size_t i = first; i < draw.vertices.size(); ++i) draw.vertices[i].normal[0] = fade;
            ++draw.count;
        }
        list.particles.push_back(std::move(draw));
    }
}

// Builds a ribbon along the points: each gets a sideways offset at right angles to both the line
// and the direction to the camera, and quads join neighbouring points.
void DrawListBuilder::AddLines(const Drawables& scene, const Camera& cam, DrawList& list) {
    const Transform& ct = cam.GetTransform();
    const glm::vec3 camPos = ToGlm(ct.Position()), camForward = ToGlm(ct.Forward());
    for (const auto& [line, model] : scene.lines) {
        std::vector<glm::vec3> pts;
        for (const Vector3& p : line->positions())
            pts.push_back(line->useWorldSpace() ? ToGlm(p) : glm::vec3(model * glm::vec4(ToGlm(p), 1.0f)));
        const size_t n = pts.size();
        std::vector<glm::vec3> side(n);
        for (size_t i = 0; i < n; ++i) {
            // Taken from the previous point to the next, which smooths corners; the clamped
            // indices make it one-sided at the two ends.
            const glm::vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
            const glm::vec3 toCamera = cam.orthographic() ? -camForward : camPos - pts[i];
            glm::vec3 s = glm::cross(tangent, toCamera);
            const float len = glm::length(s);
            // Where the line points straight at the camera or its points coincide, there is no
            // sideways direction, so the ribbon narrows to nothing instead of dividing by zero.
            s = len > 1e-6f ? s / len : glm::vec3(0);
            // Goes by point index, not by length: with widths 0.2 to 0.4 over three points, the
            // middle one is 0.3 wide however the points are spaced.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            side[i] = s * (Mathf::LerpUnclamped(line->startWidth(), line->endWidth(), t) * 0.5f);
        }
        StreamDraw draw{.vertices = {}, .color = line->color(), .count = 1};
        // Neighbouring quads share the offsets at their common point, so the ribbon has no gaps at
        // bends.
        for (size_t i = 0; i + 1 < n; ++i)
            PushQuad(draw.vertices, pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1]);
        list.lines.push_back(std::move(draw));
    }
}

void DrawListBuilder::AddTexts(const Drawables& scene, const Camera& cam, int viewportHeight, DrawList& list) {
    const Transform& ct = cam.GetTransform();
    const glm::vec3 camPos = ToGlm(ct.Position()), camForward = ToGlm(ct.Forward());
    for (const auto& [text, model] : scene.texts) {
        const glm::vec3 centre(model[3]);
        // The length of the matrix's y axis, so text height follows the vertical scale, parents
        // included.
        const float scale = glm::length(glm::vec3(model[1]));
        const float height = text->fontSize() * scale;  // world units of one line
        if (height <= 0) continue;
        const float depth = glm::dot(centre - camPos, camForward);
        // At or behind a perspective camera, the visible height below would be zero or negative
        // and the pixel size meaningless.
        if (!cam.orthographic() && depth <= 0) continue;
        const float halfView =
            cam.orthographic() ? cam.orthographicSize() : std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad) * depth;
        const float pixels = height * static_cast<float>(viewportHeight) / (2.0f * halfView);
        list.texts.push_back(
            {.text = text->text(), .color = text->color(), .centre = centre, .height = height, .pixelHeight = pixels});
    }
}

}  // namespace Korvan::Render
