#pragma once
// Readable names of C++ types: "Korvan::Essential::BehaviourTimer" and "BehaviourTimer".
#include <string>
#include <typeinfo>

namespace Korvan::Engine {

std::string DemangledName(const std::type_info& type);
std::string SimpleName(const std::string& fullName);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}
template <class T>
std::string SimpleTypeName() {
    return SimpleName(DemangledName(typeid(T)));
}

}  // namespace Korvan::Engine
