/*
 * Tests text that may be missing (as a number, URI, type name or path) and counts, deletes or
 * copies the contents of directories that text names. Most functions turn away null or blank input
 * with a plain false, zero or no action, while CopyDirectoryTo throws. Case mapping runs code
 * point by code point through UnicodeText with a locale looked up on every call. The directory
 * functions examine an entry's own status before its target's, so a link to a directory is handled
 * as a link and its contents are not walked.
 */
#include "kit/extensions/StringEx.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <locale>
#include <system_error>
#include <vector>

#include "kit/extensions/UnicodeText.h"

namespace Korvan::Common::SDK::StringEx {
namespace fs = std::filesystem;
namespace {

// Missing text counts as blank, so a caller that gets false here may dereference the text.
bool Blank(Text text) { return !text || UnicodeText::IsBlank(*text); }

// The user's locale (LANG / LC_ALL), or the classic one when the environment names none that
// exists.
std::locale CurrentLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

// The result may differ in byte length from the input, so the reserve is a first estimate. The
// loop advances by the decoded length and relies on Decode reporting at least 1.
template <class F>
std::string MapCharacters(std::string_view text, F&& map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const UnicodeText::CodePoint cp = UnicodeText::Decode(text, i);
        UnicodeText::Encode(map(cp.value), out);
        i += cp.length;
    }
    return out;
}

std::string Lower(std::string_view text, const std::ctype<wchar_t>& ctype) {
    return MapCharacters(text, [&](char32_t c) { return static_cast<char32_t>(ctype.tolower(static_cast<wchar_t>(c))); });
}

// --- URIs (RFC 3986) -------------------------------------------------------------------------

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Every character is unreserved, reserved or part of a valid percent escape.
bool AllUriCharacters(std::string_view text) {
    constexpr std::string_view c_Allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must exist before they are read: in "a%2" the sign is at 1, and 1 + 2
            // reaches the size 3, so the text is refused.
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
            i += 2;
        } else if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c_Allowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The length of a scheme followed by ":" at the start of `text`, or 0.
std::size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsAsciiAlpha(text[0])) return 0;
    std::size_t i = 1;
    while (i < text.size() && (IsAsciiAlpha(text[i]) || IsAsciiDigit(text[i]) || text[i] == '+' || text[i] == '-' ||
                               text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':' ? i : 0;
}

// An absolute URI: a scheme, ":", then, after "//", an authority with a host (the "file" scheme
// may leave it empty), a path, a query and a fragment. Characters are checked for well-formedness
// separately.
std::optional<Uri> ParseAbsolute(std::string_view text) {
    const std::size_t schemeLength = SchemeLength(text);
    if (schemeLength == 0) return std::nullopt;
    Uri uri;
    uri.original = std::string(text);
    uri.scheme = std::string(text.substr(0, schemeLength));
    std::string_view rest = text.substr(schemeLength + 1);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // Without a delimiter find_first_of returns npos, which min cuts down to the whole rest.
        const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
        const std::string_view authority = rest.substr(0, end);
        std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
        // An IPv6 literal has colons of its own, so a host ending in "]" has no port to split off.
        // In "[::1]:80" the last colon is the one before the port, and 80 is checked for digits;
        // an empty port passes.
        if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos && !host.ends_with(']')) {
            for (char c : host.substr(colon + 1))
                if (!IsAsciiDigit(c)) return std::nullopt;
            host = host.substr(0, colon);
        }
        if (host.empty() && uri.scheme != "file") return std::nullopt;
        if (host.find_first_of(" <>\"{}|\\^`") != std::string_view::npos) return std::nullopt;
        uri.authority = std::string(authority);
        rest.remove_prefix(end);
    } else if (rest.empty()) {
        return std::nullopt;
    }
    // The fragment is cut off before the query is sought, because a "?" behind the "#" belongs to
    // the fragment: "p?q#f?g" gives query "q" and fragment "f?g".
    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        uri.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    uri.path = std::string(rest);
    return uri;
}

