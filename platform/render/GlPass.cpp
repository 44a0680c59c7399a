#include "platform/render/GlPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Text.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/GlmConversions.h"
#include "platform/render/Image.h"
#include "platform/render/QuadVertices.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RichTextSprites.h"
#include "platform/render/UiSystem.h"

namespace Korvan::Render {
using namespace Korvan::Engine;

namespace {
// The renderer's shader, without its #version line: DrawStateSetter compiles it once per set of
// features a draw uses.
const char* const c_VertexShader = R"(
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

const char* const c_FragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in float vFade;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform float uGloss;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = uColor * texture(uTexture, vUv + uUvOffset);
#else
    vec4 c = uColor;  // what a white texture gives: each channel times exactly 1
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    // Wrapped diffuse (a soft terminator), light from the sky above, a little glow at the
    // silhouette, and a highlight as seen from the camera's side (-z).
    float diffuse = max(dot(n, toLight) * 0.6 + 0.4, 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float edge = 1.0 - abs(n.z);
    c.rgb *= (0.5 + 0.38 * diffuse + 0.12 * sky) * (1.0 + 0.18 * edge * edge * edge);
#ifdef GLOSS
    vec3 halfway = normalize(toLight + vec3(0.0, 0.0, -1.0));
    c.rgb += vec3(uGloss * pow(max(dot(n, halfway), 0.0), 40.0));
#endif
#endif
#ifdef VERTEX_FADE
    c.a *= vFade;
#endif
#ifdef VERTEX_TINT
    c.rgb *= vNormal;
#endif
#ifdef BLENDED
    if (c.a <= 0.003) discard;
#endif
    fragColor = c;
}
)";

// The sky: the haze texture scaled by the gradient, which comes in as the vertices' normals, and
// nothing else. It covers the whole frame, so every instruction here is paid per pixel.
const char* const c_SkyVertexShader = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
out vec3 vTint;
out vec2 vUv;
void main() {
    vTint = aNormal;
    vUv = aUv;
    gl_Position = vec4(aPosition, 1.0);
}
)";

const char* const c_SkyFragmentShader = R"(#version 330 core
in vec3 vTint;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
out vec4 fragColor;
void main() {
    fragColor = vec4(vTint * texture(uTexture, vUv + uUvOffset).rgb, 1.0);
}
)";

// The direction the light travels: from the upper left, from the camera's side.
const glm::vec3 c_LightDirection = glm::normalize(glm::vec3(0.35f, -0.55f, 0.75f));

// Triangles in world (or canvas) space, unlit, blended over what is there.
DrawState Unlit(const glm::mat4& viewProjection, unsigned texture, Color color) {
    return {.blend = true,
            .depthTest = true,
            .depthWrite = true,
            .cull = CullFace::None,
            .texture = texture,
            .viewProjection = viewProjection,
            .model = glm::mat4(1.0f),
            .inflate = 0.0f,
            .color = color,
            .uvOffset = {},
            .lit = false,
            .gloss = 0.0f,
            .vertexFade = false};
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

// Far haze for skies: soft, wide streaks, grey where there are none (c_HazeGround) and white at
// their brightest, tiling seamlessly. The streaks come from a fixed table, so every run draws
// the same sky.
constexpr float c_HazeGround = 0.75f;
std::vector<uint8_t> HazePixels(int size) {
    struct Streak {
        float x, y, width, height, strength;
    };
    constexpr Streak streaks[] = {{0.15f, 0.12f, 0.22f, 0.035f, 0.9f}, {0.62f, 0.2f, 0.3f, 0.045f, 1.0f},
                                  {0.35f, 0.41f, 0.18f, 0.03f, 0.7f},  {0.85f, 0.47f, 0.2f, 0.04f, 0.85f},
                                  {0.05f, 0.63f, 0.26f, 0.05f, 1.0f},  {0.52f, 0.72f, 0.16f, 0.03f, 0.6f},
                                  {0.78f, 0.86f, 0.28f, 0.045f, 0.95f}, {0.3f, 0.93f, 0.14f, 0.03f, 0.65f}};
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float a = 0.0f;
            for (const Streak& s : streaks) {
                // Distances on the torus, so the pattern wraps at every edge.
                float dx = std::fabs(u - s.x), dy = std::fabs(v - s.y);
                dx = std::min(dx, 1.0f - dx) / s.width;
                dy = std::min(dy, 1.0f - dy) / s.height;
                a += s.strength * std::exp(-(dx * dx + dy * dy));
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // The streaks' strength, as brightness over a ground the sky lifts back to its colour.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround((c_HazeGround + (1.0f - c_HazeGround) * std::min(1.0f, a)) * 255.0f));
            p[3] = 255;
        }
    return px;
}
}  // namespace

