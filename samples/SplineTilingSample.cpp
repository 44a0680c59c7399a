// One tile bent along three like splines in each filling mode: once from the start, as many
// whole copies as fit, and one copy stretched over the whole spline. A faint line shows each
// spline, so what the modes leave uncovered is seen. Tile length and the splines' wave are live.
#include <array>
#include <cmath>
#include <string>

#include "kit/spline/SplineTiling.h"
#include "platform/render/LineRenderer.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

// The nodes stand at x = -3.2, -1.5, 0.2, 1.9 and 3.6.
constexpr int c_Nodes = 5;
constexpr float c_SplineStart = -3.2f, c_NodeSpacing = 1.7f;
// One row per mode. The names and colours in BuildSplineTilingSample() follow this order, and
// Readings() counts copies in row 1, so Repeat has to stay second.
constexpr std::array<Splines::FillingMode, 3> c_Modes{Splines::FillingMode::Once, Splines::FillingMode::Repeat,
                                                      Splines::FillingMode::StretchToInterval};

// What ApplyShape() needs of one spline: its nodes, the tiling that bends the mesh, and the faint
// line.
struct Row {
    Engine::Ref<Splines::Spline> Spline;
    Engine::Ref<SDK::SplineTiling> Tiling;
    Engine::Ref<Engine::LineRenderer> Path;
};

// Serves both a new spline and one already laid out: existing nodes are overwritten and missing
// ones appended, so repeated calls don't make the spline longer. Even nodes sit at -wave and odd
// ones at +wave along z.
void PlaceNodes(Splines::Spline& spline, float wave) {
    for (int i = 0; i < c_Nodes; ++i) {
        const Vector3 p{c_SplineStart + c_NodeSpacing * static_cast<float>(i), 0, (i % 2 == 0 ? -wave : wave)};
        // The second point is given as a position 0.6 further along x, not as an offset from the
        // node. It shifts with the node, so it keeps pointing along x.
        const Splines::SplineNode node{p, p + Vector3{0.6f, 0, 0}};
        if (i < spline.NodeCount()) spline.SetNode(i, node);
        else spline.AddNode(node);
    }
}

class SplineTilingSample final : public SampleBehaviour {
public:
    std::array<Row, c_Modes.size()> Rows;

    void Awake() override {
        m_TileLength = AddControl(Slider("Tile length", 1.3f, 0.4f, 3, 0.1f, 'z', 'x'));
        m_Wave = AddControl(Slider("Wave", 0.3f, 0, 0.6f, 0.05f, 'a', 's'));
    }

    std::vector<SampleReading> Readings() const override {
        // The first row stands for all three, since they get the same nodes.
        const float length = Rows[0].Spline ? Rows[0].Spline->Length() : 0;
        int copies = 0;
        if (const SDK::SplineTiling* repeat = Rows[1].Tiling.Get(); repeat && !repeat->UsingSegmentMeshes().empty())
            if (const Splines::MeshBender* bender = repeat->UsingSegmentMeshes().front().Bender.Get()) {
                // Copies are worked out from vertex counts: a source of 392 vertices and a bent
                // result of 1176 give 3. An empty source leaves the count at 0 and avoids dividing
                // by zero.
                const size_t perCopy = bender->Source().Data().vertices.size();
                if (perCopy > 0) copies = static_cast<int>(bender->Result().vertices.size() / perCopy);
            }
        // std::to_string writes six decimals, so the first four characters of 7.234567 show 7.23.
        return {{"Spline length", length, std::to_string(length).substr(0, 4)},
                {"Tile length", Value(m_TileLength), std::to_string(Value(m_TileLength)).substr(0, 4)},
                {"Repeated copies", static_cast<float>(copies), std::to_string(copies)}};
    }

    // Runs for the first layout and after every control change. The nodes are moved first, because
    // both the rebuilt mesh and the line are taken from the spline.
    void ApplyShape() {
        for (Row& row : Rows) {
            if (!row.Spline || !row.Tiling) continue;
            PlaceNodes(*row.Spline, Value(m_Wave));
            // The bar is 1 long, so its x scale is the tile length itself: 1.3 makes a tile 1.3
            // units long.
            row.Tiling->MeshRendererSettings.Scale = {Value(m_TileLength), 1, 1};
            row.Tiling->CreateMeshs();
            if (Engine::LineRenderer* path = row.Path.Get()) {
                std::vector<Vector3> points;
                const float length = row.Spline->Length();
                // The sampled locations are moved by the row's position alone, which is enough
                // because the builder neither turns nor scales the rows. The line is also lowered
                // by 0.3, so the bar covers it when seen from above.
                const Vector3 origin = row.Spline->GetTransform().Position();
                // Counting to 64 inclusive gives 65 points, the last exactly at the spline's full
                // length.
                for (int k = 0; k <= 64; ++k)
                    points.push_back(origin + row.Spline->SampleAtDistance(length * static_cast<float>(k) / 64).Location + Vector3{0, -0.3f, 0});
                path->SetPositions(std::move(points));
            }
        }
    }

protected:
    void ControlsChanged() override { ApplyShape(); }

private:
    int m_TileLength = 0, m_Wave = 0;
};

}  // namespace

SampleBehaviour* BuildSplineTilingSample() {
    TopDownCamera({-0.5f, 0, -0.5f}, 4.3f);
    Engine::Entity* driver = Engine::Entity::Create("Tiling sample");
    auto* sample = driver->AddComponent<SplineTilingSample>();
    const char* names[] = {"Once", "Repeat", "Stretch"};
    const Engine::Color colours[] = {Palette::c_Orange, Palette::c_Cyan, Palette::c_Pink};
    for (size_t r = 0; r < c_Modes.size(); ++r) {
        // The rows lie at z = 2, 0 and -2, from the top of the screen down.
        const float z = 2.0f - 2.0f * static_cast<float>(r);
        Engine::Entity* host = Engine::Entity::Create(std::string("Spline ") + names[r]);
        host->GetTransform().SetPosition({0, 0, z});
        // Kept inactive while the components are added and filled in, so that they wake with their
        // fields set.
        host->SetActive(false);
        auto* spline = host->AddComponent<Splines::Spline>();
        // The same as the wave control's starting value; ApplyShape() places the nodes again from
        // the control.
        PlaceNodes(*spline, 0.3f);
        auto* tiling = host->AddComponent<SDK::SplineTiling>();
        tiling->Segments = Engine::Entity::Create("Segments", &host->GetTransform());
        tiling->CurveSettings.FillingMode = c_Modes[r];
        // The half width swells from 0.03 at the ends to 0.23 in the middle, so each copy in a row
        // can be told from the next.
        tiling->MeshRendererSettings.Mesh = Bar(1, 0.1f, 24, [](float u) { return 0.03f + 0.2f * std::sin(3.14159265f * u); });
        tiling->MeshRendererSettings.Materials = {Paint(colours[r])};
        auto* path = Engine::Entity::Create("Path", &host->GetTransform())->AddComponent<Engine::LineRenderer>();
        path->SetWidth(0.05f);
        path->SetColor(Palette::c_Faint);
        host->SetActive(true);
        sample->Rows[r] = {spline, tiling, path};
        Label(names[r], {-4.6f, 0.5f, z}, 0.36f, colours[r]);
    }
    // Needs all rows filled in. It gives the tiles the control's length at once, as no control
    // counts as changed yet.
    sample->ApplyShape();
    sample->Caption = &Label("", {-0.5f, 0.5f, -4.2f}, 0.3f);
    return sample;
}

}  // namespace Korvan::Samples
