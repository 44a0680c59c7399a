#pragma once
// Opens the player's stores in the data directory: prefs, the analytics queue, remote settings.
#include <iosfwd>

#include "app/DataDirectory.h"

namespace Korvan::App {

// Falls back to in-memory stores (with a message on `err`) when the directory is unusable.
void OpenPlayerData(const DataDirectory& dir, std::ostream& err);
void ClosePlayerData();

}  // namespace Korvan::App
