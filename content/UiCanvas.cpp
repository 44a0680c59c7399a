/*
 * Builds the whole interface as a tree of entities under the given root and wires up the
 * behaviours that drive it. Small helpers do the repeated work: they create an anchored element,
 * put a text or an image on it and tie it to game states. BuildUiCanvas then sets up the canvas
 * and its scaling, adds the HUD, the end panels, the restart button and the switches, and finishes
 * with the flash and pause layers that cover them. Behaviours receive their targets through public
 * fields set here, so an element has to exist before the behaviour is pointed at it. Elements
 * shown in certain states hang on an activator, while the behaviours that must keep running sit on
 * the root.
 */
#include "content/UiCanvas.h"

#include <string>

#include "content/UiBehaviours.h"
#include "content/UiIcons.h"
#include "essential/ScoreBehaviour.h"
#include "essential/View.h"
#include "essential/activation/GameStateActivator.h"
#include "kit/tween/HorizontalSlideHandTween.h"
#include "kit/tween/RestartButtonTween.h"
#include "kit/tween/ScorePanelTween.h"
#include "platform/engine/Text.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"

namespace Korvan::Content {

using namespace Engine;
using Essential::GameState;

namespace {
// Text is white (or a pale tint) everywhere: the renderer's dark outline gives it its contrast
// on the sky and on every panel.
constexpr Color c_Gold{1.0f, 0.88f, 0.35f, 1};
constexpr Color c_WinPanel{0.13f, 0.46f, 0.30f, 1};   // opaque: the scene never shows through
constexpr Color c_LosePanel{0.55f, 0.15f, 0.18f, 1};
constexpr Color c_Button{0.96f, 0.55f, 0.12f, 1};
constexpr Color c_Chip{0.05f, 0.08f, 0.18f, 0.55f};  // behind the setting icons

// Both anchors get the same point, so the element does not stretch with its parent: `size` is its
// real size and `position` leads from the anchor to its centre. The score label, anchored at the
// top with y -130 and height 140, thus spans 60 to 200 units below the top edge.
Entity* Element(Entity& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    Entity* e = Entity::Create(std::move(name), &parent.GetTransform());
    auto* rect = e->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return e;
}

// An element that covers its parent.
Entity* Cover(Entity& parent, std::string name) {
    Entity* e = Element(parent, std::move(name), {0, 0}, {0, 0}, {0, 0});
    auto* rect = e->GetComponent<RectTransform>();
    // With the anchors on opposite corners the size is counted relative to the parent, so the zero
    // size set by Element now means exactly as large as the parent.
    rect->SetAnchorMax({1, 1});
    return e;
}

Text* Label(Entity& e, std::string text, float size, Color color = Color::White()) {
    auto* t = e.AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    return t;
}

Image* Panel(Entity& e, Color color, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* i = e.AddComponent<Image>();
    i->SetColor(color);
    // Without a sprite the Image keeps its own default, which is enough for the plain full-screen
    // layers.
    if (sprite) i->SetSprite(std::move(sprite));
    return i;
}

// The activator goes on the element it switches, so anything that must also work in other states
// belongs on another entity.
void ShowIn(Entity& e, std::vector<GameState> states) {
    e.AddComponent<Essential::EntityActivator>()->GameStates = std::move(states);
}

// A row of a panel: a caption on the left half, its value on the right.
Text* Row(Entity& panel, const std::string& name, const std::string& caption, float y, float size, Color valueColor = Color::White()) {
    // Hung from the panel's top middle, so `y` is negative and grows downwards. Of the 760 units
    // of width (-380 to 380) the caption takes -380 to 40 and the value 60 to 380, which leaves a
    // gap of 20.
    Entity* row = Element(panel, name, {0.5f, 1.0f}, {0, y}, {760, size * 1.4f});
    Label(*Element(*row, "Caption", {0.5f, 0.5f}, {-170, 0}, {420, size * 1.4f}), caption, size);
    return Label(*Element(*row, "Value", {0.5f, 0.5f}, {220, 0}, {320, size * 1.4f}), "0", size, valueColor);
}
}  // namespace

// Adds its components and children without looking for earlier ones, so it is meant to run once
// per root. A View has to be on the root beforehand for the restart button to be connected.
void BuildUiCanvas(Entity& root) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.AddComponent<RectTransform>();
    auto* view = root.GetComponent<Essential::View>();

