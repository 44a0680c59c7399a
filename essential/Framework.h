#pragma once
// The persistent framework object laid out before the first scene; start-up hooks attach
// service components (analytics, haptics) to it.
#include "essential/SingletonComponent.h"

namespace Korvan::Essential {

class Framework : public SingletonComponent<Framework> {
public:
    // Start-up hook (before the first scene): creates "Framework" with this component.
    static void Lay();
    void Start() override {}
    void InitFramework() {}
};

}  // namespace Korvan::Essential
