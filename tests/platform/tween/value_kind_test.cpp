// The table of value kinds: each kind's read and write must drive its own target (not a
// neighbour's) and agree with each other, its interpolation must cover all of its floats, it
// must fail cleanly once the target is gone, and From() must be taken by exactly the kinds that
// tween toward an end value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Material.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueKind.h"
#include "tests/support/TestWorld.h"

namespace {
namespace Tw = Korvan::Tween;
using namespace Korvan::Engine;
using Tw::Plug;
using Binding = Tw::TweenSystem::Binding;
using Setter = Tw::TweenSystem::Setter;
using Floats = std::array<float, 4>;

Floats Of(float v) { return {v}; }
Floats Of(Vector2 v) { return {v.x, v.y}; }
Floats Of(Vector3 v) { return {v.x, v.y, v.z}; }
Floats Of(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Floats Of(Color c) { return {c.r, c.g, c.b, c.a}; }

class TweenValueKinds : public Korvan::Testing::TestWorld {
protected:
    Transform* parent = nullptr;
    Transform* transform = nullptr;
    std::shared_ptr<Material> material;
    float f = 0.0f;
    Vector2 v2;
    Vector3 v3;
    Quaternion q = Quaternion::Identity();
    Color color;

    void SetUp() override {
        TestWorld::SetUp();
        // A moved, turned and scaled parent, so world and local values differ.
        parent = &Entity::Create("Parent")->GetTransform();
        parent->SetPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        NewTargets();
    }
    // Fresh targets, so a kind that reads or writes a neighbour's value cannot find it there.
    void NewTargets() {
        transform = &Entity::Create("Target", parent)->GetTransform();
        transform->SetLocalPosition({1, 2, 3});
        material = std::make_shared<Material>("Target");
    }

    // Transform, material float "_Outline" and texture 1 (the axis kinds drive y).
    Binding Targets() const {
        Binding b;
        b.transform = Ref<Transform>(transform);
        b.material = material;
        b.property = "_Outline";
        b.index = 1;
        return b;
    }
    template <class T>
    static void Bind(Binding& b, Setter& set, T* value) {
        b.getter.emplace<std::function<T()>>([value] { return *value; });
        set.emplace<std::function<void(T)>>([value](T v) { *value = v; });
    }
};

struct KindCase {
    Plug plug;
    int width;                                       // floats of the value
    Floats written;
    std::function<void(Binding&, Setter&)> bind;     // a getter and setter; none: Targets()
    std::function<Floats()> held;                    // what the target holds, read around the table
};

TEST_F(TweenValueKinds, EachKindWritesItsOwnTargetReadsBackWhatItWroteAndArrivesAtItsEnd) {
    const Floats any{0.25f, -1.5f, 2.0f, 0.75f};
    const Floats turn = Of(Quaternion::Euler(10, 20, 30));
    const std::vector<KindCase> cases = {
        {Plug::FloatFn, 1, any, [this](Binding& b, Setter& s) { Bind(b, s, &f); }, [this] { return Of(f); }},
        {Plug::Vector2Fn, 2, any, [this](Binding& b, Setter& s) { Bind(b, s, &v2); }, [this] { return Of(v2); }},
        {Plug::Vector3Fn, 3, any, [this](Binding& b, Setter& s) { Bind(b, s, &v3); }, [this] { return Of(v3); }},
        {Plug::QuaternionFn, 4, turn, [this](Binding& b, Setter& s) { Bind(b, s, &q); }, [this] { return Of(q); }},
        {Plug::ColorFn, 4, any, [this](Binding& b, Setter& s) { Bind(b, s, &color); }, [this] { return Of(color); }},
        {Plug::FloatValue, 1, any, [this](Binding& b, Setter& s) { Bind(b, s, &f); }, [this] { return Of(f); }},
        {Plug::Position, 3, any, nullptr, [this] { return Of(transform->Position()); }},
        {Plug::LocalPosition, 3, any, nullptr, [this] { return Of(transform->LocalPosition()); }},
        {Plug::PositionAxis, 1, any, nullptr, [this] { return Of(transform->Position().y); }},
        {Plug::LocalPositionAxis, 1, any, nullptr, [this] { return Of(transform->LocalPosition().y); }},
        {Plug::LocalRotation, 4, turn, nullptr, [this] { return Of(transform->LocalRotation()); }},
        {Plug::LocalRotationAdd, 4, turn, nullptr, [this] { return Of(transform->LocalRotation()); }},
        {Plug::LocalScale, 3, any, nullptr, [this] { return Of(transform->LocalScale()); }},
        {Plug::MaterialFloat, 1, any, nullptr, [this] { return Of(material->GetFloat("_Outline")); }},
        {Plug::MaterialColor, 4, any, nullptr, [this] { return Of(material->color()); }},
        {Plug::MaterialOffset, 2, any, nullptr, [this] { return Of(material->GetTextureOffset(1)); }},
        {Plug::ShakePosition, 3, any, nullptr, [this] { return Of(transform->LocalPosition()); }},
        {Plug::ShakeScale, 3, any, nullptr, [this] { return Of(transform->LocalScale()); }},
        {Plug::ShakeRotation, 4, turn, nullptr, [this] { return Of(transform->LocalRotation()); }},
    };
    std::set<Plug> covered;
    for (const KindCase& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.plug));
        covered.insert(k.plug);
        NewTargets();
        const Tw::ValueKind& kind = Tw::KindOf(k.plug);
        Binding b = Targets();
        Setter set;
        if (k.bind) k.bind(b, set);

        ASSERT_TRUE(kind.write(b, set, k.written.data()));
        const Floats held = k.held();
        Floats read{};
        ASSERT_TRUE(kind.read(b, read.data()));
        // A kind toward an end value arrives at it (from the identity rotation, for rotations).
        Tw::TweenSystem::Core c;
        c.from[3] = 1.0f;
        std::copy(k.written.begin(), k.written.end(), c.to);
        Floats end{};
        kind.interpolate(c, b, 1.0f, 1.0f, end.data());
        for (int n = 0; n < k.width; ++n) {
            EXPECT_NEAR(held[n], k.written[n], 1e-4f) << "held, float " << n;
            if (k.plug != Plug::FloatValue) {  // Value() has a fixed start: it reads nothing
                EXPECT_NEAR(read[n], k.written[n], 1e-4f) << "read, float " << n;
            }
            if (kind.takesFrom) {
                EXPECT_NEAR(end[n], k.written[n], 1e-4f) << "end, float " << n;
            }
        }

        if (!k.bind) {  // a transform or material kind whose target is gone
            const Binding gone;
            EXPECT_FALSE(kind.read(gone, read.data()));
            EXPECT_FALSE(kind.write(gone, set, k.written.data()));
        }
    }
    // A new kind needs a case here.
    for (size_t n = 0; n < Tw::c_PlugCount; ++n) {
        const Plug p = static_cast<Plug>(n);
        if (p != Plug::Sequence && p != Plug::Callback) {
            EXPECT_TRUE(covered.count(p)) << "no case for kind " << n;
        }
    }
}

