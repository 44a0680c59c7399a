// Sprite-atlas look-ups and picks, pointer-event and toggle binding, texture load / save / sprite.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "kit/ui/EventTriggerEx.h"
#include "kit/ui/SpriteAtlasEx.h"
#include "kit/ui/TextureEx.h"
#include "kit/ui/ToggleEx.h"
#include "platform/engine/Debug.h"
#include "platform/render/AssetJobs.h"
#include "platform/render/Button.h"
#include "platform/render/PngReader.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {
using Engine::EventTriggerType;
using Engine::LogType;
using Engine::Sprite;
using Engine::SpriteAtlas;
using Engine::Texture2D;

std::shared_ptr<Sprite> Named(const std::string& name) { return Sprite::FromPixels(name, 1, 1, {0, 0, 0, 255}); }

// Four sprites "0" ... "3" packed in reverse, plus "a_c_2", so names and packing order differ.
SpriteAtlas FourAndOneNamed() {
    // The packing index and the name disagree on purpose: index 0 is the sprite "3" and index 2 is
    // the sprite "1", so a look-up by the wrong one returns a different sprite.
    return SpriteAtlas("Atlas", {Named("3"), Named("2"), Named("1"), Named("0"), Named("a_c_2")});
}

std::filesystem::path TempDir() {
    // The process id and the test name keep parallel runs apart, and whatever an earlier run left
    // under the same name is cleared first.
    auto dir = std::filesystem::temp_directory_path() /
               ("korvan_asset_ext_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Texture2D Pattern() {
    Texture2D t(4, 3, "Pattern");
    // Colour changes along both axes, so an image that comes back flipped, transposed or with rows
    // out of order does not compare equal.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, {x / 3.0f, y / 2.0f, 1.0f - x / 3.0f, 1.0f});
    return t;
}

class AssetExtensionTest : public Testing::TestWorld {};

TEST_F(AssetExtensionTest, SpriteNamesSkipBlankKeys) {
    const SpriteAtlas atlas = FourAndOneNamed();
    const std::vector<std::string> keys{"a", "", " \t", "c"};
    struct Case {
        int index;
        std::vector<std::string> keys;
        std::optional<std::string> name;
    } cases[] = {
        {2, {}, "2"}, {2, keys, "a_c_2"}, {0, {"x", "y"}, "x_y_0"}, {-1, {}, std::nullopt}, {5, {}, std::nullopt},
    };
    // A name is the keys that are not blank, joined by underscores, with the index at the end: "a"
    // and "c" with index 2 give "a_c_2". The index must lie within the five sprites, 0 to 4, but
    // the name need not exist, as "x_y_0" shows.
    for (const Case& c : cases) EXPECT_EQ(SpriteAtlasEx::GetSpriteName(&atlas, c.index, c.keys), c.name) << c.index;
    EXPECT_EQ(SpriteAtlasEx::GetSpriteName(nullptr, 0), std::nullopt);
}

TEST_F(AssetExtensionTest, SpritesByIndexWithAndWithoutKeys) {
    const SpriteAtlas atlas = FourAndOneNamed();
    const std::vector<std::string> keys{"a", " ", "c"};
    // Without keys the index counts in packing order. With keys it becomes part of a name that is
    // then looked up, so an index in range can still find nothing.
    EXPECT_EQ(SpriteAtlasEx::GetSprite(&atlas, 0)->name(), "3");  // packing order, not names
    EXPECT_EQ(SpriteAtlasEx::GetSprite(&atlas, 2, keys)->name(), "a_c_2");
    EXPECT_EQ(SpriteAtlasEx::GetSprite(&atlas, 1, keys), nullptr);  // no sprite "a_c_1"
    EXPECT_EQ(SpriteAtlasEx::GetSprite(&atlas, 5), nullptr);
    const SpriteAtlas empty("Empty");
    EXPECT_EQ(SpriteAtlasEx::GetSprite(&empty, 0), nullptr);
    EXPECT_EQ(SpriteAtlasEx::Random(&empty), nullptr);
    EXPECT_EQ(SpriteAtlasEx::Random(nullptr), nullptr);
}

TEST_F(AssetExtensionTest, RandomPicksStayInsideMaxAndRefuseAMaxBeyondTheAtlas) {
    const SpriteAtlas atlas("Four", {Named("0"), Named("1"), Named("2"), Named("3")});
    std::set<std::string> seen;
    // A maximum of 2 limits the pick to the first two sprites. With 200 draws the chance of
    // missing one of them is negligible, so the exact set can be compared.
    for (int i = 0; i < 200; ++i) seen.insert(SpriteAtlasEx::Random(&atlas, 2, {})->name());
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1"}));
    // The set still holds the two names from the first loop, so this one has to add the other two.
    for (int i = 0; i < 200; ++i) seen.insert(SpriteAtlasEx::Random(&atlas)->name());
    EXPECT_EQ(seen.size(), 4u);

    EXPECT_EQ(SpriteAtlasEx::Random(&atlas, 0, {}), nullptr);
    // Counted before the oversized requests, to show that a maximum of zero is refused without a
    // warning. Each of the two requests for 5 out of 4 then adds one.
    EXPECT_EQ(Engine::Debug::Count(LogType::Warning), 0);
    EXPECT_EQ(SpriteAtlasEx::Random(&atlas, 5, {}), nullptr);
    EXPECT_EQ(SpriteAtlasEx::Random(&atlas, 5, 2, false), std::nullopt);
    EXPECT_EQ(Engine::Debug::Count(LogType::Warning, "max 5 exceeds the 4 sprites of atlas \"Four\""), 2);
}

TEST_F(AssetExtensionTest, SeveralRandomSpritesAreDistinctAndSortedOnRequest) {
    const SpriteAtlas atlas("Four", {Named("0"), Named("1"), Named("2"), Named("3")});
    // Three distinct picks land in order by chance one time in six, so a single round could pass
    // without any sorting; twenty in a row could not in practice.
    for (int round = 0; round < 20; ++round) {
        const auto sorted = SpriteAtlasEx::Random(&atlas, 4, 3, true);
        ASSERT_TRUE(sorted.has_value());
        ASSERT_EQ(sorted->size(), 3u);
        // The comparison is strict, so it rules out duplicates as well as a wrong order.
        EXPECT_LT((*sorted)[0]->name(), (*sorted)[1]->name());
        EXPECT_LT((*sorted)[1]->name(), (*sorted)[2]->name());
    }
    struct Case {
        const SpriteAtlas* atlas;
        // The four refusals are a request for no sprites, a maximum of zero, no atlas, and three
        // distinct sprites wanted from a range of two.
        int max, requirement;
    } refused[] = {{&atlas, 4, 0}, {&atlas, 0, 1}, {nullptr, 4, 1}, {&atlas, 2, 3}};
    for (const Case& c : refused)
        EXPECT_EQ(SpriteAtlasEx::Random(c.atlas, c.max, c.requirement, false), std::nullopt) << c.max << " " << c.requirement;
}

TEST_F(AssetExtensionTest, EachBindAddsAnEntryAndTheSenderIsPassedOn) {
    auto* button = World().CreateEntity("Button")->AddComponent<Engine::Button>();
    int calls = 0;
    Engine::Button* sender = nullptr;
    EventTriggerEx::Bind(button, EventTriggerType::PointerDown, [&] { ++calls; });
    EventTriggerEx::Bind(button, EventTriggerType::PointerDown, [&] { ++calls; });
    EventTriggerEx::Bind(button, EventTriggerType::PointerUp, [&](Engine::Button* b) { sender = b; });
    // An empty function adds no entry, which is why three entries are counted below and not four.
    EventTriggerEx::Bind(button, EventTriggerType::PointerUp, std::function<void()>{});  // no action: nothing
    // The button was made without a trigger, so the first Bind has to add one. The later ones must
    // find and reuse it, or the entries would be spread over several triggers.
    auto* trigger = button->GetEntity().GetComponent<Engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggers().size(), 3u);
    trigger->Raise(EventTriggerType::PointerDown, {});
    EXPECT_EQ(calls, 2);
    // Raising PointerDown must leave the PointerUp entry alone, so no sender has been recorded
    // yet.
    EXPECT_EQ(sender, nullptr);
    trigger->Raise(EventTriggerType::PointerUp, {});
    EXPECT_EQ(sender, button);

    Engine::Entity* plain = World().CreateEntity("Plain");
    EventTriggerEx::Bind(plain, EventTriggerType::Submit, [&] { throw std::runtime_error("bound action failed"); });
    EventTriggerEx::Bind(plain, EventTriggerType::Submit, [&] { ++calls; });
    plain->GetComponent<Engine::EventTrigger>()->Raise(EventTriggerType::Submit, {});
    EXPECT_EQ(calls, 3);  // the throwing action was reported; the next one ran
    // The casts choose the overload, since a bare nullptr does not say which kind of target is
    // meant. Both calls have to return without binding anything.
    EventTriggerEx::Bind(static_cast<Engine::Entity*>(nullptr), EventTriggerType::Submit, [&] { ++calls; });
    EventTriggerEx::Bind(static_cast<Engine::Button*>(nullptr), EventTriggerType::Submit, [&] { ++calls; });
}

