#include "platform/render/Renderer.h"

#include "platform/engine/ScreenCapture.h"
#include "platform/render/PngWriter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/render/GlResources.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRaster.h"
#include "platform/render/UiSystem.h"
#include "platform/render/Window.h"

namespace Korvan::Render {
using namespace Korvan::Engine;

namespace {
const char* const c_VertexShader = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uInflate;
out vec3 vNormal;
out vec2 vUv;
out float vFade;
void main() {
    vFade = aNormal.x;
    vec4 world = uModel * vec4(aPosition + aNormal * uInflate, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* const c_FragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vFade;
uniform vec4 uColor;
uniform int uVertexFade;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform int uLit;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
    vec4 c = uColor * texture(uTexture, vUv + uUvOffset);
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        c.rgb *= 0.55 + 0.45 * diffuse;
    }
    if (uVertexFade != 0) c.a *= vFade;
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// The direction the light travels: from the upper left, from the camera's side.
const glm::vec3 c_LightDirection = glm::normalize(glm::vec3(0.35f, -0.55f, 0.75f));

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), ToGlm(t.LocalPosition())) * glm::mat4_cast(ToGlm(t.LocalRotation())) *
           glm::scale(glm::mat4(1.0f), ToGlm(t.LocalScale()));
}

// The camera looks along its +z; clip space keeps x right, y up, and maps near..far to -1..1.
glm::mat4 Projection(const Camera& cam) {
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

glm::mat4 View(const Camera& cam) {
    const Transform& t = cam.GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), ToGlm(t.Position())) * glm::mat4_cast(ToGlm(t.Rotation()));
    return glm::inverse(pose);
}

// Outline shade: darker for light colours, lighter for dark ones.
Color OutlineColor(Color c) {
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    if (luma > 0.25f) return {c.r * 0.2f, c.g * 0.2f, c.b * 0.2f, c.a};
    return {0.6f + 0.4f * c.r, 0.6f + 0.4f * c.g, 0.6f + 0.4f * c.b, c.a};
}

std::vector<uint8_t> StripePixels(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Soft diagonal bands between full and 80 % brightness; tiles seamlessly.
            const float t = static_cast<float>((x + y) % (size / 2)) / static_cast<float>(size / 2);
            const float v = 0.9f + 0.1f * std::cos(t * 2.0f * Mathf::PI);
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255.0f));
            p[3] = 255;
        }
    return px;
}

MeshVertex V(glm::vec3 p, float u, float v) { return {{p.x, p.y, p.z}, {0, 0, -1}, {u, v}}; }

// Two triangles of a quad given bottom-left, top-left, top-right, bottom-right; texture rows
// run from the top.
void PushQuad(std::vector<MeshVertex>& out, glm::vec3 bl, glm::vec3 tl, glm::vec3 tr, glm::vec3 br) {
    out.insert(out.end(), {V(bl, 0, 1), V(tl, 0, 0), V(tr, 1, 0), V(bl, 0, 1), V(tr, 1, 0), V(br, 1, 1)});
}

struct MeshItem {
    MeshRenderer* renderer;
    glm::mat4 model;
    const MeshFilter* data;  // mesh data held by the entity, drawn instead of the named mesh
};
struct WorldText {
    Text* text;
    glm::mat4 model;
};
struct LineItem {
    LineRenderer* line;
    glm::mat4 model;
};
struct SceneItems {
    std::vector<Camera*> cameras;
    std::vector<MeshItem> meshes;
    std::vector<WorldText> texts;
    std::vector<ParticleSystem*> particles;
    std::vector<LineItem> lines;
};

void Collect(const Transform& t, const glm::mat4& parent, SceneItems& items) {
    const Entity& e = t.GetEntity();
    if (!e.ActiveInHierarchy() || e.IsDestroyPending()) return;
    const glm::mat4 model = parent * LocalMatrix(t);
    const bool uiElement = e.GetComponent<RectTransform>() != nullptr;
    for (const auto& c : e.Components()) {
        Component* comp = c.get();
        if (!comp || comp->IsDestroyPending() || !comp->Enabled()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            const MeshFilter* filter = e.GetComponent<MeshFilter>();
            items.meshes.push_back({mr, model, filter && filter->SharedMesh() ? filter : nullptr});
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
            items.cameras.push_back(cam);
        } else if (auto* text = dynamic_cast<Text*>(comp)) {
            if (!uiElement) items.texts.push_back({text, model});
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
            if (ps->particleCount() > 0) items.particles.push_back(ps);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(comp)) {
            if (lr->positionCount() >= 2) items.lines.push_back({lr, model});
        }
    }
    for (const Transform* child : t.Children()) Collect(*child, model, items);
}
}  // namespace

