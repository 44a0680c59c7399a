/*
 * Converts a Replay to its text form and back. WriteReplay builds the whole body in memory so that
 * it can append a checksum of it, and SaveReplay puts the result in a file. LoadReplay reads a
 * file whole and hands it to ParseReplay, which verifies that checksum before it looks at any
 * record. Writer and parser must change together: the header order, the digit counts and the place
 * of input and level lines around a frame line are fixed in both.
 */
#include "app/Replay.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/LevelAssets.h"
#include "content/Startup.h"

#ifndef KORVAN_VERSION
#define KORVAN_VERSION "0.0.0"
#endif

namespace Korvan::App {

namespace {
constexpr const char* c_Magic = "korvan-replay 1";

// Passing an earlier result as h continues that hash, so Fnv(b, Fnv(a)) equals Fnv(a + b).
// ContentHash chains its files this way.
uint64_t Fnv(const std::string& bytes, uint64_t h = 0xCBF29CE484222325ull) {
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// Pads with zeros but never cuts: a value needing more digits comes out longer, and ParseHex would
// then refuse it.
std::string Hex(uint64_t v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, v);
    return text;
}
// Hex floats are exact, so a value reads back bit for bit: 0.1f becomes 0x1.99999ap-4. A rounded
// decimal could change the frame time and with it the replayed run.
std::string HexFloat(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

const char* KindName(TapeEvent::Kind k) {
    switch (k) {
        case TapeEvent::Kind::Down: return "down";
        case TapeEvent::Kind::Move: return "move";
        case TapeEvent::Kind::Up: return "up";
        case TapeEvent::Kind::Restart: return "restart";
        case TapeEvent::Kind::Pause: return "pause";
        case TapeEvent::Kind::Resume: return "resume";
    }
    return "?";
}

// The length must be exact and strtoull must consume the whole string, so a shortened hash is not
// taken for a smaller number.
bool ParseHex(const std::string& s, size_t digits, uint64_t& out) {
    if (s.size() != digits) return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 16);
    return end == s.c_str() + s.size();
}
// strtof also reads the hex form that HexFloat writes. The finite check refuses nan, inf and
// numbers too large for a float.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}
// Both bounds are inclusive. On overflow strtoll returns the limit of long long, which falls
// outside the narrower ranges used here.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && out >= lo && out <= hi;
}
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
}  // namespace

std::string ReplayVersion() { return KORVAN_VERSION; }

// Number and size go into the hash with the bytes, so moving bytes from one level file to the next
// changes the result. An empty level 3 gives "3:0:" and an absent one "3:missing", which therefore
// hash differently.
uint64_t ContentHash(const std::filesystem::path& contentDir) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int i = 1; i <= Content::c_LevelCount; ++i) {
        std::ifstream in(Content::LevelFile(contentDir, i), std::ios::binary);
        std::ostringstream bytes;
        // For an empty file this insertion sets the fail bit on bytes, not on in, so the file
        // still counts as present below.
        if (in) bytes << in.rdbuf();
        std::string record = std::to_string(i);  // "i:size:bytes" or "i:missing", built by appending
        if (in) {
            record += ':';
            record += std::to_string(bytes.str().size());
            record += ':';
            record += bytes.str();
        } else {
            record += ":missing";
        }
        h = Fnv(record, h);
    }
    return h;
}

void WriteReplay(std::ostream& out, const Replay& r) {
    std::ostringstream body;
    body << c_Magic << '\n'
         << "version " << r.version << '\n'
         << "content " << Hex(r.content, 16) << '\n'
         << "seed " << r.seed << '\n'
         << "screen " << r.width << ' ' << r.height << '\n'
         << "start-level " << r.startLevel << '\n';
    size_t nextLevel = 0;
    // No valid frame time is negative, so the first frame writes a dt line, which ParseReplay
    // demands before any frame.
    float dt = -1;
    for (size_t f = 0; f < r.frames.size(); ++f) {
        const ReplayFrame& frame = r.frames[f];
        // Written only on change: frames of 0.5, 0.5 and 0.25 seconds give two dt lines, before
        // the first and the third.
        if (frame.dt != dt) {
            dt = frame.dt;
            body << "dt " << HexFloat(dt) << '\n';
        }
        for (const TapeEvent& e : frame.inputs) {
            body << "input " << KindName(e.kind);
            if (e.kind == TapeEvent::Kind::Down || e.kind == TapeEvent::Kind::Move || e.kind == TapeEvent::Kind::Up)
                body << ' ' << HexFloat(e.px.x) << ' ' << HexFloat(e.px.y) << ' ' << (e.device == Input::PointerKind::Touch ? "touch" : "mouse");
            body << '\n';
        }
        body << "frame " << Hex(frame.hash, 8) << '\n';
        // One cursor walks the levels along with the frames, so r.levels must be in frame order;
        // an entry out of order would hold back itself and those after it.
        for (; nextLevel < r.levels.size() && r.levels[nextLevel].frame == static_cast<long>(f); ++nextLevel)
            body << "level " << r.levels[nextLevel].level << ' ' << Hex(r.levels[nextLevel].hash, 16) << '\n';
    }
    // The checksum covers the body with its last newline but not the end line itself.
    const std::string text = body.str();
    out << text << "end " << Hex(Fnv(text), 16) << '\n';
}

bool SaveReplay(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    if (out) WriteReplay(out, replay);
    // Buffered data may fail only when it reaches the disk, so the flush comes before the result
    // is judged. A file that did not open fails here too.
    if (!out.flush()) {
        error = "cannot write the replay to " + file.string();
        return false;
    }
    return true;
}

std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), file.string(), error);
}

