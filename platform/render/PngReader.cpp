#include "platform/render/PngReader.h"

#include <png.h>

#include <cstring>
#include <string>

namespace Korvan::Render {
namespace {
// Larger images are refused before their pixels are allocated: a damaged header must not ask
// for gigabytes.
constexpr png_uint_32 c_MaxSide = 8192;

[[noreturn]] void Fail(std::string_view source, std::string_view reason) {
    throw ImageDecodeException("Image \"" + std::string(source) + "\" does not decode as PNG: " + std::string(reason));
}
}  // namespace

DecodedImage DecodePng(const std::vector<uint8_t>& bytes, std::string_view source) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) Fail(source, "no PNG signature");
    // The simplified API keeps libpng's setjmp inside libpng; the image struct is freed on every
    // path below (png_image_free is safe after a failure, which frees it already).
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string reason = image.message;
        png_image_free(&image);
        Fail(source, reason);
    }
    if (image.width == 0 || image.height == 0 || image.width > c_MaxSide || image.height > c_MaxSide) {
        png_image_free(&image);
        Fail(source, "size " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is outside 1 ... " +
                         std::to_string(c_MaxSide));
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        Fail(source, reason);
    }
    png_image_free(&image);
    return out;
}

}  // namespace Korvan::Render