Screenshot::Rgba Screenshot::PixelFromTop(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// ----------------------------------------------------------------------------------------------
struct Renderer::Gl {
    ShaderProgram shader{c_VertexShader, c_FragmentShader};
    int uModel = shader.Uniform("uModel");
    int uViewProjection = shader.Uniform("uViewProjection");
    int uNormalMatrix = shader.Uniform("uNormalMatrix");
    int uInflate = shader.Uniform("uInflate");
    int uColor = shader.Uniform("uColor");
    int uTexture = shader.Uniform("uTexture");
    int uUvOffset = shader.Uniform("uUvOffset");
    int uLit = shader.Uniform("uLit");
    int uLightDirection = shader.Uniform("uLightDirection");
    int uVertexFade = shader.Uniform("uVertexFade");

    FrameBuffer target;
    StreamMesh stream;
    std::map<std::pair<std::string, int>, std::unique_ptr<GpuMesh>> meshes;  // by name and detail
    std::set<std::string, std::less<>> unknownMeshes;
    // Uploaded mesh data, by the data; uploaded again when the holder's version moves.
    struct DataMesh {
        std::weak_ptr<const Engine::Mesh> mesh;
        uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
        glm::vec3 centre{0.0f};
        float radius = 0;
    };
    std::map<const Engine::Mesh*, DataMesh> dataMeshes;
    GpuTexture white;
    GpuTexture stripes;
    GpuTexture dot;
    struct SpriteTexture {
        std::weak_ptr<Sprite> sprite;
        uint64_t version = 0;
        GpuTexture texture;
    };
    std::map<const Sprite*, SpriteTexture> sprites;
    TextRaster text;
    std::vector<MeshVertex> scratch;
    RenderStats* stats = nullptr;

    Gl() {
        const uint8_t w[4] = {255, 255, 255, 255};
        white = GpuTexture(1, 1, w, true);
        const std::vector<uint8_t> s = StripePixels(64);
        stripes = GpuTexture(64, 64, s.data(), true);
        const auto circle = Sprite::Circle(32);
        dot = GpuTexture(circle->width(), circle->height(), circle->pixels().data(), false);
        glUseProgram(shader.id());
        glUniform1i(uTexture, 0);
        glUniform3fv(uLightDirection, 1, glm::value_ptr(c_LightDirection));
        glUniform1i(uVertexFade, 0);
    }

    const GpuMesh* Mesh(const std::string& name, int detail) {
        auto key = std::make_pair(name, detail);
        if (auto it = meshes.find(key); it != meshes.end()) return it->second.get();
        if (unknownMeshes.contains(name)) return nullptr;
        MeshData data = MeshLibrary::Build(name, detail);
        if (data.indices.empty()) {
            unknownMeshes.insert(name);
            Debug::LogWarning("Renderer: no mesh named \"" + name + "\"; its renderers are not drawn");
            return nullptr;
        }
        return meshes.emplace(std::move(key), std::make_unique<GpuMesh>(data)).first->second.get();
    }

    const DataMesh* Upload(const MeshFilter& filter) {
        const std::shared_ptr<const Engine::Mesh>& mesh = filter.SharedMesh();
        DataMesh& dm = dataMeshes[mesh.get()];
        if (dm.gpu && dm.mesh.lock() == mesh && dm.version == filter.Version()) return &dm;
        dm.mesh = mesh;
        dm.version = filter.Version();
        MeshData data;
        const size_t n = mesh->vertices.size();
        data.vertices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3 p = mesh->vertices[i];
            const Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3{0, 0, -1};
            const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
            data.vertices[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}};
        }
        for (int index : mesh->triangles)
            if (index >= 0 && static_cast<size_t>(index) < n) data.indices.push_back(static_cast<uint32_t>(index));
        data.indices.resize(data.indices.size() - data.indices.size() % 3);
        const Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
        dm.centre = glm::vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
        dm.radius = (hi - lo).Magnitude() * 0.5f;
        dm.gpu = data.indices.empty() ? nullptr : std::make_unique<GpuMesh>(data);
        return &dm;
    }

    unsigned SpriteTextureOf(const std::shared_ptr<Sprite>& sprite) {
        if (!sprite) return white.id();
        SpriteTexture& st = sprites[sprite.get()];
        if (st.sprite.lock() != sprite || st.version != sprite->version()) {
            st.sprite = sprite;
            st.version = sprite->version();
            if (st.texture.id())
                st.texture.Upload(sprite->width(), sprite->height(), sprite->pixels().data());
            else
                st.texture = GpuTexture(sprite->width(), sprite->height(), sprite->pixels().data(), false);
        }
        return st.texture.id();
    }

    void SetColor(Color c) { glUniform4f(uColor, c.r, c.g, c.b, c.a); }
    void Unlit(const glm::mat4& viewProjection) {
        const glm::mat4 identity(1.0f);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1f(uInflate, 0.0f);
        glUniform2f(uUvOffset, 0.0f, 0.0f);
        glUniform1i(uLit, 0);
    }
    void DrawStream(unsigned texture, Color color) {
        if (scratch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        SetColor(color);
        stream.Draw(scratch);
        ++stats->drawCalls;
        scratch.clear();
    }

    void DrawCamera(const Camera& cam, const SceneItems& items, int viewportHeight);
    void DrawMeshes(const SceneItems& items, const Camera& cam, const glm::mat4& view, const glm::mat4& viewProjection,
                    int viewportHeight);
    void DrawParticles(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection);
    void DrawLines(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection);
    void DrawWorldTexts(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection, int viewportHeight);
    void DrawCanvases(int width, int height);
    void PruneSprites() {
        std::erase_if(sprites, [](const auto& kv) { return kv.second.sprite.expired(); });
        std::erase_if(dataMeshes, [](const auto& kv) { return kv.second.mesh.expired(); });
    }
};

