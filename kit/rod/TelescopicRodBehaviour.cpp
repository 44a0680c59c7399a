/*
 * Stretches a rod between two end transforms along a direction recorded once. Init stores the end
 * positions, their middle, the unit direction and the rod's scale on the stretch axis; Stretch
 * then measures the present distance of the ends, works out a clamped new length and places the
 * parts from the stored anchors. Because positions are built from recorded values, repeated calls
 * do not let the line or a fixed end drift.
 */
#include "kit/rod/TelescopicRodBehaviour.h"

#include <stdexcept>

#include "essential/Analytics.h"
#include "kit/extensions/TransformEx.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

void TelescopicRodBehaviour::Init() {
    Essential::Analytics::Guarded([&] {
        if (!StartTrans || !EndTrans)
            throw NullReferenceException("TelescopicRodBehaviour on " + Name() + ": StartTrans or EndTrans is missing.");
        m_InitStartPos = StartTrans->Position();
        m_InitEndPos = EndTrans->Position();
        const Engine::Vector3 d = m_InitEndPos - m_InitStartPos;
        m_InitCenterPos = m_InitStartPos + d * 0.5f;
        m_InitDirection = d.Normalized();
        // Without a rod object the default scale of 1 stays, so delta then counts directly as
        // length.
        if (ConnectingRodTrans) m_InitConnectingRodScale = ConnectingRodTrans->LocalScale()[static_cast<int>(StretchDirection)];
    });
    // Set also when a step failed, so a half-wired rod still answers Stretch from what it has.
    m_IsInited = true;
}

void TelescopicRodBehaviour::Stretch(float delta) {
    Essential::Analytics::Guarded([&] {
        if (!m_IsInited) return;
        if (!StartTrans || !EndTrans)
            throw NullReferenceException("TelescopicRodBehaviour on " + Name() + ": StartTrans or EndTrans is missing.");
        const float current = Engine::Vector3::Distance(StartTrans->Position(), EndTrans->Position());
        // delta is added to the present length, so calls add up. With scale 1 and the default
        // bounds, ends 1 apart and delta 0.5 give 1.5; a further 1.0 gives 2.5, clamped to 2.
        const float length = Engine::Mathf::Clamp(m_InitConnectingRodScale * delta + current, MinLength, MaxLength);
        if (Engine::Transform* rod = ConnectingRodTrans.Get()) {
            switch (StretchDirection) {
                case ConnectingRodDirection::X: TransformEx::SetScaleX(rod, length); break;
                case ConnectingRodDirection::Y: TransformEx::SetScaleY(rod, length); break;
                case ConnectingRodDirection::Z: TransformEx::SetScaleZ(rod, length); break;
            }
        }
        const Engine::Vector3 dir = m_InitDirection;
        Engine::Transform* rod = ConnectingRodTrans.Get();
        if (StartFixed && EndFixed) throw std::invalid_argument("StartFixed and EndFixed cannot both be true.");
        if (StartFixed) {
            EndTrans->SetPosition(m_InitStartPos + dir * length);
            if (rod) rod->SetPosition(m_InitStartPos + dir * (length / 2));
        } else if (EndFixed) {
            StartTrans->SetPosition(m_InitEndPos - dir * length);
            if (rod) rod->SetPosition(m_InitEndPos - dir * (length / 2));
        } else {
            // With neither end fixed the change is shared around the recorded middle: a length of
            // 1.5 puts each end 0.75 away from it.
            if (rod) rod->SetPosition(m_InitCenterPos);
            StartTrans->SetPosition(m_InitCenterPos - dir * (length / 2));
            EndTrans->SetPosition(m_InitCenterPos + dir * (length / 2));
        }
    });
}

}  // namespace Korvan::SDK
