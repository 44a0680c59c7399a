// The renderer's own resolve pass against the driver's resolve blit: the same pixels, for each
// sample count, on a frame whose edges cover pixels partly.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/GlResources.h"
#include "platform/render/Window.h"

namespace Korvan::Render {
namespace {

const char* const c_Vertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
out vec3 vColor;
void main() {
    vColor = aNormal;
    gl_Position = vec4(aPosition, 1.0);
}
)";
const char* const c_Fragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 0.6); }
)";

std::vector<uint8_t> Read(unsigned fbo, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

TEST(ResolvePassTest, AveragesSamplesExactlyAsTheDriversBlit) {
    Engine::World world;
    std::string why;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Window::OffscreenAvailable(&why)) GTEST_SKIP() << "No offscreen OpenGL 3.3 context here: " << why;
    WindowOptions o;
    o.width = o.height = 16;
    o.offscreen = true;
    Window window(o);
    window.MakeCurrent();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 2) GTEST_SKIP() << "no multisampling here";

    constexpr int w = 61, h = 37;  // odd sizes: a texel off shows at the edges
    ShaderProgram shader(c_Vertex, c_Fragment);
    // Two overlapping slanted triangles in different colours (the colour rides in the normal).
    MeshData data;
    auto v = [&](float x, float y, float r, float g, float b) { data.vertices.push_back({{x, y, 0}, {r, g, b}, {0, 0}}); };
    v(-0.93f, -0.81f, 0.9f, 0.2f, 0.4f), v(0.71f, 0.97f, 0.9f, 0.2f, 0.4f), v(0.88f, -0.6f, 0.9f, 0.2f, 0.4f);
    v(-0.5f, 0.9f, 0.1f, 0.8f, 0.3f), v(0.37f, -0.95f, 0.1f, 0.8f, 0.3f), v(-0.98f, 0.11f, 0.1f, 0.8f, 0.3f);
    data.indices = {0, 1, 2, 3, 4, 5};
    GpuMesh mesh(data);
    ResolvePass resolve;

    for (int samples : {2, 4, 8}) {
        if (samples > maxSamples) continue;
        SCOPED_TRACE(samples);
        FrameBuffer target;
        target.Resize(w, h, samples);
        ASSERT_GE(target.samples(), samples);  // a driver may grant more
        glBindFramebuffer(GL_FRAMEBUFFER, target.id());
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.05f, 0.1f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(shader.id());
        mesh.Draw();

        FrameBuffer blitted;
        blitted.Resize(w, h, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blitted.id());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        resolve.Run(target.sampledColor(), target.samples(), target.resolveTarget(), w, h);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const std::vector<uint8_t> ours = Read(target.resolvedId(), w, h), theirs = Read(blitted.id(), w, h);
        EXPECT_EQ(ours, theirs);
        // The frame has edges to average: more colours than the background, two triangles and their overlap.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < ours.size(); i += 4) colours.insert(ours[i] | ours[i + 1] << 8 | ours[i + 2] << 16 | uint32_t{ours[i + 3]} << 24);
        EXPECT_GT(colours.size(), 8u);
    }
}

}  // namespace
}  // namespace Korvan::Render
