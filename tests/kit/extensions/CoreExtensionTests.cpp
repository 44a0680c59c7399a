// Core extensions: transform coordinates and scale, layers, random picks, cycle sort, shuffle,
// text colour (and the engine's HTML colour parser under it).
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "kit/extensions/EntityEx.h"
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/IListEx.h"
#include "kit/extensions/TextEx.h"
#include "kit/extensions/TransformEx.h"
#include "platform/engine/ColorUtility.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Layers.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Color;
using Engine::Vector3;

// Gives each test a fresh world and an analytics store in memory that starts empty. Errors
// reported by the extensions can then be compared as a complete list, without entries from earlier
// tests.
class CoreExtensionTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Services::AnalyticsService::Reset();
        Services::AnalyticsService::OpenInMemory();
    }
    // Keeps the messages in the order of the events and drops other kinds, so tests can match the
    // whole list, including its order.
    static std::vector<std::string> ErrorMessages() {
        std::vector<std::string> out;
        for (const auto& e : Services::AnalyticsService::Events())
            if (e.kind == "error") out.push_back(e.message);
        return out;
    }
};

TEST_F(CoreExtensionTest, SingleCoordinatesAndReset) {
    Engine::Entity* parent = World().CreateEntity("Parent");
    // The parent is shifted along x alone, so world and local coordinates differ in that component
    // and a mix-up of the two shows there.
    parent->GetTransform().SetPosition({10, 0, 0});
    Engine::Transform& t = World().CreateEntity("Child", &parent->GetTransform())->GetTransform();
    t.SetPosition({1, 2, 3});
    TransformEx::SetPosY(&t, 5);
    EXPECT_EQ(t.Position(), (Vector3{1, 5, 3}));
    TransformEx::SetLocalPosZ(&t, 7);
    // Local x is 1 - 10 = -9. The y of 5 comes from the world setter above, and z is the one
    // component that this call changed.
    EXPECT_EQ(t.LocalPosition(), (Vector3{-9, 5, 7}));
    TransformEx::SetPosX(nullptr, 1);  // a missing transform: nothing

    // The local setter treats a null transform differently from SetPosX above: it logs an
    // assertion and then throws.
    EXPECT_THROW(TransformEx::SetLocalPosX(nullptr, 1), NullReferenceException);
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Assert, "SetLocalPosX"));

    t.SetLocalRotation(Engine::Quaternion::Euler(10, 20, 30));
    t.SetLocalScale({2, 3, 4});
    TransformEx::Reset(&t);
    // Reset clears the local values, so the child ends up at its parent's position, (10, 0, 0),
    // and not at the world origin.
    EXPECT_EQ(t.Position(), parent->GetTransform().Position());
    EXPECT_EQ(t.LocalRotation(), Engine::Quaternion::Identity());
    EXPECT_EQ(t.LocalScale(), Vector3::One());
}

