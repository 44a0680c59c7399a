/*
 * Creates, fills, draws and deletes the GL objects a frame is built from, with object ids held as
 * plain integers where 0 means nothing is owned. Shaders and vertex arrays agree on attribute
 * locations 0, 1 and 2: the program binds its names to them before linking and both mesh kinds
 * describe their buffers with the same layout. For a multisampled frame, Resize must come first,
 * then drawing into id(), then a ResolvePass run from sampledColor() into resolveTarget(). Binds
 * are mostly left in place, so callers can't count on earlier GL bindings surviving a call.
 */
#include "platform/render/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace Korvan::Render {
namespace {
// Returns a shader id the caller must delete. On failure the shader is deleted before the throw,
// as no object owns it yet; the log is cut to 2047 characters and its terminator.
unsigned Compile(GLenum stage, const char* source) {
    const unsigned s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                                 " shader does not compile: " + log);
    }
    return s;
}

// Needs the vertex array and its vertex buffer bound already: each pointer call records the buffer
// bound at that moment, so drawing later needs just the vertex array.
void VertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource);
    unsigned fs = 0;
    // The vertex shader is a bare id, so a failing fragment stage must delete it here before
    // passing the error on.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    m_Id = glCreateProgram();
    glAttachShader(m_Id, vs);
    glAttachShader(m_Id, fs);
    // Attribute locations take effect at link time, so these must come before glLinkProgram. They
    // must match the indices in VertexLayout.
    glBindAttribLocation(m_Id, 0, "aPosition");
    glBindAttribLocation(m_Id, 1, "aNormal");
    glBindAttribLocation(m_Id, 2, "aUv");
    glLinkProgram(m_Id);
    // Attached shaders are merely marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_Id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_Id, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is deleted by hand.
        glDeleteProgram(m_Id);
        m_Id = 0;
        throw std::runtime_error(std::string("Shader program does not link: ") + log);
    }
}
ShaderProgram::~ShaderProgram() {
    if (m_Id) glDeleteProgram(m_Id);
}
ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept : m_Id(std::exchange(o.m_Id, 0)) {}
// Swapping hands the old program to `o`, whose destructor deletes it; assigning an object to
// itself changes nothing.
ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
    std::swap(m_Id, o.m_Id);
    return *this;
}
// Gives -1 for a name the linked program doesn't use, which glUniform calls silently ignore.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(m_Id, name); }

GpuMesh::GpuMesh(const MeshData& data) : m_Count(static_cast<int>(data.indices.size())) {
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m_Ebo);
    // The element buffer binding is stored in the bound vertex array, which is why Draw doesn't
    // bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    VertexLayout();
    // Unbound so that a later element buffer bind can't replace the one recorded in this mesh.
    glBindVertexArray(0);
}
GpuMesh::~GpuMesh() {
    if (m_Ebo) glDeleteBuffers(1, &m_Ebo);
    if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}
void GpuMesh::Draw() const {
    if (!m_Count) return;
    glBindVertexArray(m_Vao);
    glDrawElements(GL_TRIANGLES, m_Count, GL_UNSIGNED_INT, nullptr);
}

