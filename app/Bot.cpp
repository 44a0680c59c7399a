#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "content/LevelAssets.h"
#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/BombBehaviour.h"
#include "game/EndBehaviour.h"
#include "game/LevelTally.h"
#include "game/PinBehaviour.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace Korvan::App {

using Essential::GameState;
using Essential::GameStateInfo;

namespace {
constexpr float c_MaxFingerStep = 48.0f;   // pixels per frame
constexpr float c_Lookahead = 3.2f;        // world units below the pin
constexpr float c_RestartPause = 0.6;      // seconds between a level's end and the button press
constexpr double c_ReadyTimeout = 10.0;    // seconds a level may take to become Ready
constexpr float c_PinRadius = 0.18f;

// World units of pin travel per pixel of finger travel (slide deltas are 6 × dx / (0.5625 × H)).
float UnitsPerPixel() { return 6.0f / (0.5625f * static_cast<float>(Engine::Screen::height())); }
}  // namespace

Bot::Bot(uint32_t seed) : m_Random(seed) {}

void Bot::Send(const TapeEvent& e) {
    if (Feed)
        Feed(e);
    else
        ApplyTapeEvent(e);
}
void Bot::Press(Engine::Vector2 px) {
    m_Finger = px;
    Send({TapeEvent::Kind::Down, px, Input::PointerKind::Mouse});
    m_Pressed = true;
}
void Bot::MoveTo(Engine::Vector2 px) {
    m_Finger = px;
    Send({TapeEvent::Kind::Move, px, Input::PointerKind::Mouse});
}
void Bot::Release() {
    if (!m_Pressed) return;
    Send({TapeEvent::Kind::Up, m_Finger, Input::PointerKind::Mouse});
    m_Pressed = false;
}

// A level's last points land after Over or Accomplished (pop-ups 0.2 s after their bursts, fuse
// chains later still) until the restart unloads its scene, which drops whatever is still pending.
// So its result is held back from Over or Accomplished until the first tick after the restart,
// when its score is final and Ready has not yet reset it.
std::vector<LevelResult> Bot::Consume() {
    std::vector<LevelResult> out;
    if (m_Recorded) {
        LevelResult ending = m_Results.back();
        m_Results.pop_back();
        out.swap(m_Results);
        m_Results.push_back(ending);
    } else {
        out.swap(m_Results);
    }
    return out;
}

void Bot::Tick() {
    const GameState state = GameStateInfo::Singleton().State;
    const double now = Engine::Time::timeAsDouble();
    Engine::Vector2 centre{static_cast<float>(Engine::Screen::width()) / 2, static_cast<float>(Engine::Screen::height()) / 3};
    switch (state) {
        case GameState::Restart:
        case GameState::Restore:
            if (m_Recorded) m_Results.back().score = Essential::Score::Singleton().Value();
            m_Recorded = false;
            m_EndTime = -1;
            m_TouchAt = -1;
            m_FramesSinceRefresh = 1000;
            if (m_WaitingSince < 0) m_WaitingSince = now;
            if (now - m_WaitingSince > c_ReadyTimeout && !m_Stalled) {
                m_Stalled = true;
                auto* levels = Essential::LevelManager::Singleton();
                int level = levels ? levels->LevelIndex() : -1;
                std::string why = Content::LevelLibrary::Singleton().Error(level);
                m_StallReason = "level " + std::to_string(level) + " never became ready" + (why.empty() ? "" : ": " + why);
            }
            break;
        case GameState::Ready:
            m_WaitingSince = -1;
            // The first touch starts play. A person takes a moment to put a finger down, and
            // the slide hint shows only once the level has been ready a little while.
            if (m_TouchAt < 0)
                m_TouchAt = now + c_MinFirstTouchDelay + (c_MaxFirstTouchDelay - c_MinFirstTouchDelay) * (m_Random() / 4294967296.0);
            if (!m_Pressed && now >= m_TouchAt) Press(centre);
            break;
        case GameState::Playing:
            if (!m_Pressed) Press(centre);
            Steer();
            break;
        case GameState::Accomplished:
        case GameState::Over:
            Release();
            if (!m_Recorded) {
                m_Results.emplace_back();
                m_Recorded = true;
                ++m_Finished;
                m_EndTime = now;
                m_EndTicks = 0;
            }
            // A fuse chain may still be bursting balloons: the tally follows it every few frames
            // (it walks the whole scene), and always on the tick that asks for the restart, the
            // last before the result is final.
            if (now - m_EndTime >= c_RestartPause) {
                m_Results.back() = Tally();
                Send({TapeEvent::Kind::Restart, {}, Input::PointerKind::Mouse});
            } else if (m_EndTicks++ % c_EndTallyEvery == 0) {
                m_Results.back() = Tally();
            }
            break;
        default:
            Release();
            break;
    }
}

// One walk over the active entities fills all four lists, each in the order FindObjectsOfType
// gives (the order feeds the sums that pick the target).
void Bot::Refresh() {
    m_FramesSinceRefresh = 0;
    Engine::World& world = Engine::World::Current();
    if (&world == m_RefreshedWorld && world.StructureVersion() == m_RefreshedStructure) return;  // a walk finds the same
    m_RefreshedWorld = &world;
    m_RefreshedStructure = world.StructureVersion();
    m_Balloons.clear();
    m_Bombs.clear();
    m_Stars.clear();
    m_Platforms.clear();
    for (Engine::Entity* root : world.AllRootEntities()) Collect(*root);
}

