#pragma once
// A rod between two ends that stretches or shrinks along the line on which the ends stood at
// start. Either end may be held fixed; the rod object (optional, one unit long at scale 1) is
// scaled along one of its local axes to the new length and kept at the middle of the ends.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Korvan::SDK {

class TelescopicRodBehaviour : public Engine::Behaviour {
public:
    // The rod object's local axis that is scaled.
    enum class ConnectingRodDirection : int32_t { X = 0, Y = 1, Z = 2 };

    bool StartFixed = false;
    Engine::Ref<Engine::Transform> StartTrans;
    bool EndFixed = false;
    Engine::Ref<Engine::Transform> EndTrans;
    Engine::Ref<Engine::Transform> ConnectingRodTrans;  // optional
    ConnectingRodDirection StretchDirection = ConnectingRodDirection::X;
    float MinLength = 0.5f;  // bounds of the distance between the ends
    float MaxLength = 2.0f;

    void Start() override { Init(); }

    // Changes the length by `delta` x the rod's scale at start, clamped to [MinLength, MaxLength],
    // and places the ends and the rod on the line recorded at start. Nothing before start. Both
    // ends fixed is reported as a failure after the rod has taken its new scale.
    void Stretch(float delta);

    bool IsInited() const { return m_IsInited; }

private:
    void Init();

    bool m_IsInited = false;
    Engine::Vector3 m_InitStartPos;
    Engine::Vector3 m_InitEndPos;
    Engine::Vector3 m_InitDirection;
    Engine::Vector3 m_InitCenterPos;
    float m_InitConnectingRodScale = 1.0f;
};

}  // namespace Korvan::SDK
