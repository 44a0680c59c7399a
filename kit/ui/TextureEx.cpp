#include "kit/ui/TextureEx.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "kit/extensions/UnicodeText.h"
#include "platform/engine/Debug.h"
#include "platform/render/AssetJobs.h"
#include "platform/render/PngReader.h"
#include "platform/render/PngWriter.h"

namespace Korvan::SDK::TextureEx {
namespace {
// Null when the file cannot be read (absent, a directory, no permission).
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {  // libstdc++ throws for a directory while reading
        return std::nullopt;
    }
}
}  // namespace

void Load(Engine::Texture2D* texture, std::string_view path) {
    if (!texture || Common::SDK::UnicodeText::IsBlank(path)) return;
    const std::string file(path);
    const std::optional<std::vector<uint8_t>> bytes = ReadFile(file);
    if (!bytes) return;  // read errors are the caller's to ignore
    try {
        texture->LoadImage(*bytes, file);
    } catch (const Render::ImageDecodeException& e) {
        Engine::Debug::LogWarning(std::string("TextureEx.Load: ") + e.what());
    }
}

Engine::Task<bool> SaveAsync(const Engine::Texture2D* texture, std::string path) {
    if (!texture || Common::SDK::UnicodeText::IsBlank(path)) co_return false;
    // Everything the job needs is copied now: the texture may change or go while it runs.
    Render::AssetJob<bool> job = Render::AssetJobs::Get().Run<bool>(
        [path, width = texture->width(), height = texture->height(), pixels = texture->pixels()] {
            return Render::WritePng(path, width, height, pixels);
        });
    // A named awaitable: GCC 12 frees a lambda temporary of a co_await expression twice.
    const Engine::Until finished{[job] { return job.done(); }};
    co_await finished;
    const bool written = job.Result();
    if (!written) Engine::Debug::LogError("TextureEx.SaveAsync: could not write the PNG file \"" + path + "\"");
    co_return written;
}

std::shared_ptr<Engine::Sprite> ToSprite(const Engine::Texture2D* texture) {
    if (!texture) return nullptr;
    auto sprite = Engine::Sprite::FromPixels(texture->name(), texture->width(), texture->height(), texture->pixels());
    sprite->SetFrame({0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f}, 100.0f);
    return sprite;
}

}  // namespace Korvan::SDK::TextureEx
