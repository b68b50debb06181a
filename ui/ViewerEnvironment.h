#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profiles/ColourServices.h"
#include "profiles/ProfileRecord.h"

class QWidget;

namespace quillon {

// What the add-profile dialog ended with: a profile of its list (or one file browsed for,
// named by its full path), or several files browsed for at once (full paths, as bytes);
// neither when it was cancelled.
struct ProfileChoice {
    std::optional<ProfileRecord> record;
    std::vector<std::string> files;
};

// What the main window takes from outside; tests replace parts of it.
struct ViewerEnvironment {
    // Folder of GLP.icc, ending in '/'; bytes, as the file system names it.
    std::string applicationFolder;
    // Folders the catalogue lists and loads profiles from.
    ColourServices services;
    // Runs the add-profile dialog: the chosen record or browsed files, neither when it was
    // cancelled.
    std::function<ProfileChoice(QWidget* parent, const ColourServices& services)> chooseProfile;
    // Builds the named-colour profile list under its progress box.
    std::function<std::vector<ProfileRecord>(QWidget* parent, const ColourServices& services)>
        buildNcpList;
    // Worker threads of a gamut build; 0 = all cores.
    unsigned buildThreads = 0;

    // The application folder of the running application and the installed profiles; the
    // window uses the real dialogs for any seam left empty.
    static ViewerEnvironment Default();
};

} // namespace quillon