StreamMesh::StreamMesh() {
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // The buffer has no storage yet, but the layout refers to it by id, so it stays valid each
    // time Draw reallocates.
    VertexLayout();
    glBindVertexArray(0);
}
StreamMesh::~StreamMesh() {
    glDeleteBuffers(1, &m_Vbo);
    glDeleteVertexArrays(1, &m_Vao);
}
void StreamMesh::Draw(const std::vector<MeshVertex>& triangles) {
    if (triangles.empty()) return;
    glBindVertexArray(m_Vao);
    // The array buffer binding is not part of the vertex array, and the uploads below write to
    // whichever buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const size_t bytes = triangles.size() * sizeof(MeshVertex);
    // Grows to twice the need, so slowly growing batches seldom reallocate: 3000 bytes reserve
    // 6000, a later 5000 fits, and 6001 reserves 12002. It never shrinks.
    if (bytes > m_Capacity) {
        m_Capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), triangles.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

GpuTexture::GpuTexture(int width, int height, const uint8_t* rgba, bool repeat, bool smooth) {
    glGenTextures(1, &m_Id);
    glBindTexture(GL_TEXTURE_2D, m_Id);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    Upload(width, height, rgba);
}
GpuTexture::~GpuTexture() {
    if (m_Id) glDeleteTextures(1, &m_Id);
}
GpuTexture::GpuTexture(GpuTexture&& o) noexcept
    : m_Id(std::exchange(o.m_Id, 0)), m_Width(o.m_Width), m_Height(o.m_Height) {}
GpuTexture& GpuTexture::operator=(GpuTexture&& o) noexcept {
    std::swap(m_Id, o.m_Id);
    std::swap(m_Width, o.m_Width);
    std::swap(m_Height, o.m_Height);
    return *this;
}
void GpuTexture::Upload(int width, int height, const uint8_t* rgba) {
    m_Width = width;
    m_Height = height;
    glBindTexture(GL_TEXTURE_2D, m_Id);
    // Rows are read tightly packed whatever alignment was set before; 8, for instance, would
    // expect padding after rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

namespace {
// Needs no vertex buffer, as corners come from the vertex number: 1 gives (4, 0) - 1 = (3, -1),
// and 2 gives (0, 4) - 1 = (-1, 3). The parts outside the target are clipped.
const char* const c_ResolveVertexShader = R"(#version 330 core
void main() {
    // One triangle over the whole target: (-1,-1), (3,-1), (-1,3).
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Reads the same pixel it writes, so source and target must be equal in size. With 4 samples the
// sum is scaled by 0.25.
const char* const c_ResolveFragmentShader = R"(#version 330 core
uniform sampler2DMS uFrame;
uniform int uSamples;
out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 sum = texelFetch(uFrame, texel, 0);
    for (int i = 1; i < uSamples; ++i) sum += texelFetch(uFrame, texel, i);
    fragColor = sum * (1.0 / float(uSamples));
}
)";
}  // namespace

ResolvePass::ResolvePass() : m_Shader(c_ResolveVertexShader, c_ResolveFragmentShader) {
    glGenVertexArrays(1, &m_Vao);  // the core profile draws only with a vertex array bound
    glUseProgram(m_Shader.id());
    // A program keeps its uniform values, so the sampler is set once; 0 matches the texture unit
    // Run activates.
    glUniform1i(m_Shader.Uniform("uFrame"), 0);
}
ResolvePass::~ResolvePass() {
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}
void ResolvePass::Run(unsigned color, int samples, unsigned target, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // Blending left on by earlier draws would mix the average with the target's old contents.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_Shader.id());
    glUniform1i(m_Shader.Uniform("uSamples"), samples);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

FrameBuffer::~FrameBuffer() { Release(); }
// m_Samples tells whether m_Color is a texture or a renderbuffer, so it is cleared only after the
// deletes. The zeroed ids make a second call harmless.
void FrameBuffer::Release() {
    if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
    if (m_Color && m_Samples) glDeleteTextures(1, &m_Color);
    if (m_Color && !m_Samples) glDeleteRenderbuffers(1, &m_Color);
    if (m_Depth) glDeleteRenderbuffers(1, &m_Depth);
    if (m_ResolveFbo) glDeleteFramebuffers(1, &m_ResolveFbo);
    if (m_ResolveColor) glDeleteRenderbuffers(1, &m_ResolveColor);
    m_Fbo = m_Color = m_Depth = m_ResolveFbo = m_ResolveColor = 0;
    m_Width = m_Height = m_Samples = m_AskedSamples = 0;
}
namespace {
// Checks whichever framebuffer is bound, so it must follow the attaching calls directly.
void CheckComplete(int width, int height, int samples) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("The render target of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels (" + std::to_string(samples) + " samples) is incomplete");
}
}  // namespace
void FrameBuffer::Resize(int width, int height, int samples) {
    // Compares the count asked for, not the one granted: if 2 was asked and 4 granted, comparing
    // with m_Samples would rebuild the target at every call.
    if (m_Fbo && width == m_Width && height == m_Height && samples == m_AskedSamples) return;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_AskedSamples = samples;
    // Asking for 16 with a maximum of 8 gives 8; 1 or less gives 0, the plain renderbuffer path.
    m_Samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (m_Samples < 2) m_Samples = 0;
    m_Width = width;
    m_Height = height;
    glGenFramebuffers(1, &m_Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    if (m_Samples) {
        glGenTextures(1, &m_Color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_Color);
        // The last argument fixes the sample locations, which GL requires when a multisampled
        // texture shares a framebuffer with a renderbuffer, as the depth buffer here.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, m_Samples, GL_RGBA8, width, height, GL_TRUE);
        // A driver may grant more samples than asked for (llvmpipe makes 2 into 4); the resolve
        // must average all it holds, and the depth buffer must match.
        GLint granted = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &granted);
        if (granted > 1) m_Samples = granted;
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, m_Color, 0);
    } else {
        glGenRenderbuffers(1, &m_Color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
    }
    glGenRenderbuffers(1, &m_Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    // Made after the colour so that it uses the granted count; 0 samples gives ordinary
    // single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    CheckComplete(width, height, m_Samples);
    // Without samples m_ResolveFbo stays 0 and resolvedId() falls back to the drawn target. With
    // samples the resolve framebuffer is left bound, so id() must be bound before drawing.
    if (m_Samples == 0) return;
    glGenFramebuffers(1, &m_ResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
    glGenRenderbuffers(1, &m_ResolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColor);
    CheckComplete(width, height, 0);
}

}  // namespace Korvan::Render
