// Any text as an input-action asset: a clear InputActionError or an asset; never a crash.
#include <cstdint>
#include <string_view>

#include "platform/input/InputActionAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto asset = Korvan::Input::InputActionAsset::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
        asset->Enable();
        asset->Disable();
    } catch (const Korvan::Input::InputActionError&) {
    }
    return 0;
}
