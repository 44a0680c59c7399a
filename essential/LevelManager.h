#pragma once
// Chooses, loads and records levels: as scenes (one per level after "Main") or as data records.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Korvan::Essential {

enum class LevelMode : int32_t { None = 0, LevelData = 1, Scene = 2 };

// Marks a level record.
class ILevelData {
public:
    virtual ~ILevelData() = default;
};

// Supplies the level records in play order.
class ILevelDataContainer {
public:
    virtual ~ILevelDataContainer() = default;
    virtual std::vector<ILevelData*> GetAllLevelData() = 0;
};

class LevelManager : public Engine::Behaviour {
public:
    Essential::LevelMode LevelMode = Essential::LevelMode::None;
    Engine::Ref<Engine::Component> LevelDataContainer;
    int32_t MinRandomLevelIndex = 1;

    // The registered instance (null when none has woken or it was destroyed).
    static LevelManager* Singleton();

    int32_t LevelIndex() const { return m_LevelIndex; }
    void SetLevelIndex(int32_t index) { m_LevelIndex = index; }
    // The record being played; null once its container is gone (the records are the container's).
    ILevelData* LevelData() const { return LevelDataContainer ? m_LevelData : nullptr; }
    void SetLevelData(ILevelData* data) { m_LevelData = data; }

    void Init();
    void LoadLevel();
    void ResetProperties();

    void OnRestart();
    void OnRestore();
    void OnWin();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitLoader();
    void LoadNext();
    void Save();

    int32_t m_LevelIndex = -1;
    ILevelData* m_LevelData = nullptr;
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::Essential
