#pragma once
// Text and file-system extensions. A null text is an empty optional; texts are UTF-8. The
// file-system operations act only inside the paths the caller names: a symbolic link met inside
// a tree is counted, deleted or copied as a link and never followed.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/extensions/UnicodeText.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Task.h"
#include "platform/render/Resources.h"

namespace Korvan::Common::SDK {

// A directory that an operation needs is not there.
class DirectoryNotFoundException : public Exception {
public:
    using Exception::Exception;
};

// The parts of an absolute URI, as parsed from `original`.
struct Uri {
    std::string original;
    std::string scheme;
    std::optional<std::string> authority;  // after "//", when there is one
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

namespace StringEx {

using Text = std::optional<std::string_view>;

// True when both are null, false when only one is; otherwise the texts lower-cased by the
// current locale are compared.
bool EqualsIgnoreCase(Text str, Text other);
// Not blank and made of decimal digits only, in any script (no sign, no point).
bool IsInteger(Text s);
// Not blank and a well-formed absolute or relative URI.
bool IsURL(Text url);
// `uri` is set to null, then to the parse of `url` as an absolute URI; answers whether the text
// is well formed. A text that does not parse gives false.
bool IsURL(Text url, std::optional<Uri>& uri);
// Title case by the current locale: each word's first letter upper case, the rest lower case;
// words wholly in upper case (acronyms) stay. A blank text comes back unchanged.
std::string ToTitleCase(std::string_view text);
// `str` without any white-space character; null for null.
std::optional<std::string> TrimAll(Text str);
// Whether a loaded module carries run-time type information for the class of that fully
// qualified name ("std::runtime_error", "Korvan::Engine::Entity" or with dots); false for a
// blank name. Only classes with such information (polymorphic ones) can be found.
bool ExistsType(Text fullyQualifiedTypeName);

// A path without an extension counts as a directory; with `isCreate` it is created when missing.
// False for a blank path, for a path with an extension and on any error.
bool IsDirectory(Text dir, bool isCreate);
// A path with an extension counts as a file path; with `isCreateDir` the answer is IsDirectory of
// its directory part, with creation. False for a blank path and on any error.
bool IsPath(Text path, bool isCreateDir);
// The files in `dir` (or in its whole tree) whose names match `searchPattern` ("*" any run of
// characters, "?" one character); 0 unless `dir` counts as a directory and exists. Errors while
// reading are passed on.
std::size_t GetFileCount(Text dir, std::string_view searchPattern, SearchOption searchOption);
// When `dir` counts as a directory and exists: deletes its files whose extension (".txt")
// equals `extension` ignoring case (every file for a null extension), then, with
// `includeFolder`, every subdirectory with its contents. Errors are passed on.
void DeleteAllFiles(Text dir, Text extension, bool includeFolder);
// Copies the files of a directory (and, with `copySubDirs`, its whole tree) into `destDirName`,
// created with its parents, replacing files there. A missing source is a
// DirectoryNotFoundException; the source itself as destination, or a destination inside the
// source when copying subdirectories (which would copy itself without end), is an
// ArgumentException. Other errors are passed on.
void CopyDirectoryTo(std::string_view sourceDirName, std::string_view destDirName, bool copySubDirs);

// Loads the world's built-in resource at `resoucePath` off the frame loop and yields it when it
// is exactly a T; null for a blank path, an unknown path or an asset of another type. An error of
// the load faults the task. The path is taken by value: the task outlives the caller's text.
template <class T>
Engine::Task<std::shared_ptr<T>> LoadResourceAsync(std::string resoucePath) {
    if (UnicodeText::IsBlank(resoucePath)) co_return nullptr;
    Engine::ResourceRequest request = Engine::Resources::Get().LoadAsync(resoucePath);
    // A named awaitable: GCC 12 frees a lambda temporary of a co_await expression twice.
    const Engine::Until loaded{[request] { return request.done(); }};
    co_await loaded;
    co_return request.Result().template As<T>();
}

}  // namespace StringEx
}  // namespace Korvan::Common::SDK