bool WellFormedRelative(std::string_view text) {
    // A relative reference whose first segment holds a ":" would read as a scheme.
    const std::size_t colon = text.find(':');
    // "a:b/c" is refused, while in "a/b:c" the slash at 1 comes before the colon at 3 and the text
    // passes.
    if (colon != std::string_view::npos && colon < std::min(text.find_first_of("/?#"), text.size())) return false;
    return AllUriCharacters(text) && std::ranges::count(text, '#') <= 1;
}

// ParseAbsolute splits at the first "#" and does not check the characters of path, query or
// fragment, so the character set and the single "#" are tested here.
bool WellFormedAbsolute(std::string_view text) {
    return ParseAbsolute(text).has_value() && AllUriCharacters(text) && std::ranges::count(text, '#') <= 1;
}

// --- Types --------------------------------------------------------------------------------

// The Itanium ABI symbol of the type information of a (non-template) class.
std::optional<std::string> TypeInfoSymbol(std::string_view name) {
    // The name is split at "." or "::" and each part is written behind its length: "A.Foo" and
    // "A::Foo" both give _ZTIN1A3FooE, a lone "Foo" gives _ZTI3Foo.
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.' || (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')) {
            if (current.empty()) return std::nullopt;
            parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next part
            // is collected.
            current.clear();
            // This step and the loop's own together pass both colons. A single colon does not get
            // here and is refused below as an invalid character.
            if (name[i] == ':') ++i;
            continue;
        }
        const char c = name[i];
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '_') return std::nullopt;
        current += c;
    }
    if (current.empty()) return std::nullopt;
    parts.push_back(std::move(current));
    const auto encode = [](const std::string& part) { return std::to_string(part.size()) + part; };
    std::string symbol = "_ZTI";
    // The ABI abbreviates std as St: "std.exception" gives _ZTISt9exception, and "std.a.B" gives
    // _ZTINSt1a1BE.
    if (parts.front() == "std") {
        parts.erase(parts.begin());
        if (parts.empty()) return std::nullopt;
        symbol += parts.size() == 1 ? "St" : "NSt";
        for (const auto& part : parts) symbol += encode(part);
        if (parts.size() > 1) symbol += "E";
    } else if (parts.size() == 1) {
        symbol += encode(parts.front());
    } else {
        symbol += "N";
        for (const auto& part : parts) symbol += encode(part);
        symbol += "E";
    }
    return symbol;
}

// --- Paths --------------------------------------------------------------------------------

// As .NET has it: a "." in the last segment that is not its last character.
bool HasExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    // ".config" and "a.txt" have an extension, "name." has none, and the dot in "v1.2/data" does
    // not count because it is in an earlier segment.
    return dot != std::string_view::npos && dot + 1 < last.size();
}

bool Matches(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-track point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing; its place and the current name position are kept for
            // a retry.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "a.b.txt" against "*.txt" the star grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars can match nothing and were skipped; any other pattern character left over
    // means the name was too short.
    return p == pattern.size();
}

bool IsLinkOrFile(const fs::directory_entry& entry) {
    const fs::file_status own = entry.symlink_status();
    if (fs::is_symlink(own)) {
        std::error_code ec;
        // A dangling link counts as a file: with an error code, status reports "not found" instead
        // of throwing, and that is not a directory.
        return !fs::is_directory(entry.status(ec));
    }
    return !fs::is_directory(own);
}

// The text must pass IsDirectory and the directory must exist on disk. A last segment such as
// "v1.2" reads as having an extension, so GetFileCount gives 0 for it and DeleteAllFiles does
// nothing.
bool ExistingDirectory(Text dir) {
    if (!IsDirectory(dir, false)) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(std::string(*dir)), ec);
}

