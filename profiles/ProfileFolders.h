#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

// The folders installed profiles are found in, their walk and the resolution of a listed
// name back to its file.
class ProfileFolders {
public:
    // Bounds on a folder walk, so a hostile tree cannot make enumeration run away.
    static constexpr int kMaxFolderDepth = 16;
    static constexpr std::size_t kMaxListedProfiles = 100000;
    // Each folder's share, so one flooded folder cannot hide the folders after it: at most
    // this many names listed, and this many entries of any kind visited, per folder.
    static constexpr std::size_t kMaxListedPerFolder = 10000;
    static constexpr std::size_t kMaxVisitedPerFolder = 100000;

    // Searched in order; an earlier folder hides the same listed name in a later one.
    explicit ProfileFolders(std::vector<std::filesystem::path> folders = DefaultFolders());

    // In this order, the user's folders before the system's:
    //   $XDG_DATA_HOME/icc and $XDG_DATA_HOME/color/icc (XDG_DATA_HOME defaults to
    //   ~/.local/share), ~/.color/icc,
    //   <dir>/color/icc for each $XDG_DATA_DIRS entry (/usr/local/share:/usr/share),
    //   /var/lib/color/icc (colord's store).
    // So a user's copy hides an installed profile listed under the same name.
    static std::vector<std::filesystem::path> DefaultFolders();

    const std::vector<std::filesystem::path>& Folders() const { return m_folders; }

    // Every .icc/.icm file (any case) under the folders, recursively, named by its path relative
    // to its folder with '/' separators. Unreadable folders and dangling links are skipped.
    // Within the bounds above: each folder's walk ends at its share, the whole list at
    // kMaxListedProfiles. Throws only when memory runs out.
    void Enumerate(std::vector<std::string>& names) const;

    // A listed name resolves through the folders in order (never out of them through "..");
    // an absolute path stands for itself. An empty path when nothing is there. followLink
    // tells whether the file may be reached through a final link: a listed name only when
    // the folder holds a link there now, a path given whole always.
    std::filesystem::path Resolve(const std::string& nameOrPath, bool& followLink) const;

private:
    std::vector<std::filesystem::path> m_folders;
};

} // namespace quillon
