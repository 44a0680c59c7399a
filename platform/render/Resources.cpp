/*
 * Copies the loader registered for a path, or one that yields an empty asset, and runs it as an
 * asset job.
 */
#include "platform/render/Resources.h"

namespace Korvan::Engine {

ResourceRequest Resources::LoadAsync(std::string_view path) {
    // A copy, so the job does not depend on the map entry, which a later Add may replace.
    std::function<ResourceAsset()> load;
    if (auto it = m_Loaders.find(path); it != m_Loaders.end()) load = it->second;
    if (!load) load = [] { return ResourceAsset{}; };
    return Render::AssetJobs::Get().Run<ResourceAsset>(std::move(load));
}

}  // namespace Korvan::Engine
