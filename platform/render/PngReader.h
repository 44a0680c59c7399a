#pragma once
// Reads PNG images into RGBA pixels with libpng: every colour type and bit depth comes out as
// 8-bit RGBA, rows from the top (as PngWriter takes them).
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/engine/Exception.h"

namespace Korvan::Render {

// Bytes that are not a PNG image libpng can decode. The message names the source and the reason.
class ImageDecodeException : public Exception {
public:
    using Exception::Exception;
};

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// `source` names where the bytes came from in the error message (a file name, "memory").
// Throws ImageDecodeException.
DecodedImage DecodePng(const std::vector<uint8_t>& bytes, std::string_view source);

}  // namespace Korvan::Render