void Bot::Collect(const Engine::Entity& entity) {
    if (!entity.ActiveInHierarchy()) return;
    for (const auto& owned : entity.Components()) {
        Engine::Component* c = owned.get();
        if (!c || c->IsDestroyPending()) continue;
        if (auto* b = entity.As<Game::BalloonBehaviour>(c)) m_Balloons.emplace_back(b);
        if (auto* b = entity.As<Game::BombBehaviour>(c)) m_Bombs.emplace_back(b);
        if (auto* s = entity.As<Game::EndStarModel>(c)) m_Stars.emplace_back(s);
        if (auto* p = entity.As<Game::EndPlatformScoreBehaviour>(c)) m_Platforms.emplace_back(p);
    }
    for (const Engine::Transform* child : entity.GetTransform().Children()) Collect(child->GetEntity());
}

float Bot::ChooseTargetX(Engine::Vector3 pin) {
    std::vector<Thing>& things = m_Things;
    things.clear();
    auto inWindow = [&](float y) { return y <= pin.y + 0.2f && y >= pin.y - c_Lookahead; };
    for (const auto& b : m_Balloons) {
        if (!b || !b->GetEntity().ActiveInHierarchy() || b->IsExploded() || !b->BalloonModelBehaviour) continue;
        auto& model = b->BalloonModelBehaviour->GetTransform();
        Engine::Vector3 p = model.Position();
        if (!inWindow(p.y)) continue;
        float value = 1.0f;
        if (b->IsFuse()) {
            auto* cluster = b->GetEntity().GetComponentInParent<Game::BalloonClusterBehaviour>();
            value = cluster ? static_cast<float>(cluster->BalloonBehaviours.size()) + 0.5f : 3.0f;
        }
        things.push_back({p.x, p.y, model.LossyScale().x * 0.5f, value});
    }
    for (const auto& b : m_Bombs) {
        if (!b || !b->GetEntity().ActiveInHierarchy() || b->m_IsTriggerEntered || !b->Collider || !b->Collider->Enabled()) continue;
        Engine::Vector3 p = b->GetTransform().Position();
        if (inWindow(p.y)) things.push_back({p.x, p.y, b->GetTransform().LossyScale().x * 0.5f + 0.15f, -200.0f});
    }
    for (const auto& s : m_Stars) {
        if (!s || !s->GetEntity().ActiveInHierarchy() || s->m_IsTriggerEntered) continue;
        Engine::Vector3 p = s->GetTransform().Position();
        if (inWindow(p.y)) things.push_back({p.x, p.y, 0.35f, 5.0f});
    }
    for (const auto& pl : m_Platforms) {
        if (!pl) continue;
        Engine::Vector3 p = pl->GetTransform().Position();
        if (p.y >= pin.y - c_Lookahead * 2) things.push_back({p.x, p.y, 0.3f, 40.0f * static_cast<float>(pl->Score())});
    }

    float bestX = pin.x, bestScore = -1e9f;
    for (int i = -15; i <= 15; ++i) {
        float x = static_cast<float>(i) * 0.1f;
        float score = -std::fabs(x - pin.x) * 0.3f;  // prefer staying put
        for (const Thing& t : things) {
            // Crossing a bomb just below on the way to x is as bad as aiming at it.
            if (t.value < 0 && t.y > pin.y - 1.0f) {
                float lo = std::min(pin.x, x) - t.radius - c_PinRadius, hi = std::max(pin.x, x) + t.radius + c_PinRadius;
                if (t.x >= lo && t.x <= hi) score += t.value;
            }
            float reach = t.radius + c_PinRadius;
            float dx = std::fabs(t.x - x);
            if (dx > reach + 0.15f) continue;
            float closeness = 1.0f / (1.0f + (pin.y - t.y));  // nearer things matter more
            score += t.value * closeness * (dx <= reach ? 1.0f : 0.4f);
        }
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

void Bot::Steer() {
    Game::PinBehaviour* pin = Game::PinBehaviour::Instance();
    if (!pin || !pin->GetEntity().ActiveInHierarchy()) return;
    if (++m_FramesSinceRefresh > 20) Refresh();
    Engine::Vector3 p = pin->GetTransform().Position();
    float target = ChooseTargetX(p);
    float px = (target - p.x) / UnitsPerPixel();
    px = std::clamp(px, -c_MaxFingerStep, c_MaxFingerStep);
    if (std::fabs(px) >= 0.5f) MoveTo({m_Finger.x + px, m_Finger.y});
}

LevelResult Bot::Tally() const {
    LevelResult r;
    auto* levels = Essential::LevelManager::Singleton();
    r.level = levels ? levels->LevelIndex() : -1;
    r.won = GameStateInfo::Singleton().State == GameState::Accomplished;
    Game::LevelTally tally = Game::CountLevel();
    r.balloons = tally.balloons;
    r.stars = tally.stars;
    r.multiplier = r.won ? tally.multiplier : 0;
    r.score = Essential::Score::Singleton().Value();
    return r;
}

}  // namespace Korvan::App