GlPass::GlPass()
    : m_State(c_VertexShader, c_FragmentShader, [](const ShaderProgram& shader) {
          // Uniforms no draw changes.
          glUniform1i(shader.Uniform("uTexture"), 0);
          glUniform3fv(shader.Uniform("uLightDirection"), 1, glm::value_ptr(c_LightDirection));
      }) {
    DrawState lit;
    lit.lit = true;
    m_State.CompileFor(lit);  // the meshes' program, which nearly every frame draws with
    const std::vector<uint8_t> s = StripePixels(64);
    m_Stripes = GpuTexture(64, 64, s.data(), true);
    const auto circle = Sprite::Circle(32);
    m_Dot = GpuTexture(circle->width(), circle->height(), circle->pixels().data(), false);
    const std::vector<uint8_t> haze = HazePixels(128);
    m_Haze = GpuTexture(128, 128, haze.data(), true);
}

void GlPass::BeginFrame(FrameTarget target, int width, int height, int samples, Color background) {
    m_FrameTarget = target;
    if (target == FrameTarget::Offscreen) {
        m_Target.Resize(width, height, samples);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Target.id());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    m_Width = width;
    m_Height = height;
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind clockwise as seen from outside (left-handed world)
    m_State.Invalidate();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // the frame stays opaque
    // The clear waits for the first draw: a sky in front of everything makes it needless.
    m_Background = background;
    m_Covered = false;
}

void GlPass::ClearColour() {
    if (m_Covered) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(m_Background.r, m_Background.g, m_Background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_Covered = true;
}

void GlPass::DrawCamera(const DrawList& list, RenderStats& stats) {
    m_State.ClearDepth();
    if (list.sky)
        DrawSky(*list.sky, stats);
    else
        ClearColour();
    DrawMeshes(list, stats);
    // Billboards and text leave depth alone; ribbons write it.
    DrawState particles = Unlit(list.viewProjection, m_Dot.id(), {});
    particles.depthWrite = false;
    particles.vertexFade = true;
    DrawStreams(list.particles, particles, stats.particles, stats);
    DrawStreams(list.lines, Unlit(list.viewProjection, 0, {}), stats.lines, stats);
    DrawWorldTexts(list, stats);
}

void GlPass::DrawSky(const SkyDraw& sky, RenderStats& stats) {
    // One opaque full-screen quad in clip space: the gradient as vertex colours, lifted so the
    // haze texture's grey ground gives it back, times that texture, tiled about two streak rows
    // per screen and scrolled. A full-screen layer is what llvmpipe pays most for (measured: each
    // one costs more than the whole scene), so there is only this one, with a program of its own.
    constexpr float c_Tiles = 0.5f;  // texture repeats per screen height
    const float aspect = m_Height > 0 ? static_cast<float>(m_Width) / static_cast<float>(m_Height) : 1.0f;
    const float lift = 1.0f / c_HazeGround;
    PushQuad(m_Scratch, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0});
    for (MeshVertex& v : m_Scratch) {
        const Color c = v.position[1] > 0 ? sky.top : sky.bottom;
        v.normal[0] = c.r * lift;
        v.normal[1] = c.g * lift;
        v.normal[2] = c.b * lift;
        v.uv[0] = (v.position[0] * 0.5f + 0.5f) * aspect * c_Tiles;
        v.uv[1] = (v.position[1] * 0.5f + 0.5f) * c_Tiles;
    }
    if (!m_SkyShader) {  // only cameras with a sky need it
        m_SkyShader = std::make_unique<ShaderProgram>(c_SkyVertexShader, c_SkyFragmentShader);
        glUseProgram(m_SkyShader->id());
        glUniform1i(m_SkyShader->Uniform("uTexture"), 0);
    }
    // Without a depth test nothing writes depth, so the mask can stay as it is. The first sky of
    // a frame stands for its clear: it writes every sample, alpha (1) too.
    const bool first = !m_Covered;
    if (first) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_SkyShader->id());
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, m_Haze.id());
    glUniform2f(m_SkyShader->Uniform("uUvOffset"), 0.0f, sky.hazeOffset * c_Tiles);
    m_Stream.Draw(m_Scratch);
    m_Scratch.clear();
    ++stats.drawCalls;
    if (first) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // llvmpipe shades on its threads only what has been flushed to them; until then they
        // wait while this thread transforms and bins the meshes. The sky is the layer they pay
        // most for, so it goes first and is shaded meanwhile (measured at 540 x 960 without
        // multisampling: 15 % to 45 % more frames/s, the more the freer the machine's cores). A
        // GPU takes the flush as an early submit.
        glFlush();
    }
    m_Covered = true;
    m_State.Invalidate();  // the next draw sets the main program and all its state again
}

