#pragma once
// The ad inspector: a developer overlay (F2 in the window, built with Dear ImGui) that shows each
// format's placements (requesting / ready / working / in reserve) with their loads, fills and
// failures and the last error, the two display rules with the seconds until the next show is
// allowed, and the last calls across the wire. A panel of the DevOverlay.
#include "app/OverlayPanel.h"

namespace Korvan::App {

class AdSession;

class AdInspector final : public OverlayPanel {
public:
    explicit AdInspector(AdSession& session) : m_Session(session) {}

    int ToggleKey() const override;
    const char* Title() const override { return "Ad inspector (F2)"; }
    Placement FirstPlacement() const override { return {10, 10, 420, 560}; }
    void Contents() override;

private:
    AdSession& m_Session;
};

}  // namespace Korvan::App
