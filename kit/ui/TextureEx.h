#pragma once
// Texture load, save and conversion. A missing texture is a null pointer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Task.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"

namespace Korvan::SDK::TextureEx {

// Reads the PNG file at `path` into `texture` (its size and pixels). Nothing for a missing
// texture or a blank path; a file that cannot be read is passed over in silence, and one that
// does not decode leaves the texture as it was and logs a warning naming the file.
void Load(Engine::Texture2D* texture, std::string_view path);

// Encodes `texture` as PNG and writes it to `path` (created or replaced) on an asset job's
// thread; the caller goes on at once. The pixels are taken at the call, so later edits do not
// reach the file. The task yields true once the file is written and closed, false when nothing
// was written (missing texture, blank path, or a write error, logged with the path).
Engine::Task<bool> SaveAsync(const Engine::Texture2D* texture, std::string path);

// A sprite over the whole texture: rectangle (0, 0, width, height), pivot (0.5, 0.5), 100 pixels
// per unit, with a copy of its pixels. Null for a missing texture.
std::shared_ptr<Engine::Sprite> ToSprite(const Engine::Texture2D* texture);

}  // namespace Korvan::SDK::TextureEx