void GlPass::DrawMeshes(const DrawList& list, RenderStats& stats) {
    for (const MeshDraw& item : list.meshes) {
        const GpuMesh* mesh = item.data ? DataMesh(item) : Mesh(item.mesh, item.detail);
        if (!mesh) continue;
        ++stats.meshes;
        const DrawState face{.blend = item.blended,
                             .depthTest = true,
                             .depthWrite = !item.blended,
                             .cull = CullFace::Back,
                             .texture = item.striped ? m_Stripes.id() : 0,
                             .viewProjection = list.viewProjection,
                             .model = item.model,
                             .inflate = 0.0f,
                             .color = item.color,
                             .uvOffset = item.textureOffset,
                             .lit = true,
                             .gloss = item.gloss,
                             .vertexFade = false};
        if (item.outline > 0) {
            // The inflated shell's back faces show only around the silhouette.
            DrawState shell = face;
            shell.cull = CullFace::Front;
            shell.lit = false;
            shell.inflate = item.outline;
            shell.color = OutlineColor(item.color);
            m_State.Set(shell);
            mesh->Draw();
            ++stats.outlines;
            ++stats.drawCalls;
        }
        m_State.Set(face);
        mesh->Draw();
        ++stats.drawCalls;
    }
}

void GlPass::DrawStreams(const std::vector<StreamDraw>& streams, const DrawState& state, int& counted, RenderStats& stats) {
    for (const StreamDraw& stream : streams) {
        counted += stream.count;
        if (stream.vertices.empty()) continue;
        DrawState s = state;
        s.color = stream.color;
        m_State.Set(s);
        m_Stream.Draw(stream.vertices);
        ++stats.drawCalls;
    }
}

void GlPass::DrawWorldTexts(const DrawList& list, RenderStats& stats) {
    if (list.texts.empty() || !m_Text.Available()) return;
    for (const TextDraw& item : list.texts) {
        const TextRaster::Line* line = TextLine(item.text, item.pixelHeight, TextRaster::Outlines(item.color));
        if (!line) continue;
        const float k = item.height / static_cast<float>(line->lineHeight);  // world units per text pixel
        const glm::vec3 x = list.right * (static_cast<float>(line->width) * k * 0.5f);
        const glm::vec3 y = list.up * (static_cast<float>(line->height) * k * 0.5f);
        const glm::vec3 c = item.centre;
        PushQuad(m_Scratch, c - x - y, c - x + y, c + x + y, c + x - y);
        ++stats.texts;
        DrawState s = Unlit(list.viewProjection, line->texture->id(), item.color);
        s.depthTest = false;  // labels stay readable in front of whatever passes by
        s.depthWrite = false;
        DrawScratch(s, stats);
    }
}

