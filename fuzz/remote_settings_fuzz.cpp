// Any bytes as the remote-settings file: reported or read; lookups keep answering.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/services/RemoteSettingsService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps fuzzers running side by side off each other's file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvan-fuzz-remote-" + std::to_string(::getpid()) + ".json");
    Korvan::Engine::Debug::SetEchoToStderr(false);
    // Mode wb empties the file, so a short input leaves no tail of a longer one. It is closed
    // before Load, or buffered bytes could be missing from what is read.
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    using Korvan::Services::RemoteSettingsService;
    RemoteSettingsService::Load(file);
    (void)RemoteSettingsService::GetInt("AdsInterstitialInterval", 60);
    (void)RemoteSettingsService::GetString("AdOrder_ironSouce", "0");
    (void)RemoteSettingsService::GetFloat("x", 1.0f);
    Korvan::Engine::Debug::Clear();
    return 0;
}
