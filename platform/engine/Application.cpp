#include "platform/engine/Application.h"

#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
struct AppState {
    bool playing = true;
    std::string identifier = "com.korvan.balloons";
    std::string version = "0.1.0";
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::filesystem::path dataPath;
};
AppState& S() { return World::Current().Context<AppState>(); }
}  // namespace
bool Application::isPlaying() { return S().playing; }
void Application::SetPlaying(bool p) { S().playing = p; }
const std::string& Application::identifier() { return S().identifier; }
void Application::SetIdentifier(std::string id) { S().identifier = std::move(id); }
const std::string& Application::version() { return S().version; }
NetworkReachability Application::internetReachability() { return S().reach; }
void Application::SetInternetReachability(NetworkReachability r) { S().reach = r; }
const std::filesystem::path& Application::persistentDataPath() { return S().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path p) { S().dataPath = std::move(p); }
void Application::Quit() {
    if (World::HasCurrent()) World::Current().Quit();
}
}  // namespace Korvan::Engine