void GlPass::DrawCanvases(const UiSystem& ui, int width, int height, RenderStats& stats) {
    ClearColour();
    for (Canvas* canvas : ui.RootCanvases()) {
        glm::mat4 viewProjection;
        Camera* cam = canvas->worldCamera();
        if (canvas->renderMode() == RenderMode::WorldSpace && !cam) cam = Camera::main();
        const bool viaCamera = canvas->renderMode() != RenderMode::ScreenSpaceOverlay && cam && cam->IsActiveAndEnabled();
        if (viaCamera)
            viewProjection = ProjectionMatrix(*cam) * ViewMatrix(*cam);
        else if (canvas->renderMode() == RenderMode::WorldSpace)
            continue;  // a world canvas needs a camera to be seen through
        else
            viewProjection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
        // Canvases draw in order, each element over the last: no depth test.
        DrawState state = Unlit(viewProjection, 0, {});
        state.depthTest = false;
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
        for (Entity* e : ui.Elements(*canvas)) {
            const auto* rect = e->GetComponent<RectTransform>();
            const Transform& t = e->GetTransform();
            if (const auto* image = e->GetComponent<Image>(); image && image->IsActiveAndEnabled()) {
                const auto c = rect->GetWorldCorners();
                PushQuad(m_Scratch, ToGlm(c[0]), ToGlm(c[1]), ToGlm(c[2]), ToGlm(c[3]));
                Color color = image->color();
                if (const auto* button = e->GetComponent<Button>(); button && button->pressed())
                    color = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a};
                ++stats.uiElements;
                state.texture = SpriteTexture(image->sprite());
                state.color = color;
                DrawScratch(state, stats);
            }
            if (const auto* label = e->GetComponent<Text>(); label && label->IsActiveAndEnabled() && m_Text.Available()) {
                const float relative = t.LossyScale().y / canvasScale;  // scale tweens on the element
                const float pixels = label->fontSize() * pixelsPerUnit * relative;
                const TextRaster::Line* line =
                    pixels > 0 ? TextLine(label->text(), pixels, TextRaster::Outlines(label->color()),
                                          label->GetWorld().FindContext<RichTextSprites>())
                               : nullptr;
                if (!line) continue;
                const Rect r = rect->rect();
                const Vector2 mid = r.Center();
                const float k = label->fontSize() / static_cast<float>(line->lineHeight);  // canvas units per text pixel
                const float hw = static_cast<float>(line->width) * k * 0.5f, hh = static_cast<float>(line->height) * k * 0.5f;
                auto at = [&](float x, float y) { return ToGlm(t.TransformPoint({mid.x + x, mid.y + y, 0})); };
                PushQuad(m_Scratch, at(-hw, -hh), at(-hw, hh), at(hw, hh), at(hw, -hh));
                ++stats.uiElements;
                state.texture = line->texture->id();
                state.color = label->color();
                DrawScratch(state, stats);
            }
        }
    }
}

