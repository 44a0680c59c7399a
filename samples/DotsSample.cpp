// The four dot layouts side by side, each cloning a small sphere onto its dots a few per frame:
// an arc, a circle, a polygon with cut sides and a segment at a fixed spacing. Changing a control
// clears the clones and lays all four again.
#include <algorithm>
#include <array>
#include <string>

#include "kit/dots/DotsArc.h"
#include "kit/dots/DotsCircle.h"
#include "kit/dots/DotsPolygon.h"
#include "kit/dots/DotsSegment.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/World.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

// The values index the name, centre, colour, template and parent arrays alike, so their order must
// match in all of them. c_LayoutCount must stay last, because it gives the arrays their size and
// ends the loops.
enum Layout { c_Arc, c_Circle, c_Polygon, c_Segment, c_LayoutCount };
constexpr std::array<const char*, c_LayoutCount> c_LayoutNames{"Arc", "Circle", "Polygon", "Segment"};
constexpr std::array<Vector3, c_LayoutCount> c_Centres{{{-2.6f, 1.5f, 0}, {2.6f, 1.5f, 0}, {-2.6f, -1.9f, 0}, {2.6f, -1.9f, 0}}};
constexpr float c_Radius = 1.2f;

// What is cloned: a sphere that knows which layout it belongs to.
class Dot final : public Engine::Behaviour {
public:
    // Set on the template by BuildDotsSample(). Made() sorts the clones by it, so a clone has to
    // keep its template's value to be counted.
    int Layout = 0;
};

class DotsSample final : public SampleBehaviour {
public:
    std::array<Engine::Ref<Dot>, c_LayoutCount> Templates;  // one per layout, in its colour
    std::array<Engine::Ref<Engine::Transform>, c_LayoutCount> Parents;

    void Awake() override {
        // AddControl() returns a position in the control list, not a value. The members keep these
        // positions, and Value() or IntValue() reads the current setting through them.
        m_PerFrame = AddControl(WholeNumber("Clones per frame", 1, 1, 8, 'z', 'x'));
        m_Dots = AddControl(WholeNumber("Arc and circle dots", 12, 2, 32, 'a', 's'));
        m_Sides = AddControl(WholeNumber("Polygon sides", 5, 1, 8, 'q', 'w'));
        m_Cuts = AddControl(WholeNumber("Polygon cuts", 2, 0, 5, 'e', 'r'));
        m_Spacing = AddControl(Slider("Segment spacing", 0.4f, 0.2f, 1.2f, 0.1f, 'c', 'v'));
    }

    // The clones each layout will have once it is done.
    std::array<int, c_LayoutCount> Expected() const {
        // The segment's count depends on its length and spacing, so the dots are computed again
        // here and counted. The ends, spacing and rounding must stay the same as those Lay()
        // passes, or the reading would never match what is made.
        const auto segment = Module::DotsSegment::CreateSegmentDots(SegmentStart(), SegmentEnd(), Value(m_Spacing),
                                                                    Common::Module::RoundingMode::Round);
        // Each polygon side accounts for one dot plus one per cut: the starting 5 sides and 2 cuts
        // give 5 * (2 + 1) = 15. A segment without a result counts as 0.
        return {IntValue(m_Dots), IntValue(m_Dots), IntValue(m_Sides) * (IntValue(m_Cuts) + 1),
                segment ? static_cast<int>(segment->size()) : 0};
    }

    std::array<int, c_LayoutCount> Made() const {
        std::array<int, c_LayoutCount> made{};
        // Clones that Lay() has just handed to Destroy() may still be found, and counting them
        // would mix the old layout into the new one. The range check keeps the index inside the
        // array.
        for (const Dot* d : GetWorld().FindObjectsOfType<Dot>())
            if (!d->IsDestroyPending() && d->Layout >= 0 && d->Layout < c_LayoutCount) ++made[static_cast<size_t>(d->Layout)];
        return made;
    }

    std::vector<SampleReading> Readings() const override {
        const auto made = Made(), expected = Expected();
        std::vector<SampleReading> readings;
        for (size_t k = 0; k < c_LayoutCount; ++k)
            readings.push_back({c_LayoutNames[k], static_cast<float>(made[k]), std::to_string(made[k]) + "/" + std::to_string(expected[k])});
        return readings;
    }

