#pragma once
// The running application: identity, play state, quitting, reachability, data directory.
#include <filesystem>
#include <string>

namespace Korvan::Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static bool isPlaying();
    static void SetPlaying(bool playing);
    static const std::string& identifier();
    static void SetIdentifier(std::string id);
    static const std::string& version();
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    // Where persistent files go (prefs, analytics, remote settings).
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path p);
    // Asks the current world to quit (OnApplicationQuit is sent, the loop stops).
    static void Quit();
};

}  // namespace Korvan::Engine
