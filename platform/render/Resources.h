#pragma once
// The game's built-in resources: assets that content registers under a path ("Sprites/Digits")
// and code loads by that path without holding up the frame loop. A load runs as an asset job; a
// registered loader therefore builds plain data only (no entities, no world state).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/World.h"
#include "platform/render/AssetJobs.h"

namespace Korvan::Engine {

// A loaded asset with its exact type; empty when nothing was found.
struct ResourceAsset {
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);

    // The asset when it is exactly a T, else null.
    template <class T>
    std::shared_ptr<T> As() const {
        return object && type == typeid(T) ? std::static_pointer_cast<T>(object) : nullptr;
    }
};

using ResourceRequest = Render::AssetJob<ResourceAsset>;

class Resources {
public:
    // The resources of the current world.
    static Resources& Get() { return World::Current().Context<Resources>(); }

    // Registers (or replaces) the asset at `path`.
    template <class T>
    void Add(std::string path, std::shared_ptr<T> asset) {
        AddLoader<T>(std::move(path), [asset] { return asset; });
    }
    // Registers (or replaces) a loader for `path`, called on an asset job's thread at each load.
    template <class T>
    void AddLoader(std::string path, std::function<std::shared_ptr<T>()> load) {
        m_Loaders[std::move(path)] = [load = std::move(load)] { return ResourceAsset{load(), typeid(T)}; };
    }
    bool Contains(std::string_view path) const { return m_Loaders.find(path) != m_Loaders.end(); }

    // Starts loading the asset at `path`; an unknown path finishes with an empty asset, a loader
    // that throws with its error.
    ResourceRequest LoadAsync(std::string_view path);

private:
    friend struct ContextAccess;
    Resources() = default;
    std::map<std::string, std::function<ResourceAsset()>, std::less<>> m_Loaders;
};

}  // namespace Korvan::Engine
