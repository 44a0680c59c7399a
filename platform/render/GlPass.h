#pragma once
// Turns draw lists and canvases into GL calls: the renderer's lit shader and the sky's, its textures, the
// GPU copies of the library meshes and of mesh data, the text raster and the offscreen target a
// frame may be drawn into (multisampled, resolved for reading back). All state changes go through one DrawStateSetter. Needs the window's GL context to be
// current from construction to destruction.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GlDrawState.h"
#include "platform/render/GlResources.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRaster.h"

namespace Korvan::Engine {
struct Mesh;
class RichTextSprites;
class Sprite;
}  // namespace Korvan::Engine

namespace Korvan::Render {

class UiSystem;

// Where a frame is drawn: straight into the window's back buffer (multisampled as the window's
// context is), or into the pass's own target, which can be read back.
enum class FrameTarget { Window, Offscreen };

class GlPass {
public:
    // Throws std::runtime_error when the shader does not compile or link (its variant for lit
    // meshes here, the others at the first draw that needs each).
    GlPass();

    // Binds the target (the offscreen one at this size and sample count); the frame starts as
    // `background`, cleared to it before the first draw unless a camera's sky covers it first.
    void BeginFrame(FrameTarget target, int width, int height, int samples, Engine::Color background);
    // One camera's view, over what earlier cameras drew (depth cleared first).
    void DrawCamera(const DrawList& list, RenderStats& stats);
    // The root canvases of `ui` on top of the frame; `ui` is laid out already.
    void DrawCanvases(const UiSystem& ui, int width, int height, RenderStats& stats);
    // Resolves an offscreen frame's samples and drops unused text and sprite textures and the GPU
    // copies of mesh data that is gone.
    void EndFrame();
    // Hands what has been drawn to the rasteriser without waiting for it.
    void Flush() const;
    // Copies the last offscreen frame to the window's back buffer.
    void CopyToWindow() const;

    // The last offscreen frame (empty before the first).
    Screenshot ReadPixels() const;

private:
    // Clears the frame to the background unless something covered it already.
    void ClearColour();
    void DrawSky(const SkyDraw& sky, RenderStats& stats);
    void DrawMeshes(const DrawList& list, RenderStats& stats);
    void DrawStreams(const std::vector<StreamDraw>& streams, const DrawState& state, int& counted, RenderStats& stats);
    void DrawWorldTexts(const DrawList& list, RenderStats& stats);
    // Draws m_Scratch and empties it.
    void DrawScratch(const DrawState& state, RenderStats& stats);
    const GpuMesh* Mesh(const std::string& name, int detail);
    // The GPU copy of `item.data`, uploaded again when its version moved (null: no whole triangle).
    const GpuMesh* DataMesh(const MeshDraw& item);
    unsigned SpriteTexture(const std::shared_ptr<Engine::Sprite>& sprite);
    const TextRaster::Line* TextLine(const std::string& text, float pixelHeight, bool outlined,
                                     const Engine::RichTextSprites* sprites = nullptr);

    std::unique_ptr<ShaderProgram> m_SkyShader;  // made by the first sky drawn
    DrawStateSetter m_State;
    FrameBuffer m_Target;
    std::unique_ptr<ResolvePass> m_Resolve;  // made by the first frame with samples
    FrameTarget m_FrameTarget = FrameTarget::Offscreen;
    int m_Width = 0, m_Height = 0;  // of the frame being drawn
    Engine::Color m_Background;
    bool m_Covered = false;  // the frame's every sample was written: cleared, or a sky drawn
    StreamMesh m_Stream;
    std::map<std::pair<std::string, int>, std::unique_ptr<GpuMesh>> m_Meshes;  // by name and detail
    struct DataEntry {
        std::weak_ptr<const Engine::Mesh> mesh;
        uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::map<const Engine::Mesh*, DataEntry> m_DataMeshes;  // by the data
    GpuTexture m_Stripes, m_Dot, m_Haze;
    struct SpriteEntry {
        std::weak_ptr<Engine::Sprite> sprite;
        uint64_t version = 0;
        GpuTexture texture;
    };
    std::map<const Engine::Sprite*, SpriteEntry> m_Sprites;
    TextRaster m_Text;
    std::vector<MeshVertex> m_Scratch;
};

}  // namespace Korvan::Render
