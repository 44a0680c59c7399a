#pragma once
// The vendor's game-center SDK wrapper: initialisation, the player's agreement, sign-in and the
// exit dialog. Its answers come on the platform side's thread through the two callbacks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Korvan::Vendor {

// The signed-in account. `sessionId` is a secret: never log, print, store or send it.
struct MiAccountInfo {
    int64_t uid = 0;
    std::string sessionId;
    std::string nikename;

    // Reads the keys "uid", "sessionId" and "nikename"; null object, null record. A uid that is
    // not a whole number reads as 0.
    static std::shared_ptr<MiAccountInfo> parse(const std::map<std::string, std::string>* parms);
};

class ILoginCallback {
public:
    virtual ~ILoginCallback() = default;
    // `code` 0 is a successful login.
    virtual void FinishLoginProcess(int code, std::shared_ptr<MiAccountInfo> account) = 0;
};

class IExitCallback {
public:
    virtual ~IExitCallback() = default;
    // 10001: the player confirmed leaving.
    virtual void OnExit(int code) = 0;
};

inline constexpr int c_ExitConfirmed = 10001;
inline constexpr int c_ExitCancelled = 10002;

class ISDKAndroid {
public:
    virtual ~ISDKAndroid() = default;
    virtual void Init() = 0;
    virtual void OnUserAgreed() = 0;
    virtual void OnStartLogin(std::shared_ptr<ILoginCallback> callback) = 0;
    virtual void OnAppExit(std::shared_ptr<IExitCallback> callback) = 0;
};

// The wrapper installed in the current world. Main thread only.
class SDKAndroid {
public:
    static void Install(std::shared_ptr<ISDKAndroid> sdk);
    // Null when none is installed.
    static std::shared_ptr<ISDKAndroid> Instance();
};

}  // namespace Korvan::Vendor