std::optional<Replay> ParseReplay(const std::string& text, const std::string& name, std::string& error) {
    auto fail = [&](size_t line, const std::string& what) {
        error = name + (line ? ", line " + std::to_string(line) : std::string()) + ": " + what;
        return std::nullopt;
    };
    if (text.rfind(std::string(c_Magic) + "\n", 0) != 0) return fail(1, "not a korvan replay (it must begin with \"" + std::string(c_Magic) + "\")");

    // The last line seals everything before it: a cut or altered file is refused whole.
    const size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.back() != '\n') return fail(0, "the file is cut short (no end line): it is damaged");
    // The + 1 keeps the newline before the end line, which WriteReplay hashed as part of the body.
    const std::string body = text.substr(0, endAt + 1);
    uint64_t sealed = 0;
    // The closing "\nend " takes 5 characters, the hash 16 and the newline 1, 22 in all; starting
    // 5 in and taking 22 - 6 = 16 leaves just the digits.
    if (!ParseHex(text.substr(endAt + 5, text.size() - endAt - 6), 16, sealed) || sealed != Fnv(body))
        return fail(0, "the checksum on the end line does not match the contents: the file is damaged");

    Replay r;
    std::istringstream lines(body);
    std::string line;
    size_t n = 0;
    bool haveDt = false;
    float dt = 0;
    // Inputs come before the frame they belong to, so they wait here until its frame line arrives.
    std::vector<TapeEvent> pending;
    const char* header[] = {"korvan-replay", "version", "content", "seed", "screen", "start-level"};
    while (std::getline(lines, line)) {
        ++n;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) return fail(n, "an empty line");
        const std::string& key = w[0];
        // The first six lines must be the header in this order. n counts from 1, hence header[n -
        // 1].
        if (n <= 6) {
            if (key != header[n - 1]) return fail(n, "expected \"" + std::string(header[n - 1]) + "\", found \"" + key + "\"");
            long long v = 0;
            if (n == 2 && w.size() == 2) r.version = w[1];
            else if (n == 3 && w.size() == 2 && ParseHex(w[1], 16, r.content)) {
            } else if (n == 4 && w.size() == 2 && ParseInt(w[1], 0, UINT32_MAX, v)) r.seed = static_cast<uint32_t>(v);
            else if (n == 5 && w.size() == 3 && ParseInt(w[1], 1, 16384, v)) {
                // Stored before the height is parsed, because v is used again for it.
                r.width = static_cast<int>(v);
                if (!ParseInt(w[2], 1, 16384, v)) return fail(n, "the screen height must be 1 to 16384 pixels");
                r.height = static_cast<int>(v);
            } else if (n == 6 && w.size() == 2 && ParseInt(w[1], 0, Content::c_LevelCount, v)) r.startLevel = static_cast<int>(v);
            else if (n != 1) return fail(n, "a bad \"" + key + "\" line: \"" + line + "\"");
            continue;
        }
        if (key == "dt") {
            if (w.size() != 2 || !ParseFloat(w[1], dt) || dt < 0 || dt > 10) return fail(n, "dt must be a frame time of 0 to 10 seconds");
            haveDt = true;
        } else if (key == "input") {
            TapeEvent e;
            if (w.size() == 2 && (w[1] == "restart" || w[1] == "pause" || w[1] == "resume")) {
                e.kind = w[1] == "restart" ? TapeEvent::Kind::Restart : w[1] == "pause" ? TapeEvent::Kind::Pause : TapeEvent::Kind::Resume;
            } else {
                if (w.size() != 5) return fail(n, "an input is \"input down|move|up X Y mouse|touch\" or \"input restart|pause|resume\"");
                if (w[1] == "down") e.kind = TapeEvent::Kind::Down;
                else if (w[1] == "move") e.kind = TapeEvent::Kind::Move;
                else if (w[1] == "up") e.kind = TapeEvent::Kind::Up;
                else return fail(n, "unknown input \"" + w[1] + "\"");
                if (!ParseFloat(w[2], e.px.x) || !ParseFloat(w[3], e.px.y)) return fail(n, "the pointer position must be two numbers");
                if (w[4] == "touch") e.device = Input::PointerKind::Touch;
                else if (w[4] != "mouse") return fail(n, "the pointer must be mouse or touch, not \"" + w[4] + "\"");
            }
            pending.push_back(e);
        } else if (key == "frame") {
            uint64_t h = 0;
            if (w.size() != 2 || !ParseHex(w[1], 8, h)) return fail(n, "a frame line holds an 8-digit hex hash");
            // dt carries over from frame to frame, so it must have been set once before the first.
            if (!haveDt) return fail(n, "a frame before any dt line");
            // A moved-from vector has no guaranteed contents, so pending is cleared before the
            // next frame's inputs are gathered.
            r.frames.push_back({dt, std::move(pending), static_cast<uint32_t>(h)});
            pending.clear();
        } else if (key == "level") {
            long long level = 0;
            uint64_t h = 0;
            if (w.size() != 3 || !ParseInt(w[1], 0, 1000000, level) || !ParseHex(w[2], 16, h))
                return fail(n, "a level line is \"level INDEX HASH\" with a 16-digit hex hash");
            if (r.frames.empty()) return fail(n, "a level line before any frame");
            // A level line follows the frame it ended in, so its frame is the last index: after
            // three frame lines, frame 2.
            r.levels.push_back({static_cast<int>(level), static_cast<long>(r.frames.size()) - 1, h});
        } else {
            return fail(n, "unknown record \"" + key + "\"");
        }
    }
    // A matching checksum proves only that the text is unaltered, so a short header or leftover
    // inputs are still refused.
    if (n < 6) return fail(n, "the header is incomplete");
    if (!pending.empty()) return fail(n, "inputs after the last frame");
    return r;
}

}  // namespace Korvan::App