// Copies one level and calls itself for subdirectories. The filesystem calls take no error code,
// so a failure throws and leaves behind what was copied up to then.
void CopyTree(const fs::path& source, const fs::path& dest, bool copySubDirs) {
    fs::create_directories(dest);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        // The entry's own status is needed, because the followed status of a link to a directory
        // would send the copy into the link's target.
        const fs::file_status own = entry.symlink_status();
        const fs::path target = dest / entry.path().filename();
        if (fs::is_symlink(own)) {
            // The link itself, so nothing outside the source tree is read.
            if (fs::exists(fs::symlink_status(target))) fs::remove(target);
            // copy_symlink fails on an existing target, which is why the old entry is removed
            // first.
            fs::copy_symlink(entry.path(), target);
        } else if (fs::is_regular_file(own)) {
            // Existing files are overwritten, so a copy can be repeated. Pipes, sockets and the
            // like fit no branch and are left out.
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        } else if (fs::is_directory(own) && copySubDirs) {
            CopyTree(entry.path(), target, true);
        }
    }
}

}  // namespace

bool EqualsIgnoreCase(Text str, Text other) {
    // Null equals null alone; null against an empty string is false.
    if (!str || !other) return !str && !other;
    const std::locale locale = CurrentLocale();
    // The facet belongs to the locale, so the locale stays in a named variable for as long as
    // ctype is used.
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    return Lower(*str, ctype) == Lower(*other, ctype);
}

bool IsInteger(Text s) { return !Blank(s) && UnicodeText::AllDecimalDigits(*s); }

bool IsURL(Text url) {
    if (Blank(url)) return false;
    // Relative references count as well, so "images/a.png" is accepted; the overload with a Uri
    // takes absolute ones alone.
    return WellFormedAbsolute(*url) || WellFormedRelative(*url);
}

bool IsURL(Text url, std::optional<Uri>& uri) {
    uri.reset();
    if (Blank(url)) return false;
    uri = ParseAbsolute(*url);
    return uri && WellFormedAbsolute(uri->original);
}

std::string ToTitleCase(std::string_view text) {
    if (UnicodeText::IsBlank(text)) return std::string(text);
    const std::locale locale = CurrentLocale();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    std::vector<char32_t> chars;
    for (std::size_t i = 0; i < text.size();) {
        const UnicodeText::CodePoint cp = UnicodeText::Decode(text, i);
        chars.push_back(cp.value);
        i += cp.length;
    }
    const auto isLetter = [&](char32_t c) { return ctype.is(std::ctype_base::alpha, static_cast<wchar_t>(c)); };
    const auto isUpper = [&](char32_t c) { return ctype.is(std::ctype_base::upper, static_cast<wchar_t>(c)); };
    std::string out;
    for (std::size_t i = 0; i < chars.size();) {
        if (!isLetter(chars[i])) {
            UnicodeText::Encode(chars[i++], out);
            continue;
        }
        // Apostrophes inside a word belong to it, so "don't" becomes "Don't" and not "Don'T".
        std::size_t end = i;
        while (end < chars.size() && (isLetter(chars[end]) || chars[end] == U'\'')) ++end;
        // A word whose letters are all uppercase is kept as it is: "hELLO NASA" becomes "Hello
        // NASA".
        const bool acronym = std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(i), chars.begin() + static_cast<std::ptrdiff_t>(end),
                                         [&](char32_t c) { return !isLetter(c) || isUpper(c); });
        for (std::size_t k = i; k < end; ++k) {
            const auto w = static_cast<wchar_t>(chars[k]);
            const wchar_t mapped = acronym ? w : (k == i ? ctype.toupper(w) : ctype.tolower(w));
            UnicodeText::Encode(static_cast<char32_t>(mapped), out);
        }
        i = end;
    }
    return out;
}

std::optional<std::string> TrimAll(Text str) {
    if (!str) return std::nullopt;
    return UnicodeText::RemoveWhiteSpace(*str);
}

bool ExistsType(Text fullyQualifiedTypeName) {
    if (Blank(fullyQualifiedTypeName)) return false;
    const auto symbol = TypeInfoSymbol(*fullyQualifiedTypeName);
    // RTLD_DEFAULT searches the symbols that loaded objects export, so a type whose type
    // information is not exported reads as absent.
    return symbol && dlsym(RTLD_DEFAULT, symbol->c_str()) != nullptr;
}

