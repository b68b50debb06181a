/*
 * Finds ICC profile files in an ordered list of folders and maps listed names back to paths.
 * DefaultFolders builds that list from HOME and the XDG variables. Enumerate walks the folders in
 * order through ListFolder, sharing one set of seen names, so the first folder holding a relative
 * name wins. Resolve tries the folders in the same order. Each walk is bounded in depth, in names
 * listed and in entries visited.
 */
#include "profiles/ProfileFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <system_error>
#include <utility>

namespace quillon {
namespace fs = std::filesystem;
namespace {

// The extension is lowercased, so .ICC and .Icm also match; tolower is given an unsigned char
// value.
bool HasIccExtension(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".icc" || ext == ".icm";
}

// An unset variable and an empty one both give an empty string, which callers treat as absent.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void ListFolder(const fs::path& folder, std::set<std::string>& seen, std::vector<std::string>& names)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    // This folder's share is counted from the names already listed and capped by the overall
    // total. For example, with 95,000 names listed, the limit is min(100000, 105000) = 100000, so
    // this folder adds at most 5,000.
    const std::size_t limit = std::min(ProfileFolders::kMaxListedProfiles, names.size() + ProfileFolders::kMaxListedPerFolder);
    std::size_t visited = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // Directory links are not followed, so a link cycle cannot trap the walk.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // `visited` counts entries of every kind, so a folder full of non-profile files still
        // stops after kMaxVisitedPerFolder entries.
        if (names.size() >= limit || ++visited > ProfileFolders::kMaxVisitedPerFolder)
            return;
        // Top-level entries have depth 0. An entry at kMaxFolderDepth is still examined, but a
        // folder there is not entered.
        if (it.depth() >= ProfileFolders::kMaxFolderDepth)
            it.disable_recursion_pending();
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || !HasIccExtension(it->path()))
            continue; // dangling links land here too
        // The relative generic path is both the listed name and the key that removes duplicates
        // across folders.
        std::string name = it->path().lexically_relative(folder).generic_string();
        if (!name.empty() && seen.insert(name).second)
            names.push_back(std::move(name));
    }
}

} // namespace

ProfileFolders::ProfileFolders(std::vector<fs::path> folders) : m_folders(std::move(folders)) {}

std::vector<fs::path> ProfileFolders::DefaultFolders()
{
    std::vector<fs::path> folders;
    const std::string home = Environment("HOME");
    const std::string dataHome = Environment("XDG_DATA_HOME");
    // Relative XDG entries are invalid by the freedesktop rules and ignored.
    fs::path userData;
    // Only an absolute XDG_DATA_HOME is used; otherwise the fallback is HOME/.local/share.
    if (!dataHome.empty() && dataHome.front() == '/')
        userData = dataHome;
    else if (!home.empty())
        userData = fs::path(home) / ".local/share";
    if (!userData.empty()) {
        folders.push_back(userData / "icc");
        folders.push_back(userData / "color/icc");
    }
    if (!home.empty())
        folders.push_back(fs::path(home) / ".color/icc");
    std::string dataDirs = Environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // The `<=` makes a trailing empty field count as an entry. For "/a::b:", "/a" is kept, while
    // both empty fields and the relative "b" are skipped.
    while (start <= dataDirs.size()) {
        std::size_t end = dataDirs.find(':', start);
        if (end == std::string::npos)
            end = dataDirs.size();
        const std::string dir = dataDirs.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/')
            folders.push_back(fs::path(dir) / "color/icc");
        start = end + 1;
    }
    // colord's store of the profiles it was given (system-wide, written by the daemon).
    folders.push_back("/var/lib/color/icc");
    return folders;
}

void ProfileFolders::Enumerate(std::vector<std::string>& names) const
{
    names.clear();
    std::set<std::string> seen;
    for (const auto& folder : m_folders)
        ListFolder(folder, seen, names);
}

fs::path ProfileFolders::Resolve(const std::string& nameOrPath, bool& followLink) const
{
    // Stays true for an empty name and for an absolute path.
    followLink = true;
    if (nameOrPath.empty())
        return {};
    const fs::path path(nameOrPath);
    if (path.is_absolute())
        return path;
    // A listed name stays inside its folder.
    for (const auto& part : path)
        if (part == "..")
            return {};
    for (const auto& folder : m_folders) {
        std::error_code ec;
        fs::path candidate = folder / path;
        // is_regular_file follows links, so a link to a file qualifies, and is_symlink then tells
        // whether the candidate itself is a link. An error counts as not found, and the next
        // folder is tried.
        if (fs::is_regular_file(candidate, ec)) {
            followLink = fs::is_symlink(candidate, ec);
            return candidate;
        }
    }
    return {};
}

} // namespace quillon
