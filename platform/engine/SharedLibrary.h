#pragma once
// A shared object loaded at run time, and the functions taken from it: for a library that only
// some commands use, so that the others skip its dynamic linking at start-up. It stays mapped
// until the process ends (such libraries' drivers and audio threads may outlive their last use).
#include <string>

namespace Korvan::Engine {

class SharedLibrary {
public:
    // `what` names the library in messages ("SDL2_mixer"); `file` is the shared object's name.
    SharedLibrary(const std::string& what, const std::string& file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `function` to the library's `name` (null when missing; the first one missing is the error).
    template <class F>
    void Resolve(F& function, const char* name) {
        function = reinterpret_cast<F>(Symbol(name));
    }
    // Loaded, with every function asked for so far.
    bool Loaded() const { return m_Handle && m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

private:
    void* Symbol(const char* name);

    std::string m_File;
    void* m_Handle = nullptr;
    std::string m_Error;
};

}  // namespace Korvan::Engine
