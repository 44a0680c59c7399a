/*
 * Keeps the application's settings in a context of the current world, so the static accessors all
 * read and write that world's copy.
 */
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
AppState& App() { return World::Current().Context<AppState>(); }
}  // namespace
bool Application::isPlaying() { return App().playing; }
void Application::SetPlaying(bool p) { App().playing = p; }
// The reference points into the shared state, so a later SetIdentifier changes the text seen
// through it.
const std::string& Application::identifier() { return App().identifier; }
void Application::SetIdentifier(std::string id) { App().identifier = std::move(id); }
const std::string& Application::version() { return App().version; }
NetworkReachability Application::internetReachability() { return App().reach; }
void Application::SetInternetReachability(NetworkReachability r) { App().reach = r; }
const std::filesystem::path& Application::persistentDataPath() { return App().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path p) { App().dataPath = std::move(p); }
void Application::Quit() {
    // Unlike the accessors, quitting is allowed with no current world and then does nothing.
    if (World::HasCurrent()) World::Current().Quit();
}
}  // namespace Korvan::Engine
