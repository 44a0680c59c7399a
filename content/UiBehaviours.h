#pragma once
// The behaviours of the game's user interface (content/UiCanvas builds the elements they drive).
// All of them only show things: none changes the score, the state or the random generator.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Text.h"
#include "platform/render/Image.h"

namespace Korvan::Content {

// Shows "Level N" when a level becomes ready.
class LevelLabelBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> Label;
    void Awake() override;
    void OnReady();

private:
    Engine::Subscriptions m_Subscriptions;
};

// The score at the top of the screen. It follows the Score, except that at a landing it counts
// up from the score before the multiplier to the multiplied one. It hides while an end panel
// shows the score (Accomplished, Over): the text is switched, not the object, so no delayed show
// of an earlier state can bring it back.
class HudScoreBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_CountUpDuration = 0.8f;
    Engine::Ref<Engine::Text> Label;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnWin();
    int Shown() const { return m_Shown; }
    bool Visible() const;

private:
    void Show(int value);
    Engine::Subscriptions m_Subscriptions;
    int m_Shown = 0;
    int m_From = 0;
    float m_Elapsed = 0;
    bool m_Counting = false;
};

// Fills the end panels while they show: the win panel's breakdown (balloons, stars × 5, the
// multiplier, points that came after the landing, the total) and the loss panel's score. It sits
// on an object that is always active, so it hears the landing.
class EndPanelsBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Entity> WinPanel, LosePanel;
    Engine::Ref<Engine::Text> Balloons, Stars, Multiplier, Total;
    Engine::Ref<Engine::Entity> LateRow;
    Engine::Ref<Engine::Text> Late;
    Engine::Ref<Engine::Text> LossScore;

    void Awake() override;
    void LateUpdate() override;
    void OnWin();

private:
    Engine::Subscriptions m_Subscriptions;
    int m_LandedScore = 0;
};

// The end panels' button says what it does: "Next level" after a win, "Try again" after a loss.
class RestartLabelBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> Label;
    void OnEnable() override;
};

// A sound or haptics switch with a drawn icon; its state is kept in prefs.
class SettingToggleBehaviour : public Engine::Behaviour {
public:
    enum class Kind { Sound, Haptics };
    static constexpr const char* c_SoundKey = "SoundOn";
    static constexpr const char* c_HapticsKey = "HapticsOn";
    Kind What = Kind::Sound;
    Engine::Ref<Engine::Image> Icon;
    std::shared_ptr<Engine::Sprite> OnIcon, OffIcon;

    void Awake() override;
    void Toggle();
    bool On() const { return m_On; }

private:
    const char* Key() const { return What == Kind::Sound ? c_SoundKey : c_HapticsKey; }
    void Apply(bool on);
    bool m_On = true;
};

// "Paused — tap to continue" over the game while the application is paused (the window lost
// its focus); a pause for an advertisement shows the advertisement instead.
class PauseOverlayBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Entity> Overlay;
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

// A white flash over the screen when a bomb goes off (the only cause of Lose), fading out.
class BombFlashBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_Duration = 0.35f;
    static constexpr float c_Peak = 0.75f;
    Engine::Ref<Engine::Image> Flash;

    void Awake() override;
    void Update() override;
    void OnLose();

private:
    Engine::Subscriptions m_Subscriptions;
    float m_Left = 0;
};

// Moves its element to another corner in landscape, where the top middle belongs to the hero:
// the anchor and position for each orientation, applied when the screen's shape changes.
class OrientationPlacementBehaviour : public Engine::Behaviour {
public:
    Engine::Vector2 PortraitAnchor, PortraitPosition;
    Engine::Vector2 LandscapeAnchor, LandscapePosition;
    void LateUpdate() override;

private:
    int m_Applied = -1;  // 0 portrait, 1 landscape
};

}  // namespace Korvan::Content
