// Text and file-system extensions.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kit/extensions/StringEx.h"

namespace Korvan::Common::SDK {
namespace {

namespace fs = std::filesystem;
using StringEx::Text;

// The rows hold Text, which can be null as well as empty, and both count as not an integer. A
// sign, a decimal point or a letter is enough to fail. The superscript two (U+00B2) fails because
// it is a digit-like symbol but not a decimal digit.
TEST(StringTextTest, IntegerUrlCaseAndWhiteSpace) {
    struct Row {
        Text text;
        bool expected;
    };
    // "٠٧" is Arabic-Indic 07, "０７" full-width 07: decimal digits of other scripts count.
    for (const Row& r : std::vector<Row>{{"007", true}, {"\u0660\u0667", true}, {"\uFF10\uFF17", true}, {"-1", false},
                                         {"1.0", false}, {" ", false}, {"", false}, {std::nullopt, false},
                                         {"12a", false}, {"\u00B2", false}})
        EXPECT_EQ(StringEx::IsInteger(r.text), r.expected) << r.text.value_or("(null)");

    for (const Row& r : std::vector<Row>{{"https://example.com/a?b=1#c", true}, {"images/logo.png", true},
                                         {"mailto:someone@example.com", true}, {"a b", false}, {"http://", false},
                                         {"http://exa mple.com", false}, {"%zz", false}, {"   ", false},
                                         {std::nullopt, false}})
        EXPECT_EQ(StringEx::IsURL(r.text), r.expected) << r.text.value_or("(null)");

    // Starts engaged but empty, so the field checks below prove that the call filled it in.
    std::optional<Uri> uri = Uri{};
    EXPECT_TRUE(StringEx::IsURL("https://example.com:8080/path?q=1#top", uri));
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->scheme, "https");
    EXPECT_EQ(uri->authority, "example.com:8080");
    EXPECT_EQ(uri->path, "/path");
    EXPECT_EQ(uri->query, "q=1");
    EXPECT_EQ(uri->fragment, "top");
    // Parsed, but not well formed as written.
    EXPECT_FALSE(StringEx::IsURL("https://example.com/a b", uri));
    // The return value and the out parameter answer different questions: the raw space makes the
    // text badly formed, yet it still parses, so uri stays set. Callers must not take a set uri as
    // a yes.
    EXPECT_TRUE(uri);
    // With the out parameter an absolute URL is required, unlike the one-argument form above. A
    // failed parse also empties uri, so the value from the call before does not linger.
    EXPECT_FALSE(StringEx::IsURL("relative/path", uri));
    EXPECT_FALSE(uri);

    // Null equals only null. It is kept apart from the empty string in either argument position.
    EXPECT_TRUE(StringEx::EqualsIgnoreCase(std::nullopt, std::nullopt));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase("a", std::nullopt));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase(std::nullopt, ""));
    EXPECT_TRUE(StringEx::EqualsIgnoreCase("HeLLo", "hello"));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase("hello", "hell"));

    // White space goes from the middle as well as the ends, including the no-break space U+00A0
    // and the ideographic space U+3000. Null comes back as null, not as an empty string.
    EXPECT_EQ(StringEx::TrimAll("a \tb\r\n c\u00A0\u3000"), "abc");
    EXPECT_EQ(StringEx::TrimAll(std::nullopt), std::nullopt);

    // A word wholly in capitals, such as NASA, is kept as an acronym, while the mixed "wORLD" is
    // lowered after its first letter. Spacing and punctuation pass through unchanged.
    EXPECT_EQ(StringEx::ToTitleCase("hello wORLD, NASA rocks"), "Hello World, NASA Rocks");
    EXPECT_EQ(StringEx::ToTitleCase("  "), "  ");
}

TEST(StringTextTest, ExistsTypeFindsClassesWithTypeInformation) {
    EXPECT_TRUE(StringEx::ExistsType("std::runtime_error"));
    // A dot works as a namespace separator just like the double colon.
    EXPECT_TRUE(StringEx::ExistsType("std.exception"));
    EXPECT_FALSE(StringEx::ExistsType("std::NoSuchTypeHere"));
    EXPECT_FALSE(StringEx::ExistsType("Nowhere::Nothing"));
    // Text that cannot be a type name gives false, the same answer as an unknown type, and no
    // exception.
    EXPECT_FALSE(StringEx::ExistsType("not a name"));
    EXPECT_FALSE(StringEx::ExistsType(" "));
    EXPECT_FALSE(StringEx::ExistsType(std::nullopt));
}

// A fresh directory for one test, removed with everything in it afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps test processes running side by side out of each other's
        // trees. The remove_all that follows clears what an aborted run with the same id may have
        // left.
        m_Root = fs::temp_directory_path() / ("korvan_stringex_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }
    // At("") gives the root itself with a trailing separator, which is how the tests below name
    // the whole tree.
    std::string At(const std::string& relative) const { return (m_Root / relative).string(); }
    void Write(const std::string& relative, const std::string& content = "x") const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the next call looks at it. An existing file is overwritten.
        std::ofstream(At(relative)) << content;
    }
    fs::path m_Root;
};

