// An aiming line: RigidbodyTrajectory predicts the path of a ball at rest with its launch
// velocity; then the ball is launched and the physics stand-in flies it for as many fixed steps
// as the line has points. Both paths are drawn side by side with the largest gap between a
// predicted point and the ball's position after the same number of steps; then it starts again.
//
// The gap comes from the two integrations: both update v += g dt, the prediction then moves by
// v dt + g dt^2 / 2 and the physics by v dt, so after n steps the prediction lies n g dt^2 / 2
// lower (0.118 m for 60 steps of 0.02 s under 9.81 m/s^2).
#include <cmath>
#include <cstdio>
#include <string>

#include "kit/physics/RigidbodyTrajectory.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

constexpr Vector3 c_LaunchAt{-2.8f, -1.2f, 0};
constexpr float c_FixedStep = 0.02f, c_Gravity = 9.81f;
constexpr int c_Steps = 60;
constexpr float c_AimSeconds = 0.75f, c_HoldSeconds = 2.0f;

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f m", static_cast<double>(v));
    return text;
}

class AimingLineSample final : public SampleBehaviour {
public:
    Engine::Ref<Engine::Rigidbody> Body;
    Engine::Ref<Engine::LineRenderer> Predicted, Flown, Gap;

    void Awake() override {
        m_Angle = AddControl(WholeNumber("Angle", 55, 10, 80, 'a', 's'));
        m_Speed = AddControl(Slider("Speed", 6.5f, 3, 8, 0.5f, 'z', 'x'));
    }

    std::vector<SampleReading> Readings() const override {
        return {{"Largest gap", m_LargestGap, Metres(m_LargestGap)},
                {"Steps flown", static_cast<float>(Flights()), std::to_string(Flights()) + "/" + std::to_string(c_Steps)},
                {"Bound", Bound(), Metres(Bound())}};
    }

    // n g dt^2 / 2 after all the steps, with room for float rounding.
    static float Bound() { return static_cast<float>(c_Steps) * 0.5f * c_Gravity * c_FixedStep * c_FixedStep + 1e-3f; }

    void Aim() {
        Engine::Rigidbody* body = Body.Get();
        if (!body) return;
        body->SetEnabled(false);  // held: physics leaves it alone until the launch
        body->GetTransform().SetPosition(c_LaunchAt);
        const float a = Value(m_Angle) * Engine::Mathf::Deg2Rad;
        body->SetVelocity(Vector3{std::cos(a), std::sin(a), 0} * Value(m_Speed));
        body->SetAngularVelocity({});
        m_Line = SDK::RigidbodyTrajectory::GetTrajectory(body, c_Steps, 1).value_or(std::vector<Vector3>{});
        if (Engine::LineRenderer* line = Predicted.Get()) {
            std::vector<Vector3> points{c_LaunchAt};
            points.insert(points.end(), m_Line.begin(), m_Line.end());
            line->SetPositions(std::move(points));
        }
        m_Real.clear();
        m_LargestGap = 0;
        if (Flown) Flown->SetPositions({});
        if (Gap) Gap->SetPositions({});
        m_Phase = Phase::Aiming;
        m_PhaseTime = 0;
    }

protected:
    void ControlsChanged() override { Aim(); }

    void SampleUpdate() override {
        m_PhaseTime += Engine::Time::deltaTime();
        Engine::Rigidbody* body = Body.Get();
        if (!body) return;
        if (m_Phase == Phase::Aiming && m_PhaseTime >= c_AimSeconds && !m_Line.empty()) {
            body->SetEnabled(true);
            m_Phase = Phase::Flying;
            m_PhaseTime = 0;
        } else if (m_Phase == Phase::Landed && m_PhaseTime >= c_HoldSeconds) {
            Aim();
        }
        if (Engine::LineRenderer* flown = Flown.Get()) flown->SetPositions(m_Real);
    }

public:
    // Before each physics step: the ball's place after the steps so far.
    void FixedUpdate() override {
        Engine::Rigidbody* body = Body.Get();
        if (m_Phase != Phase::Flying || !body) return;
        m_Real.push_back(body->GetTransform().Position());
        const size_t steps = m_Real.size() - 1;  // the first entry is the launch point
        if (steps >= 1 && steps <= m_Line.size()) {
            const Vector3 predicted = m_Line[steps - 1], real = m_Real.back();
            const float gap = Vector3::Distance(predicted, real);
            if (gap >= m_LargestGap) {
                m_LargestGap = gap;
                if (Gap) Gap->SetPositions({predicted, real});
            }
        }
        if (steps >= m_Line.size()) {
            body->SetEnabled(false);
            m_Phase = Phase::Landed;
            m_PhaseTime = 0;
        }
    }

private:
    enum class Phase { Aiming, Flying, Landed };
    int Flights() const { return m_Real.empty() ? 0 : static_cast<int>(m_Real.size()) - 1; }

    int m_Angle = 0, m_Speed = 0;
    Phase m_Phase = Phase::Aiming;
    float m_PhaseTime = 0;
    std::vector<Vector3> m_Line, m_Real;
    float m_LargestGap = 0;
};

Engine::LineRenderer& Line(const char* name, Engine::Color color, float width) {
    auto* line = Engine::Entity::Create(name)->AddComponent<Engine::LineRenderer>();
    line->SetColor(color);
    line->SetWidth(width);
    return *line;
}

}  // namespace

SampleBehaviour* BuildAimingLineSample() {
    Engine::Time::SetFixedDeltaTime(c_FixedStep);
    Engine::Physics::SetGravity({0, -c_Gravity, 0});
    FrontCamera({0, -0.1f, 0}, 2.8f);
    Marker("Ground", "Cube", {0, c_LaunchAt.y - 0.9f, 0.5f}, 1, Palette::c_Ground).GetTransform().SetLocalScale({12, 0.2f, 0.2f});
    Engine::Entity& ball = Marker("Ball", "Sphere", c_LaunchAt, 0.3f, Palette::c_Orange);
    ball.AddComponent<Engine::SphereCollider>();
    auto* body = ball.AddComponent<Engine::Rigidbody>();
    auto* sample = Engine::Entity::Create("Aiming sample")->AddComponent<AimingLineSample>();
    sample->Body = body;
    sample->Predicted = &Line("Predicted", Palette::c_Yellow, 0.05f);
    sample->Flown = &Line("Flown", Palette::c_Cyan, 0.05f);
    sample->Gap = &Line("Largest gap", Palette::c_Pink, 0.05f);
    sample->Aim();
    sample->Caption = &Label("", {0, -2.55f, 0}, 0.2f);
    Label("yellow: predicted   cyan: flown   pink: largest gap", {0, 2.3f, 0}, 0.18f, Palette::c_Faint);
    return sample;
}

}  // namespace Korvan::Samples