void Renderer::Gl::DrawMeshes(const SceneItems& items, const Camera& cam, const glm::mat4& view,
                              const glm::mat4& viewProjection, int viewportHeight) {
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(uLit, 1);
    struct Blended {
        const MeshItem* item;
        const GpuMesh* mesh;
        float depth;
    };
    std::vector<Blended> blended;
    auto draw = [&](const MeshItem& item, const GpuMesh& mesh) {
        const Material* m = item.renderer->sharedMaterial().get();
        const Color color = m ? m->color() : Color::White();
        const float outline = m ? m->GetFloat("_Outline") : 0.0f;
        const Vector2 offset = m && m->TextureCount() > 0 ? m->GetTextureOffset(0) : Vector2{};
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform2f(uUvOffset, offset.x, offset.y);
        glBindTexture(GL_TEXTURE_2D, m && m->TextureCount() > 0 ? stripes.id() : white.id());
        if (outline > 0) {
            // The inflated shell's back faces show only around the silhouette.
            glCullFace(GL_FRONT);
            glUniform1i(uLit, 0);
            glUniform1f(uInflate, outline);
            SetColor(OutlineColor(color));
            mesh.Draw();
            glCullFace(GL_BACK);
            glUniform1i(uLit, 1);
            ++stats->outlines;
            ++stats->drawCalls;
        }
        glUniform1f(uInflate, 0.0f);
        SetColor(color);
        mesh.Draw();
        ++stats->drawCalls;
    };
    const float tanHalf = std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    for (const MeshItem& item : items.meshes) {
        // Detail by the size on screen: a unit mesh spans its largest axis scale.
        const float extent = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                       glm::length(glm::vec3(item.model[2]))});
        const DataMesh* data = item.data ? Upload(*item.data) : nullptr;
        if (item.data && (!data || !data->gpu)) continue;
        const glm::vec4 centre = view * (data ? item.model * glm::vec4(data->centre, 1.0f) : item.model[3]);
        const float depth = centre.z;
        const float halfView = cam.orthographic() ? cam.orthographicSize() : tanHalf * std::max(depth, 0.01f);
        // Off-screen meshes are skipped: a bounding sphere of 0.75 of the largest axis (the
        // widest mesh, Cloud, is 1.3 across) plus the outline.
        const Material* mat = item.renderer->sharedMaterial().get();
        const float radius = extent * ((data ? data->radius : 0.75f) + (mat ? std::max(0.0f, mat->GetFloat("_Outline")) : 0.0f));
        // Frustum planes: linear in depth, so the test holds for any depth (not the clamped one).
        const float halfCull = cam.orthographic() ? cam.orthographicSize() : tanHalf * depth;
        const float halfWidth = halfCull * cam.aspect();
        const float slackX = cam.orthographic() ? radius : radius * std::sqrt(1.0f + tanHalf * tanHalf * cam.aspect() * cam.aspect());
        const float slackY = cam.orthographic() ? radius : radius * std::sqrt(1.0f + tanHalf * tanHalf);
        if (depth + radius < cam.nearClipPlane() || depth - radius > cam.farClipPlane() ||
            std::fabs(centre.x) > halfWidth + slackX || std::fabs(centre.y) > halfCull + slackY) {
            ++stats->culled;
            continue;
        }
        const float pixels = extent * static_cast<float>(viewportHeight) / (2.0f * halfView);
        const GpuMesh* mesh = data ? data->gpu.get() : Mesh(item.renderer->mesh(), MeshLibrary::DetailFor(pixels));
        if (!mesh) continue;
        ++stats->meshes;
        if (mat && mat->color().a < 0.999f) {
            blended.push_back({&item, mesh, depth});
            continue;
        }
        draw(item, *mesh);
    }
    if (blended.empty()) return;
    std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Blended& b : blended) draw(*b.item, *b.mesh);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Gl::DrawParticles(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection) {
    if (items.particles.empty()) return;
    const Quaternion r = cam.GetTransform().Rotation();
    const glm::vec3 right = ToGlm(r * Vector3::Right()), up = ToGlm(r * Vector3::Up());
    Unlit(viewProjection);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const ParticleSystem* ps : items.particles) {
        for (const Particle& p : ps->particles()) {
            const float fade = 1.0f - Mathf::Clamp01(p.age / p.lifetime);
            const glm::vec3 c = ToGlm(p.position);
            const glm::vec3 x = right * (p.size * 0.5f), y = up * (p.size * 0.5f);
            const size_t first = scratch.size();
            PushQuad(scratch, c - x - y, c - x + y, c + x + y, c + x - y);
            // Unlit streams carry a per-vertex alpha factor in the normal's x (uVertexFade).
            for (size_t i = first; i < scratch.size(); ++i) scratch[i].normal[0] = fade;
            ++stats->particles;
        }
        glUniform1i(uVertexFade, 1);
        DrawStream(dot.id(), ps->startColor());
        glUniform1i(uVertexFade, 0);
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Gl::DrawLines(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection) {
    if (items.lines.empty()) return;
    const Transform& ct = cam.GetTransform();
    const glm::vec3 camPos = ToGlm(ct.Position()), camForward = ToGlm(ct.Forward());
    Unlit(viewProjection);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (const LineItem& item : items.lines) {
        const LineRenderer& lr = *item.line;
        std::vector<glm::vec3> pts;
        for (const Vector3& p : lr.positions())
            pts.push_back(lr.useWorldSpace() ? ToGlm(p) : glm::vec3(item.model * glm::vec4(ToGlm(p), 1.0f)));
        const size_t n = pts.size();
        std::vector<glm::vec3> side(n);
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
            const glm::vec3 toCamera = cam.orthographic() ? -camForward : camPos - pts[i];
            glm::vec3 s = glm::cross(tangent, toCamera);
            const float len = glm::length(s);
            s = len > 1e-6f ? s / len : glm::vec3(0);
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            side[i] = s * (Mathf::LerpUnclamped(lr.startWidth(), lr.endWidth(), t) * 0.5f);
        }
        for (size_t i = 0; i + 1 < n; ++i)
            PushQuad(scratch, pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1]);
        ++stats->lines;
        DrawStream(white.id(), lr.color());
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void Renderer::Gl::DrawWorldTexts(const SceneItems& items, const Camera& cam, const glm::mat4& viewProjection,
                                  int viewportHeight) {
    if (items.texts.empty() || !text.Available()) return;
    const Transform& ct = cam.GetTransform();
    const Quaternion r = ct.Rotation();
    const glm::vec3 right = ToGlm(r * Vector3::Right()), up = ToGlm(r * Vector3::Up());
    const glm::vec3 camPos = ToGlm(ct.Position()), camForward = ToGlm(ct.Forward());
    Unlit(viewProjection);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const WorldText& wt : items.texts) {
        const glm::vec3 centre(wt.model[3]);
        const float scale = glm::length(glm::vec3(wt.model[1]));
        const float height = wt.text->fontSize() * scale;  // world units of one line
        if (height <= 0) continue;
        const float depth = glm::dot(centre - camPos, camForward);
        if (!cam.orthographic() && depth <= 0) continue;
        const float halfView = cam.orthographic() ? cam.orthographicSize()
                                                  : std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad) * depth;
        const float pixels = height * static_cast<float>(viewportHeight) / (2.0f * halfView);
        const TextRaster::Line* line = text.Get(wt.text->text(), pixels);
        if (!line) continue;
        const float k = height / static_cast<float>(line->lineHeight);  // world units per text pixel
        const glm::vec3 x = right * (static_cast<float>(line->width) * k * 0.5f);
        const glm::vec3 y = up * (static_cast<float>(line->height) * k * 0.5f);
        PushQuad(scratch, centre - x - y, centre - x + y, centre + x + y, centre + x - y);
        ++stats->texts;
        DrawStream(line->texture->id(), wt.text->color());
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Gl::DrawCamera(const Camera& cam, const SceneItems& items, int viewportHeight) {
    const glm::mat4 view = View(cam);
    const glm::mat4 viewProjection = Projection(cam) * view;
    DrawMeshes(items, cam, view, viewProjection, viewportHeight);
    DrawParticles(items, cam, viewProjection);
    DrawLines(items, cam, viewProjection);
    DrawWorldTexts(items, cam, viewProjection, viewportHeight);
}

void Renderer::Gl::DrawCanvases(int width, int height) {
    UiSystem* ui = World::Current().FindSystem<UiSystem>();
    if (!ui) return;
    ui->Layout();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (Canvas* canvas : ui->RootCanvases()) {
        glm::mat4 viewProjection;
        Camera* cam = canvas->worldCamera();
        if (canvas->renderMode() == RenderMode::WorldSpace && !cam) cam = Camera::main();
        const bool viaCamera = canvas->renderMode() != RenderMode::ScreenSpaceOverlay && cam && cam->IsActiveAndEnabled();
        if (viaCamera)
            viewProjection = Projection(*cam) * View(*cam);
        else if (canvas->renderMode() == RenderMode::WorldSpace)
            continue;  // a world canvas needs a camera to be seen through
        else
            viewProjection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
        Unlit(viewProjection);
        // Pixels per canvas unit, for crisp text.
        float pixelsPerUnit = canvas->scaleFactor();
        if (canvas->renderMode() == RenderMode::WorldSpace && cam) {
            const Transform& ct = cam->GetTransform();
            const float depth = std::max(0.01f, Vector3::Dot(canvas->GetTransform().Position() - ct.Position(), ct.Forward()));
            const float halfView =
                cam->orthographic() ? cam->orthographicSize() : std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad) * depth;
            pixelsPerUnit = canvas->GetTransform().LossyScale().y * static_cast<float>(height) / (2.0f * halfView);
        }
        const float canvasScale = std::max(1e-6f, canvas->GetTransform().LossyScale().y);
        for (Entity* e : ui->Elements(*canvas)) {
            const auto* rect = e->GetComponent<RectTransform>();
            const Transform& t = e->GetTransform();
            if (const auto* image = e->GetComponent<Image>(); image && image->IsActiveAndEnabled()) {
                const auto c = rect->GetWorldCorners();
                PushQuad(scratch, ToGlm(c[0]), ToGlm(c[1]), ToGlm(c[2]), ToGlm(c[3]));
                Color color = image->color();
                if (const auto* button = e->GetComponent<Button>(); button && button->pressed())
                    color = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a};
                ++stats->uiElements;
                DrawStream(SpriteTextureOf(image->sprite()), color);
            }
            if (const auto* label = e->GetComponent<Text>(); label && label->IsActiveAndEnabled() && text.Available()) {
                const float relative = t.LossyScale().y / canvasScale;  // scale tweens on the element
                const float pixels = label->fontSize() * pixelsPerUnit * relative;
                const TextRaster::Line* line = pixels > 0 ? text.Get(label->text(), pixels) : nullptr;
                if (!line) continue;
                const Rect r = rect->rect();
                const Vector2 mid = r.Center();
                const float k = label->fontSize() / static_cast<float>(line->lineHeight);  // canvas units per text pixel
                const float hw = static_cast<float>(line->width) * k * 0.5f, hh = static_cast<float>(line->height) * k * 0.5f;
                auto at = [&](float x, float y) { return ToGlm(t.TransformPoint({mid.x + x, mid.y + y, 0})); };
                PushQuad(scratch, at(-hw, -hh), at(-hw, hh), at(hw, hh), at(hw, -hh));
                ++stats->uiElements;
                DrawStream(line->texture->id(), label->color());
            }
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

// ----------------------------------------------------------------------------------------------
Renderer::Renderer() = default;

Renderer::~Renderer() {
    Engine::ScreenCapture::SetCapturer(nullptr);
    if (m_Window) {
        m_Window->MakeCurrent();
        m_Gl.reset();
        m_Window->m_Renderer = nullptr;
    }
}

Renderer& Renderer::Get() { return World::Current().System<Renderer>(); }

void Renderer::SetWindow(Window* window) {
    if (window == m_Window) return;
    if (m_Window) {
        m_Window->MakeCurrent();
        m_Gl.reset();
        m_Window->m_Renderer = nullptr;
    }
    m_Window = window;
    // Screenshots taken by the game (ScreenUtility::Snapshot) come from this renderer's frames.
    if (m_Window)
        Engine::ScreenCapture::SetCapturer([this](const std::filesystem::path& path) {
            try {
                SavePng(path);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        });
    else
        Engine::ScreenCapture::SetCapturer(nullptr);
    if (!m_Window) return;
    if (m_Window->m_Renderer && m_Window->m_Renderer != this) m_Window->m_Renderer->SetWindow(nullptr);
    m_Window->m_Renderer = this;
    m_Window->MakeCurrent();
    m_Gl = std::make_unique<Gl>();
    m_Gl->stats = &m_Stats;
}

void Renderer::WindowClosing() {
    if (!m_Window) return;
    m_Window->MakeCurrent();
    m_Gl.reset();
    m_Window = nullptr;
}

void Renderer::Render() {
    if (!m_Window || !m_Gl) return;
    m_Window->MakeCurrent();
    Gl& gl = *m_Gl;
    m_Stats = {};
    const int w = m_Window->Width(), h = m_Window->Height();
    gl.target.Resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.target.id());
    glViewport(0, 0, w, h);
    glUseProgram(gl.shader.id());
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind clockwise as seen from outside (left-handed world)

    SceneItems items;
    for (Entity* root : World::Current().AllRootEntities()) Collect(root->GetTransform(), glm::mat4(1.0f), items);

    const Color bg = items.cameras.empty() ? Color::Black() : items.cameras.front()->backgroundColor();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // the frame stays opaque
    for (const Camera* cam : items.cameras) {
        ++m_Stats.cameras;
        glClear(GL_DEPTH_BUFFER_BIT);
        gl.DrawCamera(*cam, items, h);
    }
    gl.DrawCanvases(w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.target.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.text.EndFrame();
    gl.PruneSprites();
    if (m_Present) m_Window->Present();
}

Screenshot Renderer::ReadPixels() const {
    Screenshot shot;
    if (!m_Window || !m_Gl || !m_Gl->target.id()) return shot;
    m_Window->MakeCurrent();
    shot.width = m_Gl->target.width();
    shot.height = m_Gl->target.height();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Gl->target.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(shot.width) * 4;
    shot.rgba.resize(bottomUp.size());
    for (int y = 0; y < shot.height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(shot.height - 1 - y) * row], row, &shot.rgba[static_cast<size_t>(y) * row]);
    return shot;
}

void Renderer::SavePng(const std::filesystem::path& path) const { SavePng(ReadPixels(), path); }

void Renderer::SavePng(const Screenshot& shot, const std::filesystem::path& path) {
    if (shot.width <= 0 || shot.height <= 0)
        throw std::runtime_error("No frame to write to " + path.string() + ": nothing has been rendered yet");
    if (!WritePng(path, shot.width, shot.height, shot.rgba))
        throw std::runtime_error("Could not write the PNG file " + path.string());
}

}  // namespace Korvan::Render
