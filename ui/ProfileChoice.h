#pragma once
#include <vector>

#include "profiles/ColourServices.h"
#include "profiles/ProfileRecord.h"
#include "ui/ViewerEnvironment.h"

class QWidget;

namespace quillon {

// The add-profile dialog run modally.
ProfileChoice RunAddProfileDialog(QWidget* parent, const ColourServices& services);

// The named-colour profile list, built under the list-building progress box.
std::vector<ProfileRecord> BuildNcpListUnderProgressBox(QWidget* parent, const ColourServices& services);

} // namespace quillon
