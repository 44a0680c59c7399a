#pragma once
// Splits the curve on the same entity into a polyline of world positions, again every time the
// curve changes. Derived components extend OnUpdateRequested to rebuild what they draw from the
// curve (running the base step first keeps the polyline current).
#include <vector>

#include "platform/curve/Curve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Curves {

class CurvePolylineSplitter : public Engine::Behaviour {
public:
    static constexpr int c_DefaultPartsPerSection = 10;

    // The curve on the same entity (null when there is none).
    Curve* GetCurve() const;

    // Straight pieces per section between two points (straight sections always take one).
    // Throws ArgumentException below 1.
    int PartsPerSection() const { return m_PartsPerSection; }
    void SetPartsPerSection(int parts);

    // World positions from the curve's start to its end (back to the first point when closed).
    const std::vector<Engine::Vector3>& Positions() const { return m_Positions; }

    void Awake() override;
    void OnDestroy() override;

    // Runs when the splitter wakes and after every change of the curve.
    virtual void OnUpdateRequested();

private:
    void OnCurveChanged() { OnUpdateRequested(); }

    Engine::Ref<Curve> m_Subscribed;
    int m_PartsPerSection = c_DefaultPartsPerSection;
    std::vector<Engine::Vector3> m_Positions;
};

}  // namespace Korvan::Curves
