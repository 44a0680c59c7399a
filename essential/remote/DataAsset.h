#pragma once
// A data asset: an authored record (level assets, ad network records, ...) shared by reference.
// Concrete assets derive from DataAsset; a reference to one is a DataAssetRef, null when absent.
#include <memory>

namespace Korvan::Essential {

class DataAsset {
public:
    virtual ~DataAsset() = default;
};

using DataAssetRef = std::shared_ptr<DataAsset>;

}  // namespace Korvan::Essential