    void Lay() {
        // This has to come before the four Create calls, which receive the same event. Invoked
        // after them, it would reach the layouts just started.
        m_Stopping.Invoke();  // a layout still filling stops where it is
        m_Stopping = {};      // and the stop handlers of the finished ones go
        // Segment clones sit under their layout; the others under a "Center" of their own.
        std::vector<Engine::Entity*> gone;
        // Decides which entity to remove for each dot. Nothing is destroyed until the loop is
        // over, so no dot or parent is read after its entity was given to Destroy().
        for (Dot* d : GetWorld().FindObjectsOfType<Dot>()) {
            Engine::Transform* up = d->GetTransform().Parent();
            const bool underLayout = std::find(Parents.begin(), Parents.end(), Engine::Ref<Engine::Transform>(up)) != Parents.end();
            // A dot directly under a layout, or with no parent, goes by itself, since removing the
            // layout's entity would break the reference in Parents. In the other case the dot's
            // own parent goes and takes its dots along.
            Engine::Entity* e = underLayout || !up ? &d->GetEntity() : &up->GetEntity();
            // Dots under one centre all lead to the same entity, so 12 arc dots add a single entry
            // and Destroy() gets it once.
            if (std::find(gone.begin(), gone.end(), e) == gone.end()) gone.push_back(e);
        }
        for (Engine::Entity* e : gone) GetWorld().Destroy(e);
        const int perFrame = IntValue(m_PerFrame);
        const Vector3 scale = Vector3::One() * 0.2f;
        Engine::Transform* parent[c_LayoutCount];
        for (size_t k = 0; k < c_LayoutCount; ++k) parent[k] = Parents[k].Get();

        Module::DotsArc::DotsArcAndInstanceArgs<Dot> arc;
        arc.InitCreateArgs(this);
        // The arc and the circle both take their count from m_Dots, which is why Expected()
        // returns that value twice.
        arc.InitArcArgs(c_Radius, IntValue(m_Dots), 0, 180, Vector3::Forward());
        arc.InitInstanceArgs(Templates[c_Arc].Get(), parent[c_Arc], scale, perFrame);
        Module::DotsArc::CreateArc(&arc, m_Stopping);

        Module::DotsCircleAndInstanceArgs<Dot> circle;
        circle.InitCreateArgs(this);
        circle.InitCircleArgs(c_Radius, IntValue(m_Dots), Vector3::Forward(), 90, true);
        circle.InitInstanceArgs(Templates[c_Circle].Get(), parent[c_Circle], scale, perFrame);
        Module::DotsCircle::CreateCircle(&circle, m_Stopping);

        Module::DotsPolygonAndInstanceArgs<Dot> polygon;
        polygon.InitCreateArgs(this);
        polygon.InitCircleArgs(c_Radius, IntValue(m_Sides), Vector3::Forward(), 90, false);
        polygon.SetNumberOfCuts(IntValue(m_Cuts));
        polygon.InitInstanceArgs(Templates[c_Polygon].Get(), parent[c_Polygon], scale, perFrame);
        Module::DotsPolygon::CreatePolygon(&polygon, m_Stopping);

        Module::SegmentEntitiesArgs<Dot> segment;
        // The segment takes the clones per frame here, whereas the other three layouts take it
        // with their instance arguments.
        segment.InitCreateArgs(this, perFrame);
        segment.InitInstanceArgs(Templates[c_Segment].Get(), parent[c_Segment], scale);
        segment.InitSegmentArgs(SegmentStart(), SegmentEnd(), Value(m_Spacing), Common::Module::RoundingMode::Round);
        Module::DotsSegment::CreateSegment(segment, m_Stopping);
    }

protected:
    // Even a new "Clones per frame" value lays everything again, because Lay() reads it only while
    // filling in the arguments.
    void ControlsChanged() override { Lay(); }

private:
    // The segment is placed in world coordinates around its layout's centre, from (1.0, -2.8) to
    // (4.2, -1.0).
    static Vector3 SegmentStart() { return c_Centres[c_Segment] + Vector3{-1.6f, -0.9f, 0}; }
    static Vector3 SegmentEnd() { return c_Centres[c_Segment] + Vector3{1.6f, 0.9f, 0}; }

    // Positions in the control list, valid once Awake() has run.
    int m_PerFrame = 0, m_Dots = 0, m_Sides = 0, m_Cuts = 0, m_Spacing = 0;
    // Shared by the four running layouts. Lay() invokes it and then replaces it, so handlers don't
    // pile up from one change to the next.
    Engine::Event<> m_Stopping;
};

}  // namespace

SampleBehaviour* BuildDotsSample() {
    FrontCamera({0, -0.3f, 0}, 4.3f);
    Engine::World& world = Engine::World::Current();
    auto* sample = Engine::Entity::Create("Dots sample")->AddComponent<DotsSample>();
    const Engine::Color colours[] = {Palette::c_Orange, Palette::c_Cyan, Palette::c_Pink, Palette::c_Lime};
    for (size_t k = 0; k < c_LayoutCount; ++k) {
        Engine::Entity* dotTemplate = world.CreateTemplate(std::string(c_LayoutNames[k]) + " dot");
        auto* renderer = dotTemplate->AddComponent<Engine::MeshRenderer>();
        renderer->SetMesh("Sphere");
        renderer->SetSharedMaterial(Paint(colours[k]));
        auto* dot = dotTemplate->AddComponent<Dot>();
        dot->Layout = static_cast<int>(k);
        sample->Templates[k] = dot;
        Engine::Entity* parent = Engine::Entity::Create(std::string(c_LayoutNames[k]) + " layout");
        parent->GetTransform().SetPosition(c_Centres[k]);
        sample->Parents[k] = &parent->GetTransform();
        Label(c_LayoutNames[k], c_Centres[k] + Vector3{0, -1.55f, 0}, 0.28f, colours[k]);
    }
    // Needs the controls from Awake() and the templates and parents filled in by the loop. It is
    // called directly because newly added controls don't count as changed, so ControlsChanged()
    // would not do the first layout.
    sample->Lay();
    // Starts empty; SampleBehaviour::Update() writes the readings into it.
    sample->Caption = &Label("", {0, -4.2f, 0}, 0.3f);
    return sample;
}

}  // namespace Korvan::Samples
