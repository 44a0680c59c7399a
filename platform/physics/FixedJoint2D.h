#pragma once
// 2D joints: the connection data that kit code sets. No 2D simulation runs.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

namespace Korvan::Engine {

class Joint2D : public Behaviour {
public:
    // The other body (null: the joint holds to a fixed point in the world).
    Rigidbody2D* ConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body) { m_ConnectedBody = body; }
    bool EnableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable) { m_EnableCollision = enable; }

private:
    Ref<Rigidbody2D> m_ConnectedBody;
    bool m_EnableCollision = false;
};

// Holds two bodies at a fixed offset and angle.
class FixedJoint2D : public Joint2D {
public:
    float DampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio) { m_DampingRatio = Mathf::Clamp01(ratio); }
    float Frequency() const { return m_Frequency; }
    void SetFrequency(float hz) { m_Frequency = hz < 0 ? 0 : hz; }

private:
    float m_DampingRatio = 0.0f;
    float m_Frequency = 0.0f;
};

}  // namespace Korvan::Engine
