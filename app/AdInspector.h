#pragma once
// The ad inspector: a developer overlay (F2 in the window, built with Dear ImGui) that shows each
// format's placements (requesting / ready / working / in reserve) with their loads, fills and
// failures and the last error, the two display rules with the seconds until the next show is
// allowed, and the last calls across the wire. Closed, it costs nothing: ImGui is not even set
// up until the first open.
#include <cstdint>
#include <string>
#include <vector>

struct ImGuiContext;

namespace Korvan::App {

class AdSession;

class AdInspector {
public:
    explicit AdInspector(AdSession& session) : m_Session(session) {}
    ~AdInspector();
    AdInspector(const AdInspector&) = delete;
    AdInspector& operator=(const AdInspector&) = delete;

    void Toggle() { m_Open = !m_Open; }
    bool IsOpen() const { return m_Open; }
    // After the frame has been drawn, before it is shown; uses the current GL window.
    void Draw();
    // The window's shown frame (game and overlay), for screenshots; empty without a GL window.
    static std::vector<uint8_t> ReadShownFrame(int width, int height);

private:
    void Setup();
    void Contents();

    AdSession& m_Session;
    bool m_Open = false;
    ImGuiContext* m_Context = nullptr;
};

}  // namespace Korvan::App
