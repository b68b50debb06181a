#pragma once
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

// The add-profile dialog run modally.
ProfileChoice RunAddProfileDialog(QWidget* parent, const ColourServices& services);

// The named-colour profile list, built under the list-building progress box (text 1011).
std::vector<ProfileRecord> BuildNcpListUnderProgressBox(QWidget* parent, const ColourServices& services);

} // namespace quillon