// The added rotation keeps Euler's turn about y and x from one call to the next while its
// angles stay the same: every call must still give from * Euler(angles) bit for bit, signed
// zeros included (a counter-clockwise spin about z adds -0 about x and y), also when the angles
// change under a kept turn.
TEST_F(TweenValueKinds, AddedRotationIsTheStartTimesEulerOfTheAnglesBitForBit) {
    struct Spin {
        Vector3 added;
        Tw::LoopType loops;
    };
    const std::vector<Spin> spins = {
        {{0, 0, 360}, Tw::LoopType::Incremental},  {{-0.0f, -0.0f, -360}, Tw::LoopType::Incremental},
        {{0, 360, 0}, Tw::LoopType::Restart},      {{-0.0f, 0, 90}, Tw::LoopType::Restart},
        {{30, 45, -60}, Tw::LoopType::Incremental}, {{0, 0, 0}, Tw::LoopType::Restart},
    };
    const std::vector<float> progress = {0.0f, -0.0f, 0.125f, 0.5f, 0.5f, 1.0f};
    const std::vector<int> completed = {0, 1, 7, 1000000};
    const std::vector<Quaternion> starts = {Quaternion::Identity(), Quaternion::Euler(10, 20, 30)};
    const Tw::ValueKind& kind = Tw::KindOf(Plug::LocalRotationAdd);
    auto bits = [](const float* v) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(v[0]), std::bit_cast<uint32_t>(v[1]),
                                       std::bit_cast<uint32_t>(v[2]), std::bit_cast<uint32_t>(v[3])};
    };
    Binding b = Targets();  // one binding through every case: what it keeps must never be stale
    for (const Quaternion& start : starts) {
        for (const Spin& spin : spins) {
            Tw::TweenSystem::Core c;
            c.loopType = spin.loops;
            Tw::detail::Store(c.from, start);
            Tw::detail::Store(c.to, spin.added);
            for (int loops : completed) {
                c.completedLoops = loops;
                for (float e : progress) {
                    SCOPED_TRACE(testing::Message() << "start w " << start.w << " added " << spin.added.x << " "
                                                    << spin.added.y << " " << spin.added.z << " loops " << loops << " e " << e);
                    const double turns = c.loopType == Tw::LoopType::Incremental ? static_cast<double>(loops) + e : e;
                    const Vector3 angles{Tw::detail::WrapAngle(c.to[0], turns), Tw::detail::WrapAngle(c.to[1], turns),
                                         Tw::detail::WrapAngle(c.to[2], turns)};
                    float expected[4];
                    Tw::detail::Store(expected, start * Quaternion::Euler(angles));
                    float got[4];
                    kind.interpolate(c, b, e, e, got);
                    EXPECT_EQ(bits(got), bits(expected));
                }
            }
        }
    }
}