TEST_F(CoreExtensionTest, NegativeScaleComponentIsReportedAndLeavesTheScale) {
    Engine::Transform& t = World().CreateEntity("T")->GetTransform();
    t.SetLocalScale({2, 3, 4});
    // A negative component is rejected before anything is written. The error goes to analytics
    // with the value and the name of the component, in the order of the calls.
    TransformEx::SetScaleX(&t, -1);
    TransformEx::SetScaleZ(&t, -0.5f);
    EXPECT_EQ(t.LocalScale(), (Vector3{2, 3, 4}));
    EXPECT_THAT(ErrorMessages(), ::testing::ElementsAre(::testing::HasSubstr("-1 is not a valid Scale. (Parameter 'x')"),
                                                        ::testing::HasSubstr("-0.5 is not a valid Scale. (Parameter 'z')")));
    // Zero is the lowest accepted scale, as the result (0, 6, 4) shows.
    TransformEx::SetScaleX(&t, 0);
    TransformEx::SetScaleY(&t, 6);
    EXPECT_EQ(t.LocalScale(), (Vector3{0, 6, 4}));
    TransformEx::SetScale(&t, 1.5f);
    EXPECT_EQ(t.LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    // The uniform setter does not reject a negative value as the single-component setters do.
    TransformEx::SetScale(&t, -2);  // asserted: logged, and the operation goes on
    EXPECT_TRUE(Engine::Debug::Contains(Engine::LogType::Assert, "-2 is negative"));
}

TEST_F(CoreExtensionTest, ChangeLayerMovesTheObjectAndWithRecursionItsSubTree) {
    Engine::LayerMask::SetLayerName(9, "BalloonModel");
    Engine::Entity* root = World().CreateEntity("Root");
    Engine::Entity* child = World().CreateEntity("Child", &root->GetTransform());
    Engine::Entity* grandchild = World().CreateEntity("Grandchild", &child->GetTransform());
    // An unknown layer name, a blank name and a null entity are each ignored. The sum further down
    // covers all three entities at once, as new ones start on layer 0.
    EntityEx::ChangeLayer(root, "NoSuchLayer", true);
    EntityEx::ChangeLayer(root, "  ", true);
    EntityEx::ChangeLayer(nullptr, "BalloonModel", true);
    EXPECT_EQ(root->Layer() + child->Layer() + grandchild->Layer(), 0);
    EntityEx::ChangeLayer(root, "BalloonModel", false);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(child->Layer(), 0);
    // The child is still on layer 0 because the call on the root was not recursive. This recursive
    // call starts at the child and must reach the level below it.
    EntityEx::ChangeLayer(child, "BalloonModel", true);
    EXPECT_EQ(grandchild->Layer(), 9);
}

TEST(RandomPickTest, RandomPicksEveryElementAndDefaultsWhenEmpty) {
    Engine::World world;
    using Common::SDK::IEnumerableEx::Random;
    const std::vector<std::string> empty;
    EXPECT_EQ(Random(empty), "");
    EXPECT_EQ(Random(static_cast<const std::vector<int>*>(nullptr)), 0);
    EXPECT_EQ(Random(std::vector<int>{42}), 42);
    std::map<int, int> seen;
    // Of 4000 picks, about 1000, 2000 and 1000 are expected for 1, 2 and 3. The factor of 1.5 lies
    // between the ratio of 2 for picking by position and the ratio of 1 that picking among
    // distinct values would give.
    for (int i = 0; i < 4000; ++i) ++seen[Random(std::vector<int>{1, 2, 2, 3})];
    ASSERT_EQ(seen.size(), 3u);
    // The doubled element comes about twice as often as each of the others.
    EXPECT_GT(seen[2], seen[1] * 3 / 2);
    EXPECT_GT(seen[2], seen[3] * 3 / 2);
}

TEST(RandomPickTest, CycleSortRotatesToTheStartIndex) {
    using IEnumerableEx::CycleSort;
    const std::vector<char> v{'a', 'b', 'c', 'd'};
    EXPECT_EQ(CycleSort(v, 1), (std::vector<char>{'b', 'c', 'd', 'a'}));
    EXPECT_EQ(CycleSort(v, 0), v);
    // A negative start counts as 0, but a start equal to the length is out of range and gives no
    // result.
    EXPECT_EQ(CycleSort(v, -3), v);
    EXPECT_EQ(CycleSort(v, 4), std::nullopt);
    EXPECT_EQ(CycleSort(static_cast<const std::vector<char>*>(nullptr), 0), std::nullopt);
}

TEST(RandomPickTest, ShuffleIsAPermutationAndASingleElementDrawsNothing) {
    Engine::World world;
    using Common::SDK::IListEx::Shuffle;
    std::vector<int> one{7};
    // A list of one element has just one order, so shuffling it must not advance the generator,
    // and neither must a null list.
    const uint64_t draws = Common::SDK::IListEx::sr_Random().DrawCount();
    Shuffle(one);
    Shuffle(static_cast<std::vector<int>*>(nullptr));
    EXPECT_EQ(Common::SDK::IListEx::sr_Random().DrawCount(), draws);
    EXPECT_EQ(one, std::vector<int>{7});

    std::map<std::vector<int>, int> orders;
    // Each of the six orders is expected about 100 times, with a standard deviation near 9, so the
    // limit of 50 leaves ample room for chance. The vector is rebuilt in every pass, so each
    // shuffle starts from the same order.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{1, 2, 3};
        Shuffle(v);
        ++orders[v];
    }
    EXPECT_EQ(orders.size(), 6u);  // all 3! orders occur
    for (auto& [order, count] : orders) EXPECT_GT(count, 50);
}

TEST_F(CoreExtensionTest, SetColorParsesWithOrWithoutHashAndFallsBackToTransparentBlack) {
    auto* text = World().CreateEntity("Label")->AddComponent<Engine::Text>();
    struct Row {
        std::string hex;
        Color expected;
    };
    // In the short form each digit is doubled: "0f08" reads as 00 FF 00 88, and hexadecimal 88 is
    // 136. Five digits, a colour name and a non-hex digit all count as failures.
    for (const Row& row : std::vector<Row>{{"FF0000", Color::Red()},
                                           {"#FF0000", Color::Red()},
                                           {"#0f08", Color(0, 1, 0, 136.0f / 255)},
                                           {"00000080", Color(0, 0, 0, 128.0f / 255)},
                                           {"#12345", Color(0, 0, 0, 0)},
                                           {"red", Color(0, 0, 0, 0)},
                                           {"GG0000", Color(0, 0, 0, 0)}}) {
        // White differs from every expected colour, so a call that left the text untouched would
        // be noticed.
        text->SetColor(Color::White());
        TextEx::SetColor(text, row.hex);
        EXPECT_EQ(text->color(), row.expected) << row.hex;
    }
    EXPECT_THROW(TextEx::SetColor(nullptr, "FF0000"), NullReferenceException);
}

// The parser itself insists on the leading '#': "336699" fails here, although TextEx::SetColor
// accepts colours written without it.
TEST(ColorUtilityTest, ParsesTheFourHexFormsAndLeavesTheOutputOnFailure) {
    Color c;
    ASSERT_TRUE(Engine::ColorUtility::TryParseHtmlString("#fFf", c));
    EXPECT_EQ(c, Color::White());
    ASSERT_TRUE(Engine::ColorUtility::TryParseHtmlString("#33669980", c));
    // Hexadecimal 33, 66 and 99 are 51, 102 and 153, which divided by 255 give 0.2, 0.4 and 0.6.
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 128.0f / 255));
    const Color before(0.1f, 0.2f, 0.3f, 0.4f);
    // "#33669g" goes wrong only at its last digit. A parser that wrote channels as it read them
    // would already have changed the output by then.
    for (const char* bad : {"", "#", "336699", "#3366991", "#33669g", "# 336699"}) {
        c = before;
        EXPECT_FALSE(Engine::ColorUtility::TryParseHtmlString(bad, c)) << bad;
        EXPECT_EQ(c, before) << bad;
    }
}

}  // namespace
}  // namespace Korvan::SDK
