#include "platform/render/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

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


// Rows [first, last) with their filter bytes, deflated raw (no zlib header) at zlib's fastest
// level; a strip that is not the last ends byte-aligned (a sync flush) so that the strips'
// streams joined are one deflate stream. Empty on failure.
std::vector<uint8_t> DeflateRows(const std::vector<uint8_t>& rgba, size_t stride, size_t first, size_t last, bool final,
                                 uLong& adler) {
    // Each row starts with its filter type; "up" (2) suits flat game frames well.
    std::vector<uint8_t> raw((stride + 1) * (last - first));
    for (size_t y = first; y < last; ++y) {
        uint8_t* row = &raw[(y - first) * (stride + 1)];
        const uint8_t* src = &rgba[y * stride];
        row[0] = 2;
        if (y == 0) {
            std::copy(src, src + stride, row + 1);
        } else {
            const uint8_t* above = &rgba[(y - 1) * stride];
            for (size_t i = 0; i < stride; ++i) row[1 + i] = static_cast<uint8_t>(src[i] - above[i]);
        }
    }
    adler = adler32(adler32(0, nullptr, 0), raw.data(), static_cast<uInt>(raw.size()));
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int done = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = final ? done == Z_STREAM_END : done == Z_OK && z.avail_in == 0;
    packed.resize(z.total_out);
    deflateEnd(&z);
    return ok ? packed : std::vector<uint8_t>{};
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return {};
    const size_t stride = static_cast<size_t>(width) * 4, rows = static_cast<size_t>(height);
    // Horizontal strips deflated side by side on threads of their own (deflate is most of the
    // encoding: ~7 ms of a 540 x 960 frame on one core); a strip needs a quarter megabyte of
    // pixels to be worth a thread. The pixels come back the same; the file is a little larger
    // (each strip starts without the dictionary of the one above).
    constexpr size_t c_BytesPerStrip = 256 * 1024, c_MaxStrips = 4;
    const size_t strips = std::clamp<size_t>(rows * stride / c_BytesPerStrip, 1, c_MaxStrips);
    std::vector<std::vector<uint8_t>> packed(strips);
    std::vector<uLong> adlers(strips, 1);
    std::vector<size_t> rawSizes(strips);
    auto strip = [&](size_t i) {
        const size_t first = rows * i / strips, last = rows * (i + 1) / strips;
        rawSizes[i] = (stride + 1) * (last - first);
        packed[i] = DeflateRows(rgba, stride, first, last, i + 1 == strips, adlers[i]);
    };
    {
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < strips; ++i) helpers.emplace_back(strip, i);
        strip(0);
    }  // joined
    std::vector<uint8_t> data = {0x78, 0x01};  // zlib header: deflate, 32K window, fastest level
    uLong adler = adlers[0];
    for (size_t i = 0; i < strips; ++i) {
        if (packed[i].empty()) return {};
        if (i > 0) adler = adler32_combine(adler, adlers[i], static_cast<z_off_t>(rawSizes[i]));
        data.insert(data.end(), packed[i].begin(), packed[i].end());
    }
    Put32(data, static_cast<uint32_t>(adler));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    Chunk(png, "IHDR", header.data(), header.size());
    Chunk(png, "IDAT", data.data(), data.size());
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
