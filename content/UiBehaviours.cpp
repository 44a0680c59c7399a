/*
 * Keeps labels, panels, switches and overlays in step with the score, the game state, the stored
 * preferences and the screen. Several behaviours subscribe to game-state events in Awake; their
 * handlers record a starting value or a timer, and the per-frame methods work from it. Others act
 * when enabled, toggled or paused, or compare with what they last applied. Interface elements that
 * are not set are skipped.
 */
#include "content/UiBehaviours.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "essential/Analytics.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "game/LevelTally.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/services/HapticsService.h"

namespace Korvan::Content {

using Essential::Analytics;
using Essential::GameStateObservable;

namespace {
// Callers run this every frame, so the comparison keeps an unchanged text from being set again.
void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (text && text->text() != value) text->SetText(std::move(value));
}
}  // namespace

// --- Level label ---------------------------------------------------------------------------------

void LevelLabelBehaviour::Awake() { m_Subscriptions.Add(GameStateObservable::Singleton().Ready, this, &LevelLabelBehaviour::OnReady); }

void LevelLabelBehaviour::OnReady() {
    Analytics::Guarded([&] {
        auto* levels = Essential::LevelManager::Singleton();
        if (Label && levels) Label->SetText("Level " + std::to_string(levels->LevelIndex()));
    });
}

// --- HUD score -----------------------------------------------------------------------------------

void HudScoreBehaviour::Awake() { m_Subscriptions.Add(GameStateObservable::Singleton().Win, this, &HudScoreBehaviour::OnWin); }

// Drops a count-up in progress and shows the score at once, which brings m_Shown and the label
// into agreement. LateUpdate relies on that when it skips equal values.
void HudScoreBehaviour::OnEnable() {
    m_Counting = false;
    Show(Essential::Score::Singleton().Value());
}

// The landing multiplied the score just before Win; what is shown is still the score before it.
void HudScoreBehaviour::OnWin() {
    m_From = m_Shown;
    m_Elapsed = 0;
    m_Counting = true;
}

bool HudScoreBehaviour::Visible() const {
    const Essential::GameState s = Essential::GameStateInfo::Singleton().State;
    return s != Essential::GameState::Accomplished && s != Essential::GameState::Over;
}

void HudScoreBehaviour::LateUpdate() {
    Analytics::Guarded([&] {
        // Disables the label and not this behaviour, so a count-up goes on while the label is
        // hidden.
        if (Label && Label->Enabled() != Visible()) Label->SetEnabled(Visible());
        // Read again each frame, so points that arrive during the count-up move its end and are
        // included.
        const int target = Essential::Score::Singleton().Value();
        if (!m_Counting) {
            if (target != m_Shown) Show(target);  // the label shows m_Shown since OnEnable
            return;
        }
        m_Elapsed += Engine::Time::deltaTime();
        const float t = std::clamp(m_Elapsed / c_CountUpDuration, 0.0f, 1.0f);
        // Fast at first, then slowing. Counting from 10 to 50, half the duration gives 0.75 and
        // shows 40; at t = 1 it is exactly 1, so the count ends on the target.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        Show(m_From + static_cast<int>(std::lround(static_cast<float>(target - m_From) * eased)));
        if (t >= 1.0f) m_Counting = false;
    });
}

void HudScoreBehaviour::Show(int value) {
    m_Shown = value;
    SetText(Label, std::to_string(value));
}

// --- End panels ----------------------------------------------------------------------------------

void EndPanelsBehaviour::Awake() { m_Subscriptions.Add(GameStateObservable::Singleton().Win, this, &EndPanelsBehaviour::OnWin); }

// Remembers the score at the moment of Win, so that LateUpdate can show whatever is added later as
// a row of its own.
void EndPanelsBehaviour::OnWin() { m_LandedScore = Essential::Score::Singleton().Value(); }

