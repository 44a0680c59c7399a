/*
 * Turns compiler type names into readable ones through the C++ ABI demangler, and cuts them down
 * to the bare class name.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Korvan::Engine {
std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the buffer with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && p ? std::string(p.get()) : std::string(type.name());
}
std::string SimpleName(const std::string& full) {
    // Drop template arguments, then namespaces.
    std::string s = full.substr(0, full.find('<'));
    auto colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}
}  // namespace Korvan::Engine