bool IsDirectory(Text dir, bool isCreate) {
    // Without isCreate only the form of the text is judged; the disk is not consulted.
    if (Blank(dir) || HasExtension(*dir)) return false;
    std::error_code ec;
    const fs::path path{std::string(*dir)};
    if (isCreate && !fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        // create_directories clears ec on success, so whatever is_directory left there for a
        // missing path does not count.
        if (ec) return false;
    }
    return true;
}

bool IsPath(Text path, bool isCreateDir) {
    if (Blank(path) || !HasExtension(*path)) return false;
    if (!isCreateDir) return true;
    const std::string directory = fs::path(std::string(*path)).parent_path().string();
    // For "out/log.txt" this checks and, if needed, creates "out". The view points into the local
    // string, which therefore has to outlive the call.
    return IsDirectory(std::string_view(directory), true);
}

std::size_t GetFileCount(Text dir, std::string_view searchPattern, SearchOption searchOption) {
    if (!ExistingDirectory(dir)) return 0;
    const fs::path root{std::string(*dir)};
    std::size_t count = 0;
    const auto consider = [&](const fs::directory_entry& entry) {
        // The pattern is compared with the file name alone, so "*.txt" also finds files in
        // subdirectories during a recursive count.
        if (IsLinkOrFile(entry) && Matches(entry.path().filename().string(), searchPattern)) ++count;
    };
    if (searchOption == SearchOption::AllDirectories) {
        // Directory links are not followed (the iterator's default).
        for (const auto& entry : fs::recursive_directory_iterator(root)) consider(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(root)) consider(entry);
    }
    return count;
}

void DeleteAllFiles(Text dir, Text extension, bool includeFolder) {
    if (!ExistingDirectory(dir)) return;
    const fs::path root{std::string(*dir)};
    const std::locale locale = CurrentLocale();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    // Entries are gathered before anything is removed, because it is unspecified whether an
    // iterator sees changes made to its directory meanwhile.
    std::vector<fs::path> files, folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::file_status own = entry.symlink_status();
        // A link to a directory is filed with the folders, so it stays unless includeFolder is
        // set.
        if (fs::is_directory(own) || (fs::is_symlink(own) && !IsLinkOrFile(entry)))
            folders.push_back(entry.path());
        else
            files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        // A null extension removes every gathered file. Otherwise the dot is part of the
        // comparison: ".TXT" matches "a.txt", while "txt" matches nothing.
        if (!extension || Lower(file.extension().string(), ctype) == Lower(*extension, ctype)) fs::remove(file);
    }
    // remove_all deletes a link to a directory as a link, and never walks out of the tree.
    if (includeFolder)
        for (const fs::path& folder : folders) fs::remove_all(folder);
}

void CopyDirectoryTo(std::string_view sourceDirName, std::string_view destDirName, bool copySubDirs) {
    const fs::path source{std::string(sourceDirName)};
    std::error_code ec;
    // Checked directly and not through ExistingDirectory, so a directory name with a dot is
    // accepted here.
    if (sourceDirName.empty() || !fs::is_directory(source, ec))
        throw DirectoryNotFoundException("Source directory does not exist or could not be found: " + std::string(sourceDirName));
    const fs::path dest{std::string(destDirName)};
    // Links and ".." are resolved as far as the path exists, so different spellings of one place
    // compare equal; the destination need not exist yet.
    const fs::path from = fs::weakly_canonical(source);
    const fs::path to = fs::weakly_canonical(dest);
    // Paths are compared name by name: "/a/bc" does not count as lying inside "/a/b", as it would
    // in a comparison of string prefixes.
    const auto [fromEnd, toIt] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
    // A trailing slash yields an empty last element, so "/a/b/" still equals "/a/b".
    const bool same = fromEnd == from.end() && (toIt == to.end() || toIt->empty());
    // A destination inside the source is refused only when subdirectories are copied, since the
    // copy could then descend into its own output.
    if (same || (fromEnd == from.end() && copySubDirs))
        throw ArgumentException("StringEx.CopyDirectoryTo: the destination " + std::string(destDirName) +
                                    " is or lies inside the source " + std::string(sourceDirName) + ".",
                                "destDirName");
    CopyTree(source, dest, copySubDirs);
}

}  // namespace Korvan::Common::SDK::StringEx
