#pragma once
// Moves a transform along a two-point Bézier curve built on the fly: the curve starts at the
// mover's place, its end glides toward the target and its end handles open out toward random
// sideways offsets, so the mover swings rather than going straight. It lives on its own object
// ("RuntimeCurve", next to the mover, with the curve and its math component), which removes
// itself 0.1 s after the motion completes.
#include <functional>

#include "platform/curve/CurveMath.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::SDK {

class RuntimeCurve final : public Engine::Behaviour {
public:
    using RequiredComponents = Engine::Requires<Curves::Curve, Curves::CurveMath>;
    // The target position in world coordinates; asked every frame.
    using GetNextPos = std::function<Engine::Vector3()>;

    static constexpr int MaximumControlSpread = 4;
    static constexpr float c_DefaultDuration = 1.5f;
    static constexpr float c_DestroyDelay = 0.1f;

    Engine::Event<> Started;
    Engine::Event<> Completed;

    Engine::Ref<Engine::Transform> MovingTrans;
    GetNextPos GetNextPosCallback;

    // Ignored unless `duration` > 0.
    void SetDuration(float duration);
    float Duration() const { return m_Duration; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void InitMembers();
    void Reset();
    void EvaluateAndApply();
    void UpdateContorl();
    void OnCompleted();

    Engine::Ref<Curves::Curve> m_Curve;
    Engine::Ref<Curves::CurveMath> m_Math;
    Engine::Vector3 m_NextControl1;
    Engine::Vector3 m_NextControl2;
    float m_StartTime = 0;
    float m_Duration = c_DefaultDuration;
};

}  // namespace Korvan::SDK
