#pragma once
// Draws the current world into a Window each frame (the World's Render step): for every
// enabled camera, a DrawList of what it sees, drawn by the GlPass; then the user-interface
// canvases on top. What is drawn: the active MeshRenderers (procedural meshes by name, one lit
// shader with the material's colour, its "_Outline" float as an outline and texture offset 0
// scrolling a stripe texture), particles as billboards, line renderers and world texts. Only
// windowed and offscreen runs create it; headless runs never do.
//
// A shown window's frames are drawn straight into its back buffer, multisampled as its context
// is. An offscreen window's frames (screenshots, tests) are drawn into a multisampled target of
// the pass, resolved, and kept: ReadPixels shows the last one at any time. ReadPixels on a shown
// window draws the world as it stands into that target, with the window's sample count.
//
// Meshes outside a camera's view are not drawn (stats().culled); round meshes use fewer
// triangles when small on screen.
//
// Conventions: a mesh's "_Outline" is the outline's thickness in the mesh's own units (a unit
// mesh is 1 across), drawn in a darker (or, for dark colours, lighter) shade of its colour.
// A colour with alpha below 1 is drawn blended, after the opaque meshes. World text: centred on
// its entity, facing the camera, its line fontSize world units high.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace Korvan::Render {

class DrawListBuilder;
struct DrawList;
class GlPass;
enum class FrameTarget;
class Window;

// Pixels read back from the frame.
struct Screenshot {
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top (as in a PNG)

    // y counted from the top row.
    Rgba PixelFromTop(int x, int y) const;
    // y counted from the bottom, as Screen and Camera::WorldToScreenPoint count.
    Rgba PixelAtScreen(int x, int y) const { return PixelFromTop(x, height - 1 - y); }
};

struct RenderStats {
    int cameras = 0, meshes = 0, culled = 0, outlines = 0, particles = 0, lines = 0, texts = 0, uiElements = 0, drawCalls = 0;
};

class Renderer : public Engine::WorldSystem {
public:
    Renderer();
    ~Renderer() override;

    // The renderer of the current world (created on first use).
    static Renderer& Get();

    // Draws into this window from the next Render on (null detaches). The window's GL context
    // must be able to compile the shaders; a failure is a std::runtime_error with the reason.
    void SetWindow(Window* window);
    Window* window() const { return m_Window; }
    // Whether Render() also shows the frame in the window (default true).
    void SetPresent(bool present) { m_Present = present; }
    // Whether Render() draws at all (default true). When off, a frame only lays out the UI, as a
    // drawn one does, so the game sees the same; the last drawn frame stays readable.
    void SetDrawing(bool drawing) { m_Drawing = drawing; }
    // Whether a frame drawn offscreen is also copied to the window's buffer, for what is drawn
    // over it there (default true). A picture taken with ReadPixels needs no copy: off, a frame
    // skips the blit (and on a software renderer the shader it compiles).
    void SetCopyToWindow(bool copy) { m_CopyToWindow = copy; }

    void Render() override;

    // Flushes the shown frame to the rasteriser and presents it later: when the next frame has
    // gathered and laid out what it draws, just before it draws (Render), or at PresentQueued.
    // The next frame's events and simulation then run while a software rasteriser (llvmpipe)
    // shades this one on its threads.
    void QueuePresent();
    // Presents a queued frame now (none queued: nothing).
    void PresentQueued();
    bool PresentIsQueued() const { return m_PresentQueued; }

    // The last drawn frame (empty before the first); see above for a shown window.
    Screenshot ReadPixels();
    // Writes the last frame as a PNG; a std::runtime_error says which file could not be written.
    void SavePng(const std::filesystem::path& path);
    static void SavePng(const Screenshot& shot, const std::filesystem::path& path);

    const RenderStats& stats() const { return m_Stats; }

private:
    friend class Window;
    void WindowClosing();  // drops the GL objects while the context still exists
    void DrawFrame(FrameTarget target, RenderStats& stats);

    std::unique_ptr<DrawListBuilder> m_DrawLists;
    std::vector<DrawList> m_FrameLists;  // each camera's, built before the frame draws; kept for its capacity
    std::unique_ptr<GlPass> m_Pass;  // while attached to a window
    Window* m_Window = nullptr;
    bool m_Present = true;
    bool m_PresentQueued = false;
    bool m_Drawing = true;
    bool m_CopyToWindow = true;
    bool m_Drawn = false;  // a frame has been drawn since the window was attached
    RenderStats m_Stats;
};

}  // namespace Korvan::Render
