#pragma once
// What the simulated platform side puts on the screen, drawn over the game in the window: the
// privacy dialog (Accept / Refuse), a full-screen ad (format, unit id, a countdown, then a close
// button) that covers the game, the banner strip at the top or the bottom, and the exit dialog.
// Built as a canvas above every other; it reads the platform's screen only when it changed.
#include "app/AdSession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Korvan::App {

class AdScreensBehaviour final : public Engine::Behaviour {
public:
    AdSession* Session = nullptr;
    Engine::Ref<Engine::Entity> Consent, FullScreen, Banner, Exit, CloseButton;
    Engine::Ref<Engine::Text> AdTitle, AdUnit, Countdown, BannerText;

    void Update() override;

    void OnAccept() { Session->AnswerConsent(true); }
    void OnRefuse() { Session->AnswerConsent(false); }
    void OnCloseAd() { Session->Platform()->CloseFullScreenAd(); }
    void OnLeave() { Session->Platform()->AnswerExit(true); }
    void OnStay() { Session->Platform()->AnswerExit(false); }

private:
    void Refresh();
    uint64_t m_Version = ~0ull;
    Vendor::VendorScreen m_Screen;
    int m_ShownSeconds = -1;
};

// Builds the screens in the current world (persistent, drawn above the game).
void BuildAdScreens(AdSession& session);

}  // namespace Korvan::App
