/*
 * Runs one motion: Start resets the curve to a single point and adds the moving end, then
 * LateUpdate eases that end and its handles and places the mover on the first section. The number
 * of curve points serves as the state: one means idle or finished, two means moving. When the time
 * is up, Completed is raised, and the handler registered in Start schedules the removal of the
 * object.
 */
#include "kit/curve/RuntimeCurve.h"

#include "essential/Analytics.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

using Curves::ControlType;
using Curves::CurvePoint;
using Engine::Vector3;

void RuntimeCurve::SetDuration(float duration) {
    // Zero, negative and non-number values keep the previous duration, so the division by
    // m_Duration in UpdateContorl never meets zero.
    if (duration > 0) m_Duration = duration;
}

void RuntimeCurve::Start() {
    Essential::Analytics::Guarded([&] {
        InitMembers();
        EvaluateAndApply();
    });
}

void RuntimeCurve::LateUpdate() {
    Essential::Analytics::Guarded([&] { UpdateContorl(); });
}

void RuntimeCurve::OnDestroy() { Completed.Remove(this, &RuntimeCurve::OnCompleted); }

void RuntimeCurve::InitMembers() {
    // After the caller's handler, which was added when the object was made.
    Completed.Add(this, &RuntimeCurve::OnCompleted);
    m_Curve = GetComponent<Curves::Curve>();
    m_Math = GetComponent<Curves::CurveMath>();
    Reset();
}

void RuntimeCurve::Reset() {
    if (Curves::Curve* curve = m_Curve.Get()) {
        curve->Clear();
        curve->AddPoint(curve->CreatePointFromLocalPosition(Vector3::Zero(), ControlType::BezierIndependent));
    }
    m_StartTime = 0;
}

void RuntimeCurve::EvaluateAndApply() {
    // Raised before the checks, so the started handlers run even when no target callback is set
    // and no motion follows.
    Started.Invoke();
    Curves::Curve* curve = m_Curve.Get();
    if (!curve || curve->PointsCount() == 0 || !GetNextPosCallback) return;
    const float now = Engine::Time::time();
    // Reset leaves one point, so the second test lets the motion begin however early the clock
    // stands.
    if (now - m_StartTime >= m_Duration || curve->PointsCount() <= 1) {
        const Vector3 last = curve->Point(curve->PointsCount() - 1).PositionWorld();
        // The new end starts where the last point is (a world position, so placed in world space).
        curve->AddPoint(curve->CreatePointFromWorldPosition(last, ControlType::BezierIndependent));
        const int sx = Engine::Random::Range(-MaximumControlSpread, MaximumControlSpread);
        const int sz = Engine::Random::Range(-MaximumControlSpread, MaximumControlSpread);
        const Vector3 next = GetNextPosCallback();
        const Vector3 spread(static_cast<float>(sx), 1, static_cast<float>(sz));
        // Each handle goal is a fifth of the direct offset plus four fifths of the spread. With
        // last (0, 0, 0), next (10, 0, 0) and spread (2, 1, -3), the goals are (-0.4, 0.8, -2.4)
        // and (3.6, 0.8, -2.4).
        m_NextControl1 = Vector3::LerpUnclamped(last - next, spread, 0.8f);
        m_NextControl2 = Vector3::LerpUnclamped(next - last, spread, 0.8f);
        m_StartTime = now;
        if (curve->PointsCount() > 2) curve->Delete(0);
    }
}

void RuntimeCurve::UpdateContorl() {
    Curves::Curve* curve = m_Curve.Get();
    if (!curve || curve->PointsCount() != 2) return;
    const float elapsed = Engine::Time::time() - m_StartTime;
    if (elapsed >= m_Duration) {
        // Deleting first leaves one point, so later updates return early and Completed is not
        // raised again.
        curve->Delete(0);
        Completed.Invoke();
        return;
    }
    CurvePoint& end = curve->Point(1);
    if (!GetNextPosCallback) return;
    const float t = elapsed / m_Duration;
    const float c = Engine::Mathf::Clamp01(t);
    const Vector3 target = GetNextPosCallback();
    // Eases from the end's current place, not from its start, so steps compound: a gap of 10 is 9
    // after c = 0.1 and 7.2 after a further c = 0.2.
    end.SetPositionWorld(Vector3::LerpUnclamped(end.PositionWorld(), target, c));
    end.SetControlFirstLocal(Vector3::LerpUnclamped(end.PositionLocal(), m_NextControl1, c));
    end.SetControlSecondLocal(Vector3::LerpUnclamped(end.PositionLocal(), m_NextControl2, c));

    Curves::CurveMath* math = m_Math.Get();
    Engine::Transform* moving = MovingTrans.Get();
    if (math && moving && math->SectionCount() > 0) {
        // The length is read anew because the curve changes shape each frame; t = 0.5 on a length
        // of 8 is 4 past the section's start.
        const float distance = math->SectionDistanceToStart(0) + t * math->SectionLength(0);
        moving->SetPosition(math->ToWorldPosition(math->PositionByDistance(distance)));
    }
}

void RuntimeCurve::OnCompleted() {
    Invoke("DestroyRuntimeCurve", c_DestroyDelay, [this] { Engine::Destroy(&GetEntity()); });
}

}  // namespace Korvan::SDK
