#pragma once
// Thin owners of OpenGL objects used by the Renderer. Each needs the window's GL context to be
// current when it is made and when it is destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MeshLibrary.h"

namespace Korvan::Render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& o) noexcept;
    ShaderProgram& operator=(ShaderProgram&& o) noexcept;

    unsigned id() const { return m_Id; }
    int Uniform(const char* name) const;

private:
    unsigned m_Id = 0;
};

// A mesh in GL buffers (vertex layout of MeshVertex: position 0, normal 1, uv 2).
class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    bool empty() const { return m_Count == 0; }

private:
    unsigned m_Vao = 0, m_Vbo = 0, m_Ebo = 0;
    int m_Count = 0;
};

// Vertices rebuilt every draw: billboards, ribbons, text and canvas quads (triangles).
class StreamMesh {
public:
    StreamMesh();
    ~StreamMesh();
    StreamMesh(const StreamMesh&) = delete;
    StreamMesh& operator=(const StreamMesh&) = delete;

    void Draw(const std::vector<MeshVertex>& triangles);

private:
    unsigned m_Vao = 0, m_Vbo = 0;
    size_t m_Capacity = 0;
};

// An RGBA8 texture; rows given from the top.
class GpuTexture {
public:
    GpuTexture() = default;
    GpuTexture(int width, int height, const uint8_t* rgba, bool repeat, bool smooth = true);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    GpuTexture(GpuTexture&& o) noexcept;
    GpuTexture& operator=(GpuTexture&& o) noexcept;

    void Upload(int width, int height, const uint8_t* rgba);
    unsigned id() const { return m_Id; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

private:
    unsigned m_Id = 0;
    int m_Width = 0, m_Height = 0;
};

// Averages a multisampled colour texture into the bound target, one full-screen triangle: the
// same sum in sample order and the same scale as the driver's own resolve blit, so the pixels
// are the blit's. It is a program of ours, which Mesa's shader cache keeps between runs, where
// llvmpipe compiled its blit shader afresh in every process (measured: ~50 ms of a screenshot).
class ResolvePass {
public:
    ResolvePass();
    ~ResolvePass();
    ResolvePass(const ResolvePass&) = delete;
    ResolvePass& operator=(const ResolvePass&) = delete;

    // Draws into `target` (width x height) from the multisampled texture `color` with `samples`
    // samples; leaves blending, depth test, culling and the program changed.
    void Run(unsigned color, int samples, unsigned target, int width, int height) const;

private:
    ShaderProgram m_Shader;
    int m_Samples = -1;
    unsigned m_Vao = 0;
};

// A colour + depth render target, multisampled when asked for: then the colour is a
// multisampled texture and a second, plain colour target holds the resolved frame, which is
// what is read back and copied.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // (Re)creates the attachments when the size or the sample count differs. `samples` above
    // the driver's maximum is lowered to it; 0 or 1 draws without multisampling; samples() is
    // what the driver granted.
    void Resize(int width, int height, int samples = 0);
    // The target to draw into.
    unsigned id() const { return m_Fbo; }
    // The single-sampled frame, valid after Resolve (the drawn target itself without samples).
    unsigned resolvedId() const { return m_ResolveFbo ? m_ResolveFbo : m_Fbo; }
    // The multisampled colour texture (0 without samples), for a resolve pass to read.
    unsigned sampledColor() const { return m_Color; }
    // The target the resolve pass draws into (0 without samples).
    unsigned resolveTarget() const { return m_ResolveFbo; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    int samples() const { return m_Samples; }

private:
    void Release();
    unsigned m_Fbo = 0, m_Color = 0, m_Depth = 0;  // m_Color: a renderbuffer, or the multisampled texture
    unsigned m_ResolveFbo = 0, m_ResolveColor = 0;
    int m_Width = 0, m_Height = 0, m_Samples = 0, m_AskedSamples = 0;
};

}  // namespace Korvan::Render
