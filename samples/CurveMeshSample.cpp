// A ribbon bent along a curve whose points swing to and fro: CurveMesh copies the curve into the
// spline after every change and the spline's tiling bends one bar along each curve again.
// One bar per curve (curve space) keeps its segment objects from frame to frame.
#include <array>
#include <cmath>
#include <string>

#include "kit/spline/CurveMesh.h"
#include "platform/curve/Curve.h"
#include "platform/engine/Time.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

// Rest positions, spread along x. The array's size also sets the number of handles and the point
// count SampleUpdate insists on.
constexpr std::array<Vector3, 4> c_Points{{{-4, 0, 0}, {-1.4f, 0, 0}, {1.4f, 0, 0}, {4, 0, 0}}};

class CurveMeshSample final : public SampleBehaviour {
public:
    Engine::Ref<Curves::Curve> Curve;
    Engine::Ref<Splines::Spline> Spline;
    Engine::Ref<SDK::SplineTiling> Tiling;
    std::array<Engine::Ref<Engine::Transform>, c_Points.size()> Handles;

    void Awake() override {
        m_Amplitude = AddControl(Slider("Swing", 1.2f, 0, 2, 0.1f, 'z', 'x'));
        m_Speed = AddControl(Slider("Speed", 1.5f, 0, 4, 0.25f, 'a', 's'));
    }

    std::vector<SampleReading> Readings() const override {
        // A reference whose target is not there reads as 0 instead of being followed.
        const int nodes = Spline ? Spline->NodeCount() : 0;
        const float length = Spline ? Spline->Length() : 0;
        const int curvePoints = Curve ? Curve->PointsCount() : 0;
        // The length is cut to five characters, not rounded: 8.126789 shows as "8.126" and
        // 12.345678 as "12.34".
        return {{"Curve points", static_cast<float>(curvePoints), std::to_string(curvePoints)},
                {"Spline nodes", static_cast<float>(nodes), std::to_string(nodes)},
                {"Spline length", length, std::to_string(length).substr(0, 5)}};
    }

protected:
    void SampleUpdate() override {
        Curves::Curve* curve = Curve.Get();
        // Points are written by index below, so a curve with any other number of points is left as
        // it is.
        if (!curve || curve->PointsCount() != static_cast<int>(c_Points.size())) return;
        // The phase is summed frame by frame, so moving the Speed slider changes the pace without
        // a jump in the pose, and speed 0 freezes it. At 1.5, a frame of 0.02 s adds 0.03 radians.
        m_Phase += Engine::Time::deltaTime() * Value(m_Speed);
        for (size_t i = 0; i < c_Points.size(); ++i) {
            // Each point runs 1.7 radians ahead of the one before, which bends the ribbon instead
            // of shifting it whole. At phase 0 and swing 1.2, point 0 is at 0 and point 1 at about
            // 1.19.
            const float swing = Value(m_Amplitude) * std::sin(m_Phase + 1.7f * static_cast<float>(i));
            // Starts from the rest position, not the current one, so the swings don't add up over
            // frames.
            curve->Point(static_cast<int>(i)).SetPositionLocal(c_Points[i] + Vector3{0, 0, swing});
            // The handle is placed in world space, hence the conversion from the curve's local
            // space; the 0.2 in y lifts it above the ribbon for the top-down camera.
            if (Engine::Transform* h = Handles[i].Get()) h->SetPosition(curve->ToWorld(curve->Point(static_cast<int>(i)).PositionLocal()) + Vector3{0, 0.2f, 0});
        }
    }

private:
    // What AddControl returned, passed to Value() to read the slider.
    int m_Amplitude = 0, m_Speed = 0;
    float m_Phase = 0;
};

}  // namespace

SampleBehaviour* BuildCurveMeshSample() {
    TopDownCamera({0, 0, -0.4f}, 4.2f);

    Engine::Entity* host = Engine::Entity::Create("Curve");
    // Stays inactive until every component and reference below is set, so the host is not
    // activated half wired.
    host->SetActive(false);
    auto* curve = host->AddComponent<Curves::Curve>();
    // The control handles reach 1.1 to either side along x. With neighbours 2.6 or 2.8 apart,
    // those facing each other stay 0.4 or 0.6 short of meeting at rest.
    for (const Vector3& p : c_Points)
        curve->AddPoint(curve->CreatePointFromLocalPosition(p, Curves::ControlType::BezierSymmetric, {-1.1f, 0, 0}, {1.1f, 0, 0}));
    auto* spline = host->AddComponent<Splines::Spline>();
    auto* tiling = host->AddComponent<SDK::SplineTiling>();
    tiling->Segments = Engine::Entity::Create("Segments", &host->GetTransform());
    tiling->UpdateInPlayMode = true;  // the spline's nodes are rebuilt whenever the curve changes
    tiling->CurveSpace = true;
    tiling->CurveSettings.FillingMode = Splines::FillingMode::StretchToInterval;
    // In many slices, so it bends smoothly.
    tiling->MeshRendererSettings.Mesh = Bar(1, 0.1f, 48, [](float) { return 0.13f; });
    tiling->MeshRendererSettings.Materials = {Paint(Palette::c_Lime), Paint(Palette::c_Cyan)};
    auto* mesh = host->AddComponent<SDK::CurveMesh>();
    mesh->Spline = spline;
    auto* sample = host->AddComponent<CurveMeshSample>();
    sample->Curve = curve;
    sample->Spline = spline;
    sample->Tiling = tiling;
    // Handle i belongs to point i: SampleUpdate uses one index for both.
    for (size_t i = 0; i < c_Points.size(); ++i) sample->Handles[i] = &Marker("Point", "Sphere", c_Points[i], 0.22f, Palette::c_Pink).GetTransform();
    host->SetActive(true);
    sample->Caption = &Label("", {0, 0.5f, -4.1f}, 0.3f);
    return sample;
}

}  // namespace Korvan::Samples
