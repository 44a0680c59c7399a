#pragma once
// The platform-side consent dialog: the class `Privacy` and its callback interface. The dialog
// answers once per ShowDialog, on the platform side's thread.
#include <memory>

namespace Korvan::Vendor {

class IPrivacyCallback {
public:
    virtual ~IPrivacyCallback() = default;
    virtual void OnUserConsent() = 0;
    virtual void OnUserNotConsent() = 0;
};

class IPrivacy {
public:
    virtual ~IPrivacy() = default;
    virtual void ShowDialog(std::shared_ptr<IPrivacyCallback> callback) = 0;
    virtual bool IsUserConsent() = 0;
};

// The dialog installed in the current world. Main thread only.
class PrivacyClass {
public:
    static void Install(std::shared_ptr<IPrivacy> privacy);
    // Null when none is installed.
    static std::shared_ptr<IPrivacy> Find();
};

}  // namespace Korvan::Vendor
