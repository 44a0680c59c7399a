#pragma once
// Opens the player's stores in the data directory: prefs, the analytics queue, remote settings.
// The stores belong to the current world, so open them once it exists.
#include <iosfwd>
#include <optional>

#include "app/DataDirectory.h"

namespace Korvan::App {

// Falls back to in-memory stores (with a message on `err`) when the directory is unusable.
void OpenPlayerData(const DataDirectory& dir, std::ostream& err);
void ClosePlayerData();

// Opens the stores for the life of a run (none given: in memory) and closes them at its end.
class PlayerDataScope {
public:
    PlayerDataScope(const std::optional<DataDirectory>& dir, std::ostream& err);
    ~PlayerDataScope();
    PlayerDataScope(const PlayerDataScope&) = delete;
    PlayerDataScope& operator=(const PlayerDataScope&) = delete;
};

}  // namespace Korvan::App
