// User-interface extensions: digit-sprite texts, image and rectangle resets, pixel sizes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kit/ui/ImageEx.h"
#include "kit/ui/RectTransformEx.h"
#include "kit/ui/RichTextEx.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Vector2;

// Runs the text, image and rectangle helpers on components built in a fresh test world and
// compares the state they leave behind. The sprite test feeds a table of numbers through one text,
// so each call must replace the previous content. The reset and pixel-size tests first move a
// component away from the expected values, then call the helper. Null components are passed as
// well and must be tolerated.
class UiExtensionTest : public Testing::TestWorld {};

TEST_F(UiExtensionTest, SpriteNumbersWriteOneTagPerDigitAfterTheSign) {
    auto* text = World().CreateEntity("Score")->AddComponent<Engine::Text>();
    struct Row {
        int number;
        const char* asset;
        bool needSign;
        std::string expected;
    };
    for (const Row& r : std::vector<Row>{
             {-42, "", false, "<sprite index=10><sprite index=4><sprite index=2>"},
             {42, "", false, "<sprite index=4><sprite index=2>"},
             {42, " ", true, "<sprite index=10><sprite index=4><sprite index=2>"},
             {305, "", false, "<sprite index=3><sprite index=0><sprite index=5>"},
             {0, "Digits", false, "<sprite=\"Digits\" index=0>"},
             {-7, "Digits", false, "<sprite=\"Digits\" index=10><sprite=\"Digits\" index=7>"},
         }) {
        // The last argument is the sprite index of the sign. A negative number brings the sign by
        // itself and needSign forces it on a positive one; an empty or blank asset name leaves the
        // name out of the tag.
        RichTextEx::SetSpriteNumber(text, r.number, r.asset, r.needSign, 10);
        EXPECT_EQ(text->text(), r.expected) << r.number;
    }
    RichTextEx::SetSpriteNumber(text, std::numeric_limits<int>::min(), "", false, 10);
    // The lowest int, -2147483648, has no positive int counterpart, so its digits cannot come from
    // plain negation. Finding the prefix at position 0 checks the sign and the leading 2 and 1.
    EXPECT_EQ(text->text().rfind("<sprite index=10><sprite index=2><sprite index=1>", 0), 0u);
    RichTextEx::SetSpriteNumber(nullptr, 1, "", false, 10);
}

TEST_F(UiExtensionTest, ResetsOfImagesAndRectangles) {
    auto* image = World().CreateEntity("Image")->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color::Red());
    // A negative alpha leaves the colour alone, so the red set above must survive.
    ImageEx::Reset(image, -1);
    EXPECT_EQ(image->color(), Engine::Color::Red());
    ImageEx::Reset(image, 255);
    EXPECT_EQ(image->color(), Engine::Color::White());
    // Alpha is given in 0 to 255 and stored as a fraction: 51 / 255 = 0.2.
    ImageEx::Reset(image, 51);
    EXPECT_FLOAT_EQ(image->color().a, 0.2f);
    ImageEx::Reset(nullptr, 255);

    Engine::Entity* panel = World().CreateEntity("Panel");
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    // Values unlike those expected after the reset, so that a property the reset skips shows up
    // below.
    rect->SetAnchorMin({0.2f, 0.2f});
    rect->SetAnchorMax({0.3f, 0.9f});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({40, 50});
    panel->GetTransform().SetLocalScale({2, 2, 2});
    panel->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 30));
    RectTransformEx::Reset(rect);
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));
    // With the anchors at the parent's corners, two zero offsets mean that the rectangle fills its
    // parent exactly.
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(panel->GetTransform().LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(panel->GetTransform().LocalRotation(), Engine::Quaternion::Identity());
}

TEST_F(UiExtensionTest, PixelSizeOnOverlayAndWorldSpaceCanvases) {
    Engine::Entity* root = World().CreateEntity("Canvas");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    Engine::Entity* button = World().CreateEntity("Button", &root->GetTransform());
    auto* rect = button->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    Frames(1);

    Vector2 size;
    const auto corners = RectTransformEx::GetPixelSize(rect, nullptr, size);  // the canvas is found under the root
    ASSERT_TRUE(corners);
    EXPECT_NEAR(size.x, 200, 1e-3f);
    EXPECT_NEAR(size.y, 100, 1e-3f);
    EXPECT_NEAR((*corners)[0].x, 540 - 100, 1e-3f);  // centred on a 1080 x 1920 screen

    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    // A recognisable value, to show that the failing call overwrites the output with the lowest
    // float instead of leaving it as it was.
    size = {1, 1};
    EXPECT_FALSE(RectTransformEx::GetPixelSize(rect, canvas, size));
    EXPECT_EQ(size, Vector2(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()));
    EXPECT_FALSE(RectTransformEx::GetPixelSize(nullptr, canvas, size));
}

}  // namespace
}  // namespace Korvan::SDK