    // The HUD: score, level, the slide hint.
    Entity* score = Element(root, "ScoreLabel", {0.5f, 1.0f}, {0, -130}, {700, 140});
    score->AddComponent<HudScoreBehaviour>()->Label = Label(*score, "0", 110);
    // In landscape the hero stands at the top middle: the score goes under the level label.
    auto* scorePlace = score->AddComponent<OrientationPlacementBehaviour>();
    // The same anchor and position that the element was created with; change both places together.
    scorePlace->PortraitAnchor = {0.5f, 1.0f};
    scorePlace->PortraitPosition = {0, -130};
    scorePlace->LandscapeAnchor = {0.0f, 1.0f};
    scorePlace->LandscapePosition = {190, -150};

    Entity* level = Element(root, "LevelLabel", {0.0f, 1.0f}, {190, -60}, {340, 70});
    level->AddComponent<LevelLabelBehaviour>()->Label = Label(*level, "", 46);

    // The hint keeps to the bottom edge, below the first cluster in portrait and in landscape.
    Entity* hint = Element(root, "SlideHint", {0.5f, 0.0f}, {0, 90}, {700, 160});
    ShowIn(*hint, {GameState::Ready});
    Label(*Element(*hint, "Text", {0.5f, 0.5f}, {0, 30}, {700, 80}), "Slide to steer", 54);
    Entity* hand = Element(*hint, "Hand", {0.5f, 0.5f}, {-230, -40}, {72, 72});
    Panel(*hand, {1, 1, 1, 0.9f})->SetSprite(Sprite::Circle(64));
    hand->AddComponent<SDK::HorizontalSlideHandTween>();

    // The end panels, opaque, with the score in them.
    auto panelSprite = RoundedPanel(164, 140, 18);
    // The win panel reaches from 500 above the screen's centre to 200 below it, which leaves room
    // for the restart button underneath.
    Entity* win = Element(root, "WinPanel", {0.5f, 0.5f}, {0, 150}, {820, 700});
    ShowIn(*win, {GameState::Accomplished});
    // The 164 by 140 sprite is stretched five times both ways to 820 by 700, so its corners stay
    // circular and their 18 pixels become 90 units.
    Panel(*win, c_WinPanel, panelSprite);
    win->AddComponent<SDK::ScorePanelTween>();
    Label(*Element(*win, "Title", {0.5f, 1.0f}, {0, -85}, {800, 110}), "Level complete!", 76);
    auto* panels = root.AddComponent<EndPanelsBehaviour>();
    panels->WinPanel = win;
    // A row of size 52 is 72.8 units high, so the step of 75 between rows keeps them just apart.
    // The total, 134.4 high around -560, ends at about -627, inside the panel's 700.
    panels->Balloons = Row(*win, "BalloonsRow", "Balloons", -200, 52);
    panels->Stars = Row(*win, "StarsRow", "Stars", -275, 52);
    panels->Multiplier = Row(*win, "MultiplierRow", "Multiplier", -350, 52);
    panels->Late = Row(*win, "LateRow", "After landing", -425, 52);
    // Row returns the value's Text, whose parent is the row itself. One step up therefore gives
    // the entity that holds caption and value together.
    panels->LateRow = &panels->Late->GetTransform().Parent()->GetEntity();
    panels->Total = Row(*win, "TotalRow", "Total", -560, 96, c_Gold);
    // This component and EndPanelsBehaviour refer to the same Text, so a change to how either uses
    // it concerns both. The loss panel's score is shared in the same way.
    win->AddComponent<SDK::ScoreBehaviour>()->ScoreText = panels->Total;

