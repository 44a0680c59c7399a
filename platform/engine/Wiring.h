#pragma once
// The references a component needs set before it runs ("wiring"), declared once per type and
// checked when content is built, so a template or scene with an unset field is named then —
// "template 'End': EndBehaviour.Trans is not set" — instead of failing mid-level.
//
//   void DeclareWiring(Engine::Wiring& w) const override {
//       w.Needs(Trans, "Trans");
//       w.NeedsEach(BalloonBehaviours, "BalloonBehaviours");
//   }
//
// At run time the same field is read through `Engine::Wired(Trans, "EndBehaviour.Trans")`.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Exception.h"
#include "platform/engine/Object.h"

namespace Korvan::Engine {

class Component;
class Entity;

class Wiring {
public:
    // The type of the component whose wiring is being declared (set by the checker). It is named
    // only when a problem is found: a sound scene's check costs no demangling.
    void Begin(const std::type_info& owner) {
        m_Owner.clear();
        m_OwnerType = &owner;
    }

    void Needs(const RefBase& ref, std::string_view field) {
        if (!ref.GetObject()) m_Missing.push_back(Owner() + "." + std::string(field));
    }
    // Every entry of a list must be set (an empty list is fine).
    template <class List>
    void NeedsEach(const List& refs, std::string_view field) {
        size_t i = 0;
        for (const auto& r : refs) {
            if (!r.GetObject()) m_Missing.push_back(Owner() + "." + std::string(field) + "[" + std::to_string(i) + "]");
            ++i;
        }
    }
    // A rule of its own, with the reason when it fails.
    void Expect(bool ok, std::string_view what) {
        if (!ok) m_Broken.push_back(Owner() + ": " + std::string(what));
    }

    // "Type.Field" for each unset field, in declaration order.
    const std::vector<std::string>& Missing() const { return m_Missing; }
    const std::vector<std::string>& Broken() const { return m_Broken; }

private:
    const std::string& Owner();

    std::string m_Owner;
    const std::type_info* m_OwnerType = nullptr;  // named on first use
    std::vector<std::string> m_Missing;
    std::vector<std::string> m_Broken;
};

// Every wiring problem of the components in `root`'s tree (inactive ones included), each as
// "<where>: Type.Field is not set", with the object's path when it is not the root.
std::vector<std::string> CheckWiring(const Entity& root, std::string_view where);

// The referent of a field that the wiring check covers; unset, a NullReferenceException that
// names it ("EndBehaviour.Trans is not set"), which the handler's guard reports.
template <class T>
T& Wired(const Ref<T>& ref, std::string_view field) {
    if (!ref) throw NullReferenceException(std::string(field) + " is not set");
    return *ref.Get();
}

}  // namespace Korvan::Engine
