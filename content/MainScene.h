#pragma once
// The entry scene "Main": the framework objects that live for the whole run, the asset registry
// with every template, and the level files read and checked.
#include <filesystem>

namespace Korvan::Content {
void BuildMainScene(const std::filesystem::path& contentDir);
}
