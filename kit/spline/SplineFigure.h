#pragma once
// Fills the spline of its entity with a closed regular polygon, its corners on a circle of
// `Radius` about the entity's origin in the plane normal to `Axis`, so the entity's SplineTiling
// draws its outline. With UpdateInPlayMode it rebuilds in the frame after its radius changed by
// more than c_ErrorLimits.
#include <optional>
#include <vector>

#include "kit/spline/SplineTiling.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/spline/Spline.h"

namespace Korvan::SDK {

class SplineFigure final : public Engine::Behaviour {
public:
    using RequiredComponents = Engine::Requires<Splines::Spline, SplineTiling>;
    static constexpr float c_ErrorLimits = 1e-5f;

    Engine::Ref<Splines::Spline> Spline;  // taken from the entity when unset
    Engine::Ref<SplineTiling> Tiling;     // taken from the entity when unset
    Engine::Vector3 Axis = Engine::Vector3::Up();
    float Radius = 0.5f;
    int DotCount = 3;
    bool UpdateInPlayMode = false;

    float GetRadius() const { return Radius; }
    // Switches updating on for this figure and its tiling when the tiling does not update yet,
    // so the new radius shows in the next frame.
    void SetRadius(float radius);
    // Shows at the next rebuild.
    void SetDotCount(int dotCount);
    bool ValidateUpdateInPlayModeField() const;

    // The corners and the first corner again; none for a radius not above 0 or fewer than three
    // corners.
    std::optional<std::vector<Engine::Vector3>> CreateFigurePoints() const;
    void CreateFigure();
    bool IsRadiusChanged();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Init();
    bool CanUpdate();

    float m_LastRadius = 0;
};

}  // namespace Korvan::SDK
