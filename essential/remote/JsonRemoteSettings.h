#pragma once
// The JSON settings of RemoteConfigSource: a JSON text, a data asset or a component.
#include <memory>
#include <string>

#include "essential/remote/RemoteSetting.h"

namespace Korvan::Essential {

class StringJsonRemoteSetting : public RemoteSetting<std::string> {
public:
    using RemoteSetting::RemoteSetting;
};

class AssetJsonRemoteSetting : public RemoteSetting<DataAssetRef> {
public:
    using RemoteSetting::RemoteSetting;

    // Remote as a `T`, or null when it is not one.
    template <class T>
    std::shared_ptr<T> GetRemote() const {
        return std::dynamic_pointer_cast<T>(Remote());
    }
};

class ComponentJsonRemoteSetting : public RemoteSetting<Engine::Ref<Engine::Component>> {
public:
    using RemoteSetting::RemoteSetting;

    // Remote as a `T`, or null when it is missing or not one (valid for the current call only).
    template <class T>
    T* GetRemote() const {
        return dynamic_cast<T*>(Remote().Get());
    }
};

}  // namespace Korvan::Essential