// Every frame while a panel shows: a fuse chain may still be bursting balloons behind it.
void EndPanelsBehaviour::LateUpdate() {
    Analytics::Guarded([&] {
        const int total = Essential::Score::Singleton().Value();
        if (LosePanel && LosePanel->ActiveSelf()) SetText(LossScore, std::to_string(total));
        // The loss score is handled above this return, since it does not depend on the win panel.
        // The level is recounted only while the win panel is active.
        if (!WinPanel || !WinPanel->ActiveSelf()) return;
        const Game::LevelTally tally = Game::CountLevel();
        SetText(Balloons, std::to_string(tally.balloons));
        SetText(Stars, std::to_string(tally.stars) + " \u00D7 5");
        // Appended: g++ 12 warns falsely on "text" + std::string at -O3.
        std::string multiplier = "\u00D7";
        multiplier += std::to_string(tally.multiplier);
        SetText(Multiplier, std::move(multiplier));
        // With 120 at Win and 127 now, the row appears with +7. While nothing has been added, the
        // row stays hidden.
        const int late = total - m_LandedScore;
        if (LateRow) LateRow->SetActive(late > 0);
        std::string lateText = "+";
        lateText += std::to_string(late);
        SetText(Late, std::move(lateText));
        SetText(Total, std::to_string(total));
    });
}

// --- Restart button ------------------------------------------------------------------------------

void RestartLabelBehaviour::OnEnable() {
    // The state is read once per enabling, so it must already be Accomplished when the button is
    // enabled; otherwise the label says "Try again".
    const bool won = Essential::GameStateInfo::Singleton().State == Essential::GameState::Accomplished;
    SetText(Label, won ? "Next level" : "Try again");
}

// --- Setting switches ----------------------------------------------------------------------------

void SettingToggleBehaviour::Awake() { Apply(Engine::Prefs::GetInt(Key(), 1) != 0); }

// Works from the stored preference, not from m_On. A key never written reads as 1, so the first
// toggle stores 0 and switches off. The default has to match the one in Awake, or the first press
// could appear to do nothing.
void SettingToggleBehaviour::Toggle() {
    const bool on = Engine::Prefs::GetInt(Key(), 1) == 0;
    Engine::Prefs::SetInt(Key(), on ? 1 : 0);
    Apply(on);
}

void SettingToggleBehaviour::Apply(bool on) {
    m_On = on;
    // Sound is inverted because the audio system takes a muted flag; any other kind switches
    // haptics.
    if (What == Kind::Sound)
        Audio::AudioSystem::SetMuted(!on);
    else
        Services::HapticsService::SetEnabled(on);
    if (Icon) Icon->SetSprite(on ? OnIcon : OffIcon);
}

// --- Pause overlay -------------------------------------------------------------------------------

void PauseOverlayBehaviour::Awake() {
    // Hidden from the start, whatever state it was built in, until the application is paused.
    if (Overlay) Overlay->SetActive(false);
}

void PauseOverlayBehaviour::OnApplicationPause(bool paused) {
    if (Overlay) Overlay->SetActive(paused);
}

// --- Bomb flash ----------------------------------------------------------------------------------

void BombFlashBehaviour::Awake() {
    m_Subscriptions.Add(GameStateObservable::Singleton().Lose, this, &BombFlashBehaviour::OnLose);
    if (Flash) Flash->GetEntity().SetActive(false);
}

void BombFlashBehaviour::OnLose() {
    // Only starts the timer; Update does the fading. Another Lose during the fade starts it again
    // at full length.
    m_Left = c_Duration;
    if (Flash) Flash->GetEntity().SetActive(true);
}

void BombFlashBehaviour::Update() {
    if (!Flash || m_Left <= 0) return;
    m_Left = std::max(0.0f, m_Left - Engine::Time::deltaTime());
    const float k = m_Left / c_Duration;
    Engine::Color c = Flash->color();
    // Alpha follows the square of the time left: halfway through it is a quarter of c_Peak. The
    // colour's other channels are kept.
    c.a = c_Peak * k * k;
    Flash->SetColor(c);
    // The clamp above makes m_Left exactly 0 at the end, so the entity is switched off once and
    // later frames return early.
    if (m_Left <= 0) Flash->GetEntity().SetActive(false);
}

void OrientationPlacementBehaviour::LateUpdate() {
    // A square screen counts as portrait.
    const int landscape = Engine::Screen::width() > Engine::Screen::height() ? 1 : 0;
    if (landscape == m_Applied) return;
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Recorded only once the RectTransform is found; without one, the next frame tries again.
    // Afterwards the placement is written only when the orientation changes.
    m_Applied = landscape;
    const Engine::Vector2 anchor = landscape ? LandscapeAnchor : PortraitAnchor;
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(landscape ? LandscapePosition : PortraitPosition);
}

}  // namespace Korvan::Content