// The pass evaluates a transform tween's ease inline (with no clamp inside a loop); it must give
// Evaluate's very bits, for every ease, at every frame of a yoyo's first loop and its way back.
TEST_F(TweenValueKinds, EveryEaseMovesATransformByEvaluatesValueBitForBit) {
    for (int k = static_cast<int>(Tw::Ease::Unset); k <= static_cast<int>(Tw::Ease::InOutBounce); ++k) {
        const auto ease = static_cast<Tw::Ease>(k);
        SCOPED_TRACE(k);
        NewTargets();
        transform->SetLocalPosition({0, 0, 0});
        Tw::Tween t = Tw::LocalMoveX(*transform, 1.0f, 1.0f).SetEase(ease).SetLoops(2, Tw::LoopType::Yoyo);
        float position = 0.0f;  // the tween's time within its loop, kept as the pass keeps it
        bool back = false;
        for (int frame = 0; frame < 110; ++frame) {
            Frames(1);
            position += c_Frame;
            if (position >= 1.0f) {
                const double whole = std::floor(static_cast<double>(position));
                position = static_cast<float>(position - whole);
                back = true;
            }
            const float expected = Tw::Mix(0.0f, 1.0f, Tw::Evaluate(ease, back ? 1.0f - position : position));
            ASSERT_EQ(std::bit_cast<uint32_t>(transform->LocalPosition().x), std::bit_cast<uint32_t>(expected))
                << "frame " << frame << ": " << transform->LocalPosition().x << " for " << expected;
        }
        t.Kill();
    }
}

struct FromCase {
    const char* name;
    std::function<Tw::Tween()> make;
    bool takesFrom;
};

TEST_F(TweenValueKinds, FromIsTakenByTheKindsTowardAnEndValueAndRefusedByTheRest) {
    const std::vector<FromCase> cases = {
        {"To float", [this] { return Tw::To([this] { return f; }, [this](float v) { f = v; }, 1.0f, 1.0f); }, true},
        {"To Vector2", [this] { return Tw::To([this] { return v2; }, [this](Vector2 v) { v2 = v; }, Vector2{1, 1}, 1.0f); }, true},
        {"To Vector3", [this] { return Tw::To([this] { return v3; }, [this](Vector3 v) { v3 = v; }, Vector3{1, 1, 1}, 1.0f); }, true},
        {"To Quaternion", [this] { return Tw::To([this] { return q; }, [this](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f); }, true},
        {"To Color", [this] { return Tw::To([this] { return color; }, [this](Color v) { color = v; }, Color{1, 0, 0, 1}, 1.0f); }, true},
        {"Value", [this] { return Tw::Value(0.0f, 1.0f, 1.0f, [this](float v) { f = v; }); }, false},
        {"Move", [this] { return Tw::Move(*transform, {1, 1, 1}, 1.0f); }, true},
        {"LocalMove", [this] { return Tw::LocalMove(*transform, {1, 1, 1}, 1.0f); }, true},
        {"MoveY", [this] { return Tw::MoveY(*transform, 1.0f, 1.0f); }, true},
        {"LocalMoveY", [this] { return Tw::LocalMoveY(*transform, 1.0f, 1.0f); }, true},
        {"LocalRotate", [this] { return Tw::LocalRotate(*transform, Vector3{0, 90, 0}, 1.0f); }, true},
        {"LocalRotateBy", [this] { return Tw::LocalRotateBy(*transform, {0, 360, 0}, 1.0f); }, false},
        {"Scale", [this] { return Tw::Scale(*transform, 2.0f, 1.0f); }, true},
        {"MaterialFloat", [this] { return Tw::MaterialFloat(material, "_Outline", 1.0f, 1.0f); }, true},
        {"MaterialColor", [this] { return Tw::MaterialColor(material, Color{1, 0, 0, 1}, 1.0f); }, true},
        {"MaterialOffset", [this] { return Tw::MaterialOffset(material, {1, 1}, 1.0f); }, true},
        {"ShakePosition", [this] { return Tw::ShakePosition(*transform, 1.0f, 1.0f); }, false},
        {"ShakeScale", [this] { return Tw::ShakeScale(*transform, 1.0f, 1.0f); }, false},
        {"ShakeRotation", [this] { return Tw::ShakeRotation(*transform, 1.0f, 1.0f); }, false},
    };
    for (const FromCase& k : cases) {
        SCOPED_TRACE(k.name);
        Tw::Tween t = k.make();
        if (k.takesFrom) {
            EXPECT_NO_THROW(t.From());
            EXPECT_TRUE(t.IsActive());
        } else {
            EXPECT_THROW(t.From(), Korvan::ArgumentException);
        }
        t.Kill();
    }
}

}  // namespace
