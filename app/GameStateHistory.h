#pragma once
// The last game states of a world with the game time each began at, for the scene inspector.
// It listens from its creation on; a change costs one write into a fixed ring, so keeping it
// while the inspector is closed allocates nothing.
#include <array>
#include <cstddef>

#include "essential/GameState.h"
#include "platform/engine/Event.h"

namespace Korvan::Engine {
class World;
}

namespace Korvan::App {

class GameStateHistory {
public:
    struct Entry {
        Essential::GameState state = Essential::GameState::None;
        float time = 0;        // game time
        int frame = 0;
    };
    static constexpr size_t c_Capacity = 64;

    explicit GameStateHistory(Engine::World& world);
    GameStateHistory(const GameStateHistory&) = delete;
    GameStateHistory& operator=(const GameStateHistory&) = delete;

    size_t Size() const { return m_Count < c_Capacity ? m_Count : c_Capacity; }
    // 0 is the oldest kept entry.
    const Entry& At(size_t index) const;
    // How many changes were seen in all (older ones beyond the capacity are dropped).
    size_t Total() const { return m_Count; }

private:
    void OnGameStateUpdated(Essential::GameState state);

    Engine::World& m_World;
    std::array<Entry, c_Capacity> m_Ring{};
    size_t m_Count = 0;
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::App