void GlPass::EndFrame() {
    ClearColour();  // a frame with nothing drawn
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m_FrameTarget == FrameTarget::Offscreen && m_Target.samples() > 0) {
        if (!m_Resolve) m_Resolve = std::make_unique<ResolvePass>();  // only frames with samples need it
        m_Resolve->Run(m_Target.sampledColor(), m_Target.samples(), m_Target.resolveTarget(), m_Target.width(), m_Target.height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_Text.EndFrame();
    std::erase_if(m_Sprites, [](const auto& kv) { return kv.second.sprite.expired(); });
    std::erase_if(m_DataMeshes, [](const auto& kv) { return kv.second.mesh.expired(); });
}

void GlPass::Flush() const { glFlush(); }

void GlPass::CopyToWindow() const {
    if (!m_Target.id()) return;
    const int w = m_Target.width(), h = m_Target.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Target.resolvedId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Screenshot GlPass::ReadPixels() const {
    Screenshot shot;
    if (!m_Target.id()) return shot;
    shot.width = m_Target.width();
    shot.height = m_Target.height();
    shot.rgba.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Target.resolvedId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows come from the bottom: turned over in place, without a second frame-sized buffer.
    const size_t row = static_cast<size_t>(shot.width) * 4, rows = static_cast<size_t>(shot.height);
    for (size_t top = 0; top < rows / 2; ++top)
        std::swap_ranges(&shot.rgba[top * row], &shot.rgba[top * row] + row, &shot.rgba[(rows - 1 - top) * row]);
    return shot;
}

void GlPass::DrawScratch(const DrawState& state, RenderStats& stats) {
    if (m_Scratch.empty()) return;
    m_State.Set(state);
    m_Stream.Draw(m_Scratch);
    ++stats.drawCalls;
    m_Scratch.clear();
}

const GpuMesh* GlPass::Mesh(const std::string& name, int detail) {
    auto key = std::make_pair(name, detail);
    if (auto it = m_Meshes.find(key); it != m_Meshes.end()) return it->second.get();
    const MeshData data = MeshLibrary::Build(name, detail);
    std::unique_ptr<GpuMesh> mesh;
    if (data.indices.empty())  // the draw list keeps unknown names out; this stays null once
        Debug::LogWarning("Renderer: mesh \"" + name + "\" has no triangles at detail " + std::to_string(detail));
    else
        mesh = std::make_unique<GpuMesh>(data);
    return m_Meshes.emplace(std::move(key), std::move(mesh)).first->second.get();
}

const GpuMesh* GlPass::DataMesh(const MeshDraw& item) {
    const Engine::Mesh& mesh = *item.data;
    DataEntry& entry = m_DataMeshes[item.data.get()];
    // The lock tells a new mesh at the address of an expired one from the uploaded one.
    if (entry.mesh.lock() == item.data && entry.version == item.dataVersion) return entry.gpu.get();
    entry.mesh = item.data;
    entry.version = item.dataVersion;
    MeshData data;
    const size_t n = mesh.vertices.size();
    data.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh.vertices[i];
        // Missing normals face the camera; missing UVs sample the texture's corner.
        const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 0, -1};
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        data.vertices[i] = {{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {uv.x, uv.y}};
    }
    // A triangle with an index out of range is left out whole, so the ones after it keep their
    // corners; indices past the last whole triangle are ignored.
    int dropped = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        const auto inRange = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
        if (!inRange(a) || !inRange(b) || !inRange(c)) {
            ++dropped;
            continue;
        }
        data.indices.insert(data.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }
    if (dropped > 0)
        Debug::LogWarning("Renderer: mesh data with " + std::to_string(n) + " vertices has " + std::to_string(dropped) +
                          " triangle(s) indexing past its vertices; they are not drawn");
    entry.gpu = data.indices.empty() ? nullptr : std::make_unique<GpuMesh>(data);
    return entry.gpu.get();
}

unsigned GlPass::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return 0;  // the colour alone
    SpriteEntry& entry = m_Sprites[sprite.get()];
    if (entry.sprite.lock() != sprite || entry.version != sprite->version()) {
        entry.sprite = sprite;
        entry.version = sprite->version();
        if (entry.texture.id())
            entry.texture.Upload(sprite->width(), sprite->height(), sprite->pixels().data());
        else
            entry.texture = GpuTexture(sprite->width(), sprite->height(), sprite->pixels().data(), false);
        m_State.TextureBound();
    }
    return entry.texture.id();
}

const TextRaster::Line* GlPass::TextLine(const std::string& text, float pixelHeight, bool outlined,
                                         const RichTextSprites* sprites) {
    const TextRaster::Line* line = m_Text.Get(text, pixelHeight, outlined, sprites);
    m_State.TextureBound();  // a new line's texture was bound to upload it
    return line;
}

}  // namespace Korvan::Render
