#pragma once
// The screen's safe area as a world rectangle seen by the main camera. Measured when it wakes and
// on each Init(); its object is moved to the centre of the safe area (keeping its own z).
#include "essential/SingletonComponent.h"
#include "essential/screen/OrthographicRange.h"

namespace Korvan::Essential {

class OrthographicWorldSafeArea : public SingletonComponent<OrthographicWorldSafeArea> {
public:
    void Awake() override;
    void Init();
    // Without a main camera nothing changes.
    void InitOrthographicRange();

    const Essential::OrthographicRange& OrthographicRange() const { return m_OrthographicRange; }

private:
    Essential::OrthographicRange m_OrthographicRange;
};

}  // namespace Korvan::Essential
