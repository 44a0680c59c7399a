/*
 * Splits rich text into plain and sprite runs and finds the sprite a run shows. ParseRichText cuts
 * the text at '<' and '>' and gives sprite tags to SpriteRun, which reads their values with Value.
 * Find later looks a run up in the registered atlases, so parsing needs no world state. Each
 * change of the atlases moves m_Version, by which cached lines are told apart.
 */
#include "platform/render/RichTextSprites.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Korvan::Render {
namespace {
// A value after '=': quoted, or up to the next space. Moves `at` past it.
std::string_view Value(std::string_view tag, size_t& at) {
    if (at < tag.size() && tag[at] == '"') {
        const size_t end = tag.find('"', at + 1);
        const size_t stop = end == std::string_view::npos ? tag.size() : end;
        // In the tag sprite="Digits" index=3, `at` comes in as 7, the closing quote is at 14, the
        // value is Digits and `at` leaves as 15. Without a closing quote the value runs to the
        // tag's end.
        const std::string_view v = tag.substr(at + 1, stop - at - 1);
        at = stop == tag.size() ? stop : stop + 1;
        return v;
    }
    const size_t end = std::min(tag.find(' ', at), tag.size());
    const std::string_view v = tag.substr(at, end - at);
    at = end;
    return v;
}

// `tag` is the text between '<' and '>' and starts with "sprite".
std::optional<RichTextRun> SpriteRun(std::string_view tag) {
    RichTextRun run;
    run.isSprite = true;
    // The length of "sprite"; the atlas name, if there is one, follows directly after '='.
    size_t at = 6;
    if (at < tag.size() && tag[at] == '=') {
        ++at;
        run.asset = Value(tag, at);
    } else if (at < tag.size() && tag[at] != ' ') {
        return std::nullopt;  // another tag that starts with these letters
    }
    bool named = false, indexed = false;
    while (at < tag.size()) {
        if (tag[at] == ' ') {
            ++at;
            continue;
        }
        const size_t eq = tag.find('=', at);
        // Trailing words without '=' end the scan; what was read before them still counts.
        if (eq == std::string_view::npos) break;
        const std::string_view key = tag.substr(at, eq - at);
        at = eq + 1;
        const std::string_view value = Value(tag, at);
        if (key == "index") {
            int index = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            // The whole value must be a number: "3a", "-1" and an overflowing one do not count.
            // With several index values the last decides.
            indexed = ec == std::errc{} && end == value.data() + value.size() && index >= 0;
            if (indexed) run.index = index;
        } else if (key == "name") {
            run.spriteName = value;
            named = !value.empty();
        }
    }
    // A name wins over an index, and -1 then also keeps the digit below from being set.
    if (named) run.index = -1;
    else if (!indexed) return std::nullopt;
    if (run.index >= 0 && run.index <= 9) run.text = std::string(1, static_cast<char>('0' + run.index));
    return run;
}
}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view s) {
    std::vector<RichTextRun> runs;
    auto plain = [&](std::string_view text) {
        if (text.empty()) return;
        // Text on both sides of a dropped tag joins into one run: "a<b>c" gives the single run
        // "ac".
        if (runs.empty() || runs.back().isSprite) runs.push_back({});
        runs.back().text += text;
    };
    size_t i = 0;
    while (i < s.size()) {
        const size_t open = s.find('<', i);
        if (open == std::string_view::npos) {
            plain(s.substr(i));
            break;
        }
        plain(s.substr(i, open - i));
        const size_t close = s.find('>', open);
        if (close == std::string_view::npos) {  // a lone '<' is text
            plain(s.substr(open));
            break;
        }
        const std::string_view tag = s.substr(open + 1, close - open - 1);
        if (tag.starts_with("sprite"))
            if (auto run = SpriteRun(tag)) runs.push_back(std::move(*run));
        i = close + 1;
    }
    return runs;
}

}  // namespace Korvan::Render

namespace Korvan::Engine {

void RichTextSprites::Add(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    // The name is taken first because the next line moves the atlas away.
    const std::string name = atlas->name();
    m_Atlases[name] = std::move(atlas);
    ++m_Version;
}

void RichTextSprites::SetDefault(std::shared_ptr<SpriteAtlas> atlas) {
    m_Default = std::move(atlas);
    ++m_Version;
}

std::shared_ptr<Sprite> RichTextSprites::Find(const Render::RichTextRun& run) const {
    if (!run.isSprite) return nullptr;
    const SpriteAtlas* atlas = m_Default.get();
    // A named atlas that is not registered gives no sprite; the default one does not step in.
    if (!run.asset.empty()) {
        auto it = m_Atlases.find(run.asset);
        atlas = it == m_Atlases.end() ? nullptr : it->second.get();
    }
    if (!atlas) return nullptr;
    if (!run.spriteName.empty()) return atlas->GetSprite(run.spriteName);
    if (run.index < 0 || run.index >= atlas->spriteCount()) return nullptr;
    return atlas->GetSprites()[static_cast<size_t>(run.index)];
}

}  // namespace Korvan::Engine