    Entity* lose = Element(root, "LosePanel", {0.5f, 0.5f}, {0, 150}, {820, 600});
    ShowIn(*lose, {GameState::Over});
    Panel(*lose, c_LosePanel, panelSprite);
    panels->LosePanel = lose;
    Label(*Element(*lose, "Title", {0.5f, 1.0f}, {0, -100}, {800, 130}), "Boom!", 100);
    panels->LossScore = Row(*lose, "ScoreRow", "Score", -290, 96, c_Gold);
    lose->AddComponent<SDK::ScoreBehaviour>()->ScoreText = panels->LossScore;
    Label(*Element(*lose, "Hint", {0.5f, 1.0f}, {0, -470}, {800, 80}), "Mind the bombs", 52);

    // A child of the root and not of a panel, because both end states use it. It spans 245 to 415
    // below the centre, 45 under the win panel and 95 under the shorter loss panel.
    Entity* restart = Element(root, "RestartButton", {0.5f, 0.5f}, {0, -330}, {560, 170});
    ShowIn(*restart, {GameState::Accomplished, GameState::Over});
    // 132 by 40 is close to the button's own 560 by 170 (3.30 against 3.29), so the corners are
    // not visibly distorted.
    Panel(*restart, c_Button, RoundedPanel(132, 40, 18));
    auto* button = restart->AddComponent<Button>();
    if (view) button->onClick().Add(view, &Essential::View::BtnRestart_Click);
    restart->AddComponent<SDK::RestartButtonTween>();
    restart->AddComponent<RestartLabelBehaviour>()->Label =
        Label(*Element(*restart, "Text", {0.5f, 0.5f}, {0, 0}, {540, 150}), "Next level", 72);

    // Sound and haptics: drawn icons on round chips at the top right.
    const std::pair<SettingToggleBehaviour::Kind, float> toggles[] = {{SettingToggleBehaviour::Kind::Sound, -85},
                                                                      {SettingToggleBehaviour::Kind::Haptics, -215}};
    // The chips are 116 high and 130 apart, which leaves 14 units between them.
    for (auto [kind, y] : toggles) {
        const bool sound = kind == SettingToggleBehaviour::Kind::Sound;
        Entity* t = Element(root, sound ? "SoundToggle" : "HapticsToggle", {1.0f, 1.0f}, {-85, y}, {116, 116});
        Panel(*t, c_Chip, Sprite::Circle(96));
        auto* toggle = t->AddComponent<SettingToggleBehaviour>();
        toggle->What = kind;
        toggle->OnIcon = sound ? SoundIcon(true) : HapticsIcon(true);
        toggle->OffIcon = sound ? SoundIcon(false) : HapticsIcon(false);
        // Starts with the picture for on, in line with the behaviour's initial m_On of true.
        toggle->Icon = Panel(*Element(*t, "Icon", {0.5f, 0.5f}, {0, 0}, {92, 92}), Color::White(), toggle->OnIcon);
        t->AddComponent<Button>()->onClick().Add(toggle, &SettingToggleBehaviour::Toggle);
    }

    // Over everything: the bomb's flash and the pause overlay.
    auto* flash = root.AddComponent<BombFlashBehaviour>();
    // Alpha 0 makes the layer invisible until the behaviour raises it.
    flash->Flash = Panel(*Cover(root, "BombFlash"), {1, 1, 1, 0});

    Entity* paused = Cover(root, "PauseOverlay");
    Panel(*paused, {0.03f, 0.05f, 0.12f, 0.72f});
    Label(*Element(*paused, "Text", {0.5f, 0.5f}, {0, 0}, {1000, 120}), "Paused \u2014 tap to continue", 56);
    // Placed on the root and not on the overlay, so that switching the overlay off cannot switch
    // off the behaviour that has to bring it back.
    root.AddComponent<PauseOverlayBehaviour>()->Overlay = paused;
}

}  // namespace Korvan::Content