TEST_F(AssetExtensionTest, ABoundToggleReportsItsOnState) {
    auto* toggle = World().CreateEntity("Toggle")->AddComponent<Engine::Toggle>();
    std::vector<bool> told;
    ToggleEx::Bind(toggle, [&](bool on) { told.push_back(on); });
    ToggleEx::Bind(nullptr, [&](bool on) { told.push_back(on); });
    toggle->Click();
    // A change made from code is reported just like a click, and the action receives the new
    // state, not the fact of a click.
    toggle->SetIsOn(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(AssetExtensionTest, LoadReadsAPngFileAndLeavesTheTextureOnBadFiles) {
    const auto dir = TempDir();
    const Texture2D original = Pattern();
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before Load opens it.
        std::ofstream(dir / "good.png", std::ios::binary).write(reinterpret_cast<const char*>(original.EncodeToPNG().data()),
                                                             static_cast<std::streamsize>(original.EncodeToPNG().size()));
        // The first eight bytes are a valid PNG signature, so the file can be read and is
        // recognised, and the failure comes only in decoding what follows.
        std::ofstream(dir / "damaged.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    }
    Texture2D texture(1, 1);
    TextureEx::Load(&texture, (dir / "good.png").string());
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.pixels(), original.pixels());

    Texture2D untouched(2, 2);
    // Covers an empty path, a blank one, a missing file and a directory. None of them may change
    // the texture.
    for (const std::string& path : std::vector<std::string>{"", "  ", (dir / "absent.png").string(), dir.string()}) TextureEx::Load(&untouched, path);
    EXPECT_EQ(untouched.width(), 2);
    EXPECT_EQ(Engine::Debug::Count(LogType::Warning), 0);  // read errors are swallowed

    TextureEx::Load(&untouched, (dir / "damaged.png").string());
    EXPECT_EQ(untouched.width(), 2);
    // Unlike a file that cannot be read, one that cannot be decoded gives a warning, and the
    // warning names the path.
    EXPECT_EQ(Engine::Debug::Count(LogType::Warning, (dir / "damaged.png").string()), 1);
    TextureEx::Load(nullptr, (dir / "good.png").string());
    std::filesystem::remove_all(dir);
}

TEST_F(AssetExtensionTest, SaveAsyncWritesOffTheCallingThreadAndCompletes) {
    const auto dir = TempDir();
    const auto file = dir / "saved.png";
    Texture2D texture = Pattern();
    auto task = TextureEx::SaveAsync(&texture, file.string());
    texture.SetPixel(0, 0, Engine::Color::Red());  // after the call: not in the file
    // Completion is waited for by running frames, not by blocking, so the world keeps turning
    // while the file is written.
    FramesUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    Texture2D loaded(1, 1);
    TextureEx::Load(&loaded, file.string());
    // Compared with a fresh pattern because the texture itself now has a red pixel. The pixels
    // must have been taken when SaveAsync was called, not when the file was written.
    EXPECT_EQ(loaded.pixels(), Pattern().pixels());

    // Into a FIFO the write can only finish once someone reads: had SaveAsync written on this
    // thread it would not have returned. A watchdog reads after a while so a fault cannot hang.
    const auto fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Both flags are shared between the test's thread and the watchdog, so they have to be atomic.
    std::atomic<bool> returned{false}, rescued{false};
    std::thread watchdog([&] {
        // Waits at most 500 times 10 ms, about five seconds, and stops early once SaveAsync has
        // returned.
        for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned) {
            rescued = true;
            // Opening the pipe for reading releases a writer stuck on it, and draining it lets
            // that writer finish. The rescued flag then fails the test.
            std::ifstream drain(fifo, std::ios::binary);
            std::string ignored((std::istreambuf_iterator<char>(drain)), std::istreambuf_iterator<char>());
        }
    });
    auto piped = TextureEx::SaveAsync(&texture, fifo.string());
    returned = true;
    // The join must come before the assertion: a failed ASSERT leaves the function, and destroying
    // a thread that is still joinable ends the program.
    watchdog.join();
    ASSERT_FALSE(rescued) << "SaveAsync blocked its caller";
    // The pipe has to be read before the task is waited for, since the write cannot finish without
    // a reader. The read ends when the writer closes its side, so the bytes are the whole file.
    std::ifstream in(fifo, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D fromPipe(1, 1);
    fromPipe.LoadImage(bytes, "pipe");
    // The red pixel was set before this second save, so here the file must match the texture as it
    // now stands.
    EXPECT_EQ(fromPipe.pixels(), texture.pixels());
    FramesUntil([&] { return piped.IsCompleted(); });
    ASSERT_TRUE(piped.IsCompleted());
    EXPECT_TRUE(piped.Result());
    std::filesystem::remove_all(dir);
}

TEST_F(AssetExtensionTest, SaveAsyncGivesFalseForNothingToWriteOrAFailedWrite) {
    Texture2D texture = Pattern();
    auto none = TextureEx::SaveAsync(nullptr, "x.png");
    auto blank = TextureEx::SaveAsync(&texture, " ");
    // No frame has been run, so both tasks must come back already completed when there is nothing
    // to write.
    ASSERT_TRUE(none.IsCompleted() && blank.IsCompleted());
    EXPECT_FALSE(none.Result());
    EXPECT_FALSE(blank.Result());
    // New directories and files cannot be made under /proc even with full rights, so the write
    // fails whichever user runs the test.
    const std::string unwritable = "/proc/korvan_no_such_dir/shot.png";
    auto failed = TextureEx::SaveAsync(&texture, unwritable);
    FramesUntil([&] { return failed.IsCompleted(); });
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(Engine::Debug::Count(LogType::Error, unwritable), 1);
}

TEST_F(AssetExtensionTest, ToSpriteCoversTheWholeTexture) {
    const Texture2D texture = Pattern();
    const auto sprite = TextureEx::ToSprite(&texture);
    ASSERT_NE(sprite, nullptr);
    // The sprite covers all 4 by 3 pixels. The pivot is a fraction of that size, so 0.5 is the
    // middle, and at 100 pixels per unit the sprite measures 0.04 by 0.03 units.
    EXPECT_EQ(sprite->rect(), (Engine::Rect{0, 0, 4, 3}));
    EXPECT_EQ(sprite->pivot(), Engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->pixels(), texture.pixels());
    EXPECT_EQ(TextureEx::ToSprite(nullptr), nullptr);
}

}  // namespace
}  // namespace Korvan::SDK
