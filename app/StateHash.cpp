/*
 * Folds the game's state into one 64-bit number, feeding values to a running hash in a fixed
 * order. The order is part of the result: moving, adding or dropping an Add changes every
 * fingerprint.
 */
#include "app/StateHash.h"

#include <cstring>

#include "essential/GameStateInfo.h"
#include "essential/LevelManager.h"
#include "essential/Score.h"
#include "game/BalloonBehaviour.h"
#include "game/PinBehaviour.h"

namespace Korvan::App {

namespace {
// FNV-1a over the bytes of each value added.
class Fnv {
public:
    // Hashes the object's raw bytes, so T must be trivially copyable and free of padding; 0.0f and
    // -0.0f hash differently though they compare equal.
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) m_Hash = (m_Hash ^ b) * 0x100000001B3ull;
    }
    // Chosen over the template for a Vector3, so only the three components count.
    void Add(Engine::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return m_Hash; }

private:
    uint64_t m_Hash = 0xCBF29CE484222325ull;
};
}  // namespace

uint64_t HashGameState(Engine::World& world) {
    Fnv h;
    h.Add(static_cast<int32_t>(Essential::GameStateInfo::Singleton().State));
    auto* levels = Essential::LevelManager::Singleton();
    h.Add(levels ? levels->LevelIndex() : -1);
    h.Add(Essential::Score::Singleton().Value());
    // A missing pin or hero adds nothing, not even a marker.
    if (auto* pin = Game::PinBehaviour::Instance()) h.Add(pin->GetTransform().Position());
    if (auto* hero = world.FindObjectOfType<Game::HeroBehaviour>()) h.Add(hero->GetTransform().Position());
    // Balloons are hashed in the order the search returns them, so equal scenes listed differently
    // give different values.
    for (auto* balloon : world.FindObjectsOfType<Game::BalloonBehaviour>()) {
        h.Add(balloon->IsExploded());
        h.Add(balloon->GetEntity().ActiveInHierarchy());
        h.Add(balloon->GetTransform().Position());
    }
    return h.Value();
}

}  // namespace Korvan::App
