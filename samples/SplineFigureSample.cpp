// A regular polygon laid along a spline by SplineFigure, one bent bar per side (SplineTiling in
// curve space), its sides coloured in turn by three materials. Radius and corner count are live.
#include <string>

#include "kit/spline/SplineFigure.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

class SplineFigureSample final : public SampleBehaviour {
public:
    Engine::Ref<SDK::SplineFigure> Figure;
    Engine::Ref<Splines::Spline> Spline;
    Engine::Ref<SDK::SplineTiling> Tiling;

    void Awake() override {
        m_Radius = AddControl(Slider("Radius", 2, 0.5f, 2.8f, 0.1f, 'z', 'x'));
        m_Corners = AddControl(WholeNumber("Corners", 5, 3, 12, 'a', 's'));
    }

    std::vector<SampleReading> Readings() const override {
        const int nodes = Spline ? Spline->NodeCount() : 0;
        const int segments = Tiling ? static_cast<int>(Tiling->UsingSegmentMeshes().size()) : 0;
        const float radius = Figure ? Figure->GetRadius() : 0;
        return {{"Nodes", static_cast<float>(nodes), std::to_string(nodes)},
                {"Sides", static_cast<float>(segments), std::to_string(segments)},
                {"Radius", radius, std::to_string(radius).substr(0, 4)}};
    }

protected:
    void ControlsChanged() override {
        SDK::SplineFigure* figure = Figure.Get();
        if (!figure) return;
        figure->SetRadius(Value(m_Radius));  // shows in the next frame
        if (figure->DotCount != IntValue(m_Corners)) {
            // A corner count shows at the next rebuild, so rebuild now.
            figure->SetDotCount(IntValue(m_Corners));
            figure->CreateFigure();
        }
    }

private:
    int m_Radius = 0, m_Corners = 0;
};

}  // namespace

SampleBehaviour* BuildSplineFigureSample() {
    TopDownCamera({0, 0, -0.3f}, 3.4f);
    Marker("Ground", "Quad", {0, -0.2f, 0}, 6.2f, Palette::c_Ground).GetTransform().SetEulerAngles({90, 0, 0});

    Engine::Entity* host = Engine::Entity::Create("Figure");
    host->SetActive(false);  // the components wake with their fields set
    auto* spline = host->AddComponent<Splines::Spline>();
    auto* tiling = host->AddComponent<SDK::SplineTiling>();
    tiling->Segments = Engine::Entity::Create("Segments", &host->GetTransform());
    tiling->CurveSpace = true;  // one bar per side
    tiling->UpdateInPlayMode = true;
    tiling->CurveSettings.FillingMode = Splines::FillingMode::StretchToInterval;
    tiling->MeshRendererSettings.Mesh = Bar(1, 0.12f, 12, [](float) { return 0.09f; });
    tiling->MeshRendererSettings.Materials = {Paint(Palette::c_Orange), Paint(Palette::c_Cyan), Paint(Palette::c_Pink)};
    auto* figure = host->AddComponent<SDK::SplineFigure>();
    figure->Radius = 2;
    figure->DotCount = 5;
    figure->UpdateInPlayMode = true;
    auto* sample = host->AddComponent<SplineFigureSample>();
    sample->Figure = figure;
    sample->Spline = spline;
    sample->Tiling = tiling;
    host->SetActive(true);
    sample->Caption = &Label("", {0, 0.5f, -3.3f}, 0.28f);
    return sample;
}

}  // namespace Korvan::Samples
