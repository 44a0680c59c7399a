#pragma once
// The common base of ad SDKs and placements: an identifier that is stored trimmed and that blank
// writes leave alone, and the two settings the hub hands to every ad (test ads, consent).
#include <string>
#include <string_view>

namespace Korvan::Business::Ads {
class AdPrivacy;
}

namespace Korvan::Business::Ads::Internal {

class Ad {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // Per world: written once by the hub.
    static bool IsTesting();
    static void SetIsTesting(bool isTesting);
    static AdPrivacy* Privacy();
    static void SetPrivacy(AdPrivacy* privacy);

    // Empty while missing.
    virtual const std::string& Id() const { return m_Id; }
    // A blank value is ignored; any other is stored without its leading and trailing white space.
    virtual void SetId(std::string_view id);

protected:
    Ad() = default;
    std::string m_Id;
};

class AdSDK : public Ad {
protected:
    explicit AdSDK(std::string_view id) { SetId(id); }
};

// True for an empty or all-white-space identifier.
bool IsBlankId(std::string_view id);

}  // namespace Korvan::Business::Ads::Internal
