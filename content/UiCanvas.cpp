#include "content/UiCanvas.h"

#include <string>

#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "essential/ScoreBehaviour.h"
#include "essential/View.h"
#include "essential/activation/GameStateActivator.h"
#include "kit/tween/HorizontalSlideHandTween.h"
#include "kit/tween/RestartButtonTween.h"
#include "kit/tween/ScorePanelTween.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Text.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/services/HapticsService.h"

namespace Korvan::Content {

using namespace Engine;
using Essential::GameState;

namespace {
constexpr const char* c_SoundKey = "SoundOn";
constexpr const char* c_HapticsKey = "HapticsOn";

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

Text* Label(Entity& e, std::string text, float size, Color color = Color::White()) {
    auto* t = e.AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    return t;
}

Image* Panel(Entity& e, Color color) {
    auto* i = e.AddComponent<Image>();
    i->SetColor(color);
    return i;
}

void ShowIn(Entity& e, std::vector<GameState> states) {
    e.AddComponent<Essential::EntityActivator>()->GameStates = std::move(states);
}
}  // namespace

// Shows "Level N" when a level becomes ready.
class LevelLabelBehaviour : public Behaviour {
public:
    Ref<Text> Label;
    void Awake() override { m_Subscriptions.Add(Essential::GameStateObservable::Singleton().Ready, this, &LevelLabelBehaviour::OnReady); }
    void OnReady() {
        auto* levels = Essential::LevelManager::Singleton();
        if (Label && levels) Label->SetText("Level " + std::to_string(levels->LevelIndex()));
    }

private:
    Subscriptions m_Subscriptions;
};

// A sound or haptics switch; its state is kept in prefs.
class SettingToggleBehaviour : public Behaviour {
public:
    enum class Kind { Sound, Haptics };
    Kind What = Kind::Sound;
    Ref<Text> Label;

    void Awake() override { Apply(Prefs::GetInt(Key(), 1) != 0); }
    void Toggle() {
        bool on = Prefs::GetInt(Key(), 1) == 0;
        Prefs::SetInt(Key(), on ? 1 : 0);
        Apply(on);
    }

private:
    const char* Key() const { return What == Kind::Sound ? c_SoundKey : c_HapticsKey; }
    void Apply(bool on) {
        if (What == Kind::Sound)
            Audio::AudioSystem::SetMuted(!on);
        else
            Services::HapticsService::SetEnabled(on);
        if (Label) Label->SetText(std::string(What == Kind::Sound ? "Sound " : "Haptics ") + (on ? "on" : "off"));
    }
};

void BuildUiCanvas(Entity& root) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.AddComponent<RectTransform>();
    auto* view = root.GetComponent<Essential::View>();

    Entity* score = Element(root, "ScoreLabel", {0.5f, 1.0f}, {0, -130}, {700, 140});
    Essential::Score::Singleton().AddScoreText(Label(*score, "0", 110));

    Entity* level = Element(root, "LevelLabel", {0.0f, 1.0f}, {190, -60}, {340, 70});
    level->AddComponent<LevelLabelBehaviour>()->Label = Label(*level, "", 46, {1, 1, 1, 0.85f});

    Entity* hint = Element(root, "SlideHint", {0.5f, 0.0f}, {0, 330}, {700, 260});
    ShowIn(*hint, {GameState::Ready});
    Label(*Element(*hint, "Text", {0.5f, 0.0f}, {0, 40}, {700, 80}), "Slide to steer", 54);
    Entity* hand = Element(*hint, "Hand", {0.5f, 0.5f}, {-230, 40}, {110, 110});
    Panel(*hand, {1, 1, 1, 0.9f})->SetSprite(Sprite::Circle(64));
    hand->AddComponent<SDK::HorizontalSlideHandTween>();

    Entity* win = Element(root, "WinPanel", {0.5f, 0.5f}, {0, 180}, {820, 520});
    ShowIn(*win, {GameState::Accomplished});
    Panel(*win, {0.16f, 0.55f, 0.35f, 0.92f});
    win->AddComponent<SDK::ScorePanelTween>();
    Label(*Element(*win, "Title", {0.5f, 1.0f}, {0, -110}, {800, 110}), "Level complete!", 80);
    Entity* winScore = Element(*win, "Score", {0.5f, 0.5f}, {0, -60}, {800, 160});
    win->AddComponent<SDK::ScoreBehaviour>()->ScoreText = Label(*winScore, "0", 130, {1, 0.92f, 0.4f, 1});

    Entity* lose = Element(root, "LosePanel", {0.5f, 0.5f}, {0, 180}, {820, 420});
    ShowIn(*lose, {GameState::Over});
    Panel(*lose, {0.62f, 0.18f, 0.2f, 0.92f});
    Label(*Element(*lose, "Title", {0.5f, 0.5f}, {0, 60}, {800, 110}), "Boom!", 96);
    Label(*Element(*lose, "Hint", {0.5f, 0.5f}, {0, -70}, {800, 80}), "Mind the bombs", 56);

    Entity* restart = Element(root, "RestartButton", {0.5f, 0.5f}, {0, -260}, {520, 170});
    ShowIn(*restart, {GameState::Accomplished, GameState::Over});
    Panel(*restart, {1.0f, 0.78f, 0.2f, 1});
    auto* button = restart->AddComponent<Button>();
    if (view) button->onClick().Add(view, &Essential::View::BtnRestart_Click);
    restart->AddComponent<SDK::RestartButtonTween>();
    Label(*Element(*restart, "Text", {0.5f, 0.5f}, {0, 0}, {500, 150}), "Play", 72, {0.2f, 0.12f, 0.05f, 1});

    const std::pair<SettingToggleBehaviour::Kind, float> toggles[] = {{SettingToggleBehaviour::Kind::Sound, -60},
                                                                      {SettingToggleBehaviour::Kind::Haptics, -150}};
    for (auto [kind, y] : toggles) {
        Entity* t = Element(root, kind == SettingToggleBehaviour::Kind::Sound ? "SoundToggle" : "HapticsToggle", {1.0f, 1.0f},
                            {-170, y}, {300, 76});
        Panel(*t, {0, 0, 0, 0.3f});
        auto* toggle = t->AddComponent<SettingToggleBehaviour>();
        toggle->What = kind;
        toggle->Label = Label(*Element(*t, "Text", {0.5f, 0.5f}, {0, 0}, {300, 76}), "", 40);
        t->AddComponent<Button>()->onClick().Add(toggle, &SettingToggleBehaviour::Toggle);
    }
}

}  // namespace Korvan::Content
