#pragma once
// Writes RGBA pixels as a PNG file, quickly: zlib at its fastest level, a large frame's strips
// compressed on several threads, one IDAT chunk.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Korvan::Render {

// `rgba` holds height rows of width pixels, the top row first. Empty when the size does not match
// the pixels or compression fails.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// EncodePng written to `path`. False when the pixels do not encode or the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Korvan::Render
