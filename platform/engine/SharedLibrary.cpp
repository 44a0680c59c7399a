/*
 * Loads a shared object and looks up functions in it, keeping the text of the first failure.
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

namespace Korvan::Engine {

SharedLibrary::SharedLibrary(const std::string& what, const std::string& file) : m_File(file) {
    // RTLD_NOW binds undefined symbols here, so a library with unresolved ones fails at load, not
    // in a later call.
    m_Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_Handle) {
        const char* why = dlerror();
        m_Error = what + " did not load: " + (why ? why : file);
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!m_Handle) return nullptr;
    void* function = dlsym(m_Handle, name);
    if (!function && m_Error.empty()) m_Error = m_File + " has no function " + name;
    return function;
}

}  // namespace Korvan::Engine
