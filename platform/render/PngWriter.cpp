#include "platform/render/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace Korvan::Render {
namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    // Each row starts with its filter type; "up" (2) suits flat game frames well.
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        uint8_t* row = &raw[y * (stride + 1)];
        const uint8_t* src = &rgba[y * stride];
        row[0] = 2;
        if (y == 0) {
            std::copy(src, src + stride, row + 1);
        } else {
            const uint8_t* above = &rgba[(y - 1) * stride];
            for (size_t i = 0; i < stride; ++i) row[1 + i] = static_cast<uint8_t>(src[i] - above[i]);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) return {};

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    Chunk(png, "IHDR", header.data(), header.size());
    Chunk(png, "IDAT", packed.data(), packedSize);
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) return false;
    return std::fclose(file.release()) == 0;  // a full disk may show only when the buffer is flushed
}

}  // namespace Korvan::Render
