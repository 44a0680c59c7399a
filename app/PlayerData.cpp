#include "app/PlayerData.h"

#include <ostream>

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteSettingsService.h"

namespace Korvan::App {

void OpenPlayerData(const DataDirectory& dir, std::ostream& err) {
    if (!dir.usable) {
        err << "korvan: " << dir.problem << "; playing without saving progress\n";
        Engine::Prefs::OpenInMemory();
        Services::AnalyticsService::OpenInMemory();
        return;
    }
    Engine::Application::SetPersistentDataPath(dir.path);
    if (!dir.writable) {
        // Said once here; the stores are read, or kept in memory, without a word of their own.
        err << "korvan: " << dir.problem << "; playing with the saved progress and settings, but progress will not be saved\n";
        Engine::Prefs::OpenReadOnly(dir.path / "prefs.sqlite");
        Services::AnalyticsService::OpenInMemory();
        Services::RemoteSettingsService::Load(dir.path / "remote-settings.json");
        return;
    }
    // A prefs file that cannot be opened says so itself, with its path.
    Engine::Prefs::Open(dir.path / "prefs.sqlite");
    Services::AnalyticsService::Open(dir.path / "analytics.sqlite");
    Services::RemoteSettingsService::Load(dir.path / "remote-settings.json");
}

void ClosePlayerData() {
    Services::AnalyticsService::Close();
    Engine::Prefs::Close();
}

PlayerDataScope::PlayerDataScope(const std::optional<DataDirectory>& dir, std::ostream& err) {
    if (dir) {
        OpenPlayerData(*dir, err);
    } else {
        Engine::Prefs::OpenInMemory();
        Services::AnalyticsService::OpenInMemory();
    }
}
PlayerDataScope::~PlayerDataScope() { ClosePlayerData(); }

}  // namespace Korvan::App
