/*
 * Builds the ad screens once as a tree of entities and then mirrors the platform's state onto
 * them. BuildAdScreens creates the layers hidden and stores references to the parts that change in
 * an AdScreensBehaviour; its Update copies the platform's screen when the version number moves,
 * Refresh switches the layers, and the countdown runs from the copy. Button presses go to the
 * session or the platform and alter nothing here directly: their result is seen at the next
 * version change.
 */
#include "app/AdScreens.h"

#include <cmath>
#include <string>

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"

namespace Korvan::App {

using namespace Engine;

namespace {
// Equal anchors give a box of the given size around a point of the parent; where the anchors
// differ, the size is added to the stretch between them, so zero means exactly as large as the
// parent.
Entity* Element(Entity& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    Entity* e = Entity::Create(std::move(name), &parent.GetTransform());
    auto* rect = e->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return e;
}
Entity* Centered(Entity& parent, std::string name, Vector2 position, Vector2 size) {
    return Element(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}
Entity* Filling(Entity& parent, std::string name) { return Element(parent, std::move(name), {0, 0}, {1, 1}, {0, 0}, {0, 0}); }
Image* Fill(Entity& e, Color c) {
    auto* i = e.AddComponent<Image>();
    i->SetColor(c);
    return i;
}
Text* Label(Entity& e, std::string text, float size, Color color = Color::White()) {
    auto* t = e.AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    return t;
}
Entity* ButtonOn(Entity& parent, std::string name, std::string text, Vector2 position, Color color, AdScreensBehaviour* owner,
                 void (AdScreensBehaviour::*onClick)()) {
    Entity* b = Centered(parent, std::move(name), position, {380, 130});
    Fill(*b, color);
    b->AddComponent<Button>()->onClick().Add(owner, onClick);
    Label(*Filling(*b, "Label"), std::move(text), 56);
    return b;
}
const Color c_Dim{0, 0, 0, 0.6f};
const Color c_Panel{0.97f, 0.97f, 0.99f, 1};
const Color c_CardInk{0.12f, 0.13f, 0.18f, 1};
const Color c_Accept{0.18f, 0.55f, 0.34f, 1};
const Color c_Refuse{0.55f, 0.56f, 0.6f, 1};
}  // namespace

void AdScreensBehaviour::Update() {
    if (!Session || !Session->Platform()) return;
    // The version check spares a copy of the screen in frames where nothing changed; m_Version
    // starts at the largest value so that the first Update takes a copy.
    const uint64_t version = Session->Platform()->ScreenVersion();
    if (version != m_Version) {
        m_Version = version;
        m_Screen = Session->Platform()->Screen();
        Refresh();
    }
    if (!m_Screen.fullScreen) return;
    // The countdown: text changes once a second, so this allocates only then.
    const double left = m_Screen.fullScreen->duration - (Session->Platform()->Clock() - m_Screen.fullScreen->shownAt);
    // Rounded up, so 4.2 s left shows as 5 and 0 is reached only when the full duration has
    // passed; the lower bound of 0 covers the frames after that.
    const int seconds = std::max(0, static_cast<int>(std::ceil(left)));
    if (seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    if (Countdown) Countdown->SetText(seconds > 0 ? "Closes in " + std::to_string(seconds) : "");
    // The close button appears together with the empty countdown text, so the viewer cannot press
    // it before the time has run out.
    if (CloseButton) CloseButton->SetActive(seconds == 0);
}

void AdScreensBehaviour::Refresh() {
    if (Consent) Consent->SetActive(m_Screen.consentDialog);
    if (Exit) Exit->SetActive(m_Screen.exitDialog);
    if (FullScreen) FullScreen->SetActive(m_Screen.fullScreen.has_value());
    if (m_Screen.fullScreen) {
        if (AdTitle) AdTitle->SetText(std::string(Vendor::ToString(m_Screen.fullScreen->format)) + " ad");
        if (AdUnit) AdUnit->SetText("unit " + m_Screen.fullScreen->unitId);
        // No countdown value equals -1, so the Update that called Refresh goes on to write the
        // text and to set the close button anew, whatever an earlier ad left behind.
        m_ShownSeconds = -1;
    }
    if (Banner) Banner->SetActive(m_Screen.banner.has_value());
    if (m_Screen.banner) {
        auto* rect = Banner->GetComponent<RectTransform>();
        // Anchors and pivot share one edge so that the strip lies inside the screen: at the top, y
        // is 1 and the 150 units reach down; at the bottom, y is 0 and they reach up.
        const float y = m_Screen.banner->top ? 1.0f : 0.0f;
        rect->SetAnchorMin({0, y});
        rect->SetAnchorMax({1, y});
        rect->SetPivot({0.5f, y});
        if (BannerText) BannerText->SetText("Banner ad  ·  unit " + m_Screen.banner->unitId);
    }
}

// Without a platform there is nothing to mirror and no entity is made. The behaviour keeps a plain
// pointer to the session, so the session must outlive these screens.
void BuildAdScreens(AdSession& session) {
    if (!session.Platform()) return;
    Entity* root = Entity::Create("AdScreens");
    root->GetWorld().DontDestroyOnLoad(*root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(1000);  // above the game's interface
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Positions and sizes below are in units of this 1080 by 1920 portrait layout, which the
    // scaler fits to the real window.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<RectTransform>();
    auto* screens = root->AddComponent<AdScreensBehaviour>();
    screens->Session = &session;

    // Banner strip: 150 units high, placed at its side when shown.
    Entity* banner = Element(*root, "Banner", {0, 0}, {1, 0}, {0, 0}, {0, 150});
    Fill(*banner, {0.16f, 0.38f, 0.85f, 1});
    screens->BannerText = Label(*Filling(*banner, "Text"), "", 44);
    screens->Banner = banner;

    // Full-screen ad: covers the game (and takes every press).
    Entity* ad = Filling(*root, "FullScreenAd");
    Fill(*ad, {0.93f, 0.45f, 0.18f, 1});
    Entity* adCard = Centered(*ad, "Card", {0, 120}, {860, 760});
    Fill(*adCard, {1, 0.96f, 0.88f, 1});
    screens->AdTitle = Label(*Centered(*adCard, "Title", {0, 230}, {800, 140}), "", 96, c_CardInk);
    Label(*Centered(*adCard, "Body", {0, 40}, {800, 200}), "A simulated advertisement", 56, c_CardInk);
    screens->AdUnit = Label(*Centered(*adCard, "Unit", {0, -150}, {800, 100}), "", 44, {0.28f, 0.29f, 0.34f, 1});
    screens->Countdown = Label(*Centered(*ad, "Countdown", {0, -520}, {800, 120}), "", 64);
    // Anchored to the top right corner and placed by its centre: 110 in from the side less half of
    // 140 leaves a gap of 40, and 140 down leaves 70 above.
    Entity* close = Element(*ad, "Close", {1, 1}, {1, 1}, {-110, -140}, {140, 140});
    Fill(*close, {0, 0, 0, 0.55f});
    close->AddComponent<Button>()->onClick().Add(screens, &AdScreensBehaviour::OnCloseAd);
    Label(*Filling(*close, "X"), "X", 80);
    screens->CloseButton = close;
    screens->FullScreen = ad;

    // The privacy dialog.
    Entity* consent = Filling(*root, "PrivacyDialog");
    Fill(*consent, c_Dim);
    Entity* panel = Centered(*consent, "Panel", {0, 0}, {920, 900});
    Fill(*panel, c_Panel);
    Label(*Centered(*panel, "Title", {0, 330}, {860, 120}), "Your privacy", 80, c_CardInk);
    Label(*Centered(*panel, "Line1", {0, 190}, {860, 80}), "We show ads to keep the game free.", 46, c_CardInk);
    Label(*Centered(*panel, "Line2", {0, 110}, {860, 80}), "Our ad partner may use data from", 46, c_CardInk);
    Label(*Centered(*panel, "Line3", {0, 40}, {860, 80}), "this device to choose them.", 46, c_CardInk);
    Label(*Centered(*panel, "Line4", {0, -60}, {860, 80}), "Refusing closes the game.", 46, c_CardInk);
    ButtonOn(*panel, "Accept", "Accept", {-210, -300}, c_Accept, screens, &AdScreensBehaviour::OnAccept);
    ButtonOn(*panel, "Refuse", "Refuse", {210, -300}, c_Refuse, screens, &AdScreensBehaviour::OnRefuse);
    screens->Consent = consent;

    // The vendor's exit dialog.
    Entity* exit = Filling(*root, "ExitDialog");
    Fill(*exit, c_Dim);
    Entity* box = Centered(*exit, "Panel", {0, 0}, {860, 520});
    Fill(*box, c_Panel);
    Label(*Centered(*box, "Title", {0, 130}, {800, 120}), "Leave the game?", 72, c_CardInk);
    // The colours go by outcome: here the green button keeps the player in the game and the grey
    // one leaves.
    ButtonOn(*box, "Leave", "Leave", {-210, -120}, c_Refuse, screens, &AdScreensBehaviour::OnLeave);
    ButtonOn(*box, "Stay", "Stay", {210, -120}, c_Accept, screens, &AdScreensBehaviour::OnStay);
    screens->Exit = exit;

    // All four start hidden; the first Refresh shows those the platform asks for.
    for (Entity* e : {banner, ad, consent, exit}) e->SetActive(false);
}

}  // namespace Korvan::App