TEST_F(FileSystemTest, DirectoriesAndPathsAreToldByTheirExtension) {
    // A name with an extension is taken as a file, so the answer is false and nothing is created
    // even though creation is asked for.
    EXPECT_FALSE(StringEx::IsDirectory(At("folder/file.txt"), true));
    EXPECT_FALSE(fs::exists(At("folder")));
    // For a file path only the parent folder is made; the file itself stays absent.
    EXPECT_TRUE(StringEx::IsPath(At("folder/file.txt"), true));
    EXPECT_TRUE(fs::is_directory(At("folder")));
    EXPECT_FALSE(fs::exists(At("folder/file.txt")));

    // Without the create flag the answer rests on the name alone: the folder need not exist and is
    // not made.
    EXPECT_TRUE(StringEx::IsDirectory(At("not/made"), false));
    EXPECT_FALSE(fs::exists(At("not")));
    EXPECT_TRUE(StringEx::IsDirectory(At("made/deep"), true));
    EXPECT_TRUE(fs::is_directory(At("made/deep")));
    EXPECT_FALSE(StringEx::IsDirectory("  ", true));
    EXPECT_FALSE(StringEx::IsPath(std::nullopt, true));
    // The folder exists by now, but its name has no extension, so it does not count as a file
    // path.
    EXPECT_FALSE(StringEx::IsPath(At("folder"), false));
    // Creation under a file fails: any error gives false.
    Write("plainfile");
    EXPECT_FALSE(StringEx::IsDirectory(At("plainfile/sub"), true));
}

TEST_F(FileSystemTest, FileCountDeleteAndCopyStayInsideTheNamedTree) {
    Write("a.txt");
    Write("b.TXT");
    Write("c.log");
    Write("sub/d.txt");
    Write("sub/deeper/e.txt");
    // Outside the tree, reachable through links inside it.
    const fs::path outside = m_Root.parent_path() / (m_Root.filename().string() + "_outside");
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside / "kept.txt") << "keep";
    fs::create_directory_symlink(outside, At("linkdir"));
    fs::create_symlink(outside / "kept.txt", At("link.txt"));

    // The pattern is matched with case, so b.TXT is left out here, although DeleteAllFiles below
    // ignores case.
    EXPECT_EQ(StringEx::GetFileCount(At(""), "*.txt", SearchOption::TopDirectoryOnly), 2u);  // a.txt, link.txt
    EXPECT_EQ(StringEx::GetFileCount(At(""), "*", SearchOption::AllDirectories), 6u);  // the directory link is not walked
    // The question mark stands for exactly one character: a, d and e match, link.txt does not.
    EXPECT_EQ(StringEx::GetFileCount(At(""), "?.txt", SearchOption::AllDirectories), 3u);
    // A missing root, or a root that is a file, counts as zero instead of raising an error.
    EXPECT_EQ(StringEx::GetFileCount(At("missing"), "*", SearchOption::AllDirectories), 0u);
    EXPECT_EQ(StringEx::GetFileCount(At("a.txt"), "*", SearchOption::AllDirectories), 0u);

    // The link in the source leads to the directory that holds the destination, so walking it
    // would make the copy read its own output.
    StringEx::CopyDirectoryTo(At(""), (outside / "copy").string(), true);
    EXPECT_TRUE(fs::exists(outside / "copy/sub/deeper/e.txt"));
    EXPECT_TRUE(fs::is_symlink(outside / "copy/linkdir"));  // copied as a link, not walked
    EXPECT_TRUE(fs::is_symlink(outside / "copy/link.txt"));
    StringEx::CopyDirectoryTo(At("sub"), (outside / "flat").string(), false);
    EXPECT_TRUE(fs::exists(outside / "flat/d.txt"));
    EXPECT_FALSE(fs::exists(outside / "flat/deeper"));
    // Copying again replaces files.
    Write("sub/d.txt", "new");
    StringEx::CopyDirectoryTo(At("sub"), (outside / "flat").string(), false);
    std::string content;
    std::ifstream(outside / "flat/d.txt") >> content;
    EXPECT_EQ(content, "new");

    StringEx::DeleteAllFiles(At(""), ".txt", false);
    EXPECT_FALSE(fs::exists(At("a.txt")));
    EXPECT_FALSE(fs::exists(At("b.TXT")));  // the extension is compared ignoring case
    EXPECT_FALSE(fs::is_symlink(At("link.txt")));
    EXPECT_TRUE(fs::exists(At("c.log")));
    EXPECT_TRUE(fs::exists(At("sub/d.txt")));
    // A null extension matches every file, and the recursive call removes the subfolders too,
    // while the named root itself stays.
    StringEx::DeleteAllFiles(At(""), std::nullopt, true);
    EXPECT_TRUE(fs::is_empty(m_Root));
    EXPECT_TRUE(fs::exists(outside / "kept.txt"));  // links were removed, their targets kept
    fs::remove_all(outside);
}

TEST_F(FileSystemTest, CopyReportsAMissingSourceAndADestinationInsideIt) {
    // Caught by hand because the message is checked as well: it must end with the source path as
    // it was passed in.
    try {
        StringEx::CopyDirectoryTo(At("nope"), At("dest"), true);
        FAIL() << "no error";
    } catch (const DirectoryNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + At("nope"));
    }
    Write("src/a.txt");
    EXPECT_THROW(StringEx::CopyDirectoryTo(At("src"), At("src/inner"), true), ArgumentException);
    // Source and destination being the same is refused even without recursion, unlike a
    // destination below the source, which is allowed for a files-only copy.
    EXPECT_THROW(StringEx::CopyDirectoryTo(At("src"), At("src"), false), ArgumentException);
    // The refusal comes before any folder is made, so a rejected call leaves the source tree as it
    // was.
    EXPECT_FALSE(fs::exists(At("src/inner")));
    StringEx::CopyDirectoryTo(At("src"), At("src/inner"), false);  // files only: no recursion into itself
    EXPECT_TRUE(fs::exists(At("src/inner/a.txt")));
}

}  // namespace
}  // namespace Korvan::Common::SDK
