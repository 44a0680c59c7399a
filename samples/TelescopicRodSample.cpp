// A telescopic rod between two balls: drag either ball along the rod to stretch or shrink it
// between its bounds. The fixed end (neither, start or end) stays where it stood at start; the
// fixed ball is drawn white.
#include <cmath>
#include <string>

#include "kit/rod/TelescopicRodBehaviour.h"
#include "platform/engine/MeshRenderer.h"
#include "samples/Sample.h"
#include "samples/SampleBuilders.h"
#include "samples/SampleStage.h"

namespace Korvan::Samples {
namespace {

using Engine::Vector3;

// Turns pointer drags on either end of a rod into length changes for the rod behaviour. The
// builder places the balls and the cube between them, hands their transforms to the behaviour,
// then attaches the sample and gives it the rod and its starting scale. A press picks a ball and
// notes its place along the axis, each move sends the distance since the last one as a stretch,
// and a release ends the drag. The fixed-end choice is copied into the rod's two flags, which
// steer both the drag arithmetic and the ball colours.
constexpr Vector3 c_Start{-1.5f, 0, 0}, c_End{1.5f, 0, 0};
// Measured from a ball's position. At the start the balls are 3 apart, so the two grab zones do
// not meet; at shorter lengths they overlap and the nearer ball wins.
constexpr float c_GrabRadius = 0.8f;

class TelescopicRodSample final : public SampleBehaviour {
public:
    Engine::Ref<SDK::TelescopicRodBehaviour> Rod;
    // Divisor in PointerMove, so it must not be zero. The builder sets it to the starting length,
    // 3.
    float InitialRodScale = 1;

    void Awake() override {
        // ControlsChanged compares the chosen value with 1 and 2, so the order of the options
        // matters: 1 is start, 2 is end, and 0 leaves both ends free.
        m_Fixed = AddControl(Choice("Fixed end", 1, {"neither", "start", "end"}, 'f'));
    }

    std::vector<SampleReading> Readings() const override {
        const SDK::TelescopicRodBehaviour* rod = Rod.Get();
        if (!rod || !rod->StartTrans || !rod->EndTrans) return {};
        const Vector3 a = rod->StartTrans->Position(), b = rod->EndTrans->Position();
        const float length = Vector3::Distance(a, b);
        // The texts are cut, not rounded: 1.500000 becomes 1.50, and a negative number keeps one
        // character more for its sign, giving -1.50.
        return {{"Length", length, std::to_string(length).substr(0, 4)},
                {"Start x", a.x, std::to_string(a.x).substr(0, a.x < 0 ? 5 : 4)},
                {"End x", b.x, std::to_string(b.x).substr(0, b.x < 0 ? 5 : 4)}};
    }
    std::string PointerHint() const override { return "Drag a ball along the rod to stretch it."; }

    void PointerDown(Vector3 p) override {
        const SDK::TelescopicRodBehaviour* rod = Rod.Get();
        m_Grab = Grab::None;
        if (!rod || !rod->StartTrans || !rod->EndTrans) return;
        const float toStart = Vector3::Distance(p, rod->StartTrans->Position()), toEnd = Vector3::Distance(p, rod->EndTrans->Position());
        if (std::fmin(toStart, toEnd) > c_GrabRadius) return;
        m_Grab = toStart < toEnd ? Grab::Start : Grab::End;
        m_Last = Along(p);
    }
    void PointerMove(Vector3 p) override {
        SDK::TelescopicRodBehaviour* rod = Rod.Get();
        if (m_Grab == Grab::None || !rod) return;
        const float along = Along(p), moved = along - m_Last;
        // Moving the reference on with each event makes the next change cover only the newest
        // step, not the whole drag again.
        m_Last = along;
        // Pulling an end outward lengthens the rod; with neither end fixed both ends move, each
        // by half the change, so the grabbed one follows the pointer.
        float change = m_Grab == Grab::End ? moved : -moved;
        if (!rod->StartFixed && !rod->EndFixed) change *= 2;
        // With a starting scale of 3, pulling a ball 0.3 outward against a fixed end passes 0.1.
        rod->Stretch(change / InitialRodScale);
    }
    void PointerUp(Vector3) override { m_Grab = Grab::None; }

protected:
    void ControlsChanged() override {
        if (SDK::TelescopicRodBehaviour* rod = Rod.Get()) {
            rod->StartFixed = IntValue(m_Fixed) == 1;
            rod->EndFixed = IntValue(m_Fixed) == 2;
        }
    }
    void SampleUpdate() override {
        const SDK::TelescopicRodBehaviour* rod = Rod.Get();
        if (!rod) return;
        Shade(rod->StartTrans.Get(), rod->StartFixed);
        Shade(rod->EndTrans.Get(), rod->EndFixed);
    }

private:
    enum class Grab { None, Start, End };
    // Projects onto the axis between the starting points, so sideways movement counts for nothing:
    // (2, 0.7, 0) gives 2.
    static float Along(Vector3 p) { return Vector3::Dot(p, (c_End - c_Start).Normalized()); }
    static void Shade(Engine::Transform* ball, bool fixed) {
        if (!ball) return;
        if (auto* r = ball->GetEntity().GetComponent<Engine::MeshRenderer>()) r->material()->SetColor(fixed ? Palette::c_Text : Palette::c_Orange);
    }

    int m_Fixed = 0;
    Grab m_Grab = Grab::None;
    float m_Last = 0;
};

}  // namespace

SampleBehaviour* BuildTelescopicRodSample() {
    FrontCamera({0.6f, -0.3f, 0}, 3.4f);
    Engine::Entity& start = Marker("Start", "Sphere", c_Start, 0.5f, Palette::c_Orange);
    Engine::Entity& end = Marker("End", "Sphere", c_End, 0.5f, Palette::c_Orange);
    Engine::Entity& rodObject = Marker("Rod", "Cube", (c_Start + c_End) * 0.5f, 1, Palette::c_Cyan);
    const float length = Vector3::Distance(c_Start, c_End);
    rodObject.GetTransform().SetLocalScale({length, 0.16f, 0.16f});  // the cube is one unit long at scale 1
    auto* rod = Engine::Entity::Create("Telescope")->AddComponent<SDK::TelescopicRodBehaviour>();
    rod->StartTrans = &start.GetTransform();
    rod->EndTrans = &end.GetTransform();
    rod->ConnectingRodTrans = &rodObject.GetTransform();
    rod->StretchDirection = SDK::TelescopicRodBehaviour::ConnectingRodDirection::X;
    rod->MinLength = 1;
    rod->MaxLength = 5;
    // Agrees with option 1 of the sample's control, start.
    rod->StartFixed = true;
    auto* sample = rod->GetEntity().AddComponent<TelescopicRodSample>();
    sample->Rod = rod;
    sample->InitialRodScale = length;
    Marker("Track", "Cube", {0, 0, 0.3f}, 1, Palette::c_Ground).GetTransform().SetLocalScale({9, 0.05f, 0.05f});
    sample->Caption = &Label("", {0.6f, -2.9f, 0}, 0.26f);
    Label("length from 1 to 5", {0.6f, 1.4f, 0}, 0.2f, Palette::c_Faint);
    return sample;
}

}  // namespace Korvan::Samples
