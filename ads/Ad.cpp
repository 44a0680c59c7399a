/*
 * Keeps the identifier of an ad and the two settings that ads share. The settings live in one
 * record in the current world's context, so they are the same for the ads of one world.
 */
#include "ads/Ad.h"

#include "platform/engine/World.h"

namespace Korvan::Business::Ads::Internal {
namespace {
constexpr std::string_view c_Blanks = " \t\n\v\f\r";

struct AdSettings {
    bool IsTesting = false;
    AdPrivacy* Privacy = nullptr;
};
AdSettings& Settings() { return Engine::World::Current().Context<AdSettings>(); }
}  // namespace

bool IsBlankId(std::string_view id) { return id.find_first_not_of(c_Blanks) == std::string_view::npos; }

bool Ad::IsTesting() { return Settings().IsTesting; }
void Ad::SetIsTesting(bool isTesting) { Settings().IsTesting = isTesting; }
AdPrivacy* Ad::Privacy() { return Settings().Privacy; }
void Ad::SetPrivacy(AdPrivacy* privacy) { Settings().Privacy = privacy; }

void Ad::SetId(std::string_view id) {
    if (IsBlankId(id)) return;
    // The blank check above guarantees that both searches find a character: " ab " gives first 1
    // and last 2, so 2 characters are stored.
    const size_t first = id.find_first_not_of(c_Blanks);
    const size_t last = id.find_last_not_of(c_Blanks);
    m_Id.assign(id.substr(first, last - first + 1));
}

}  // namespace Korvan::Business::Ads::Internal
