/*
 * Runs the profile dialogs and list building for the viewer, turning the add dialog's outcome into
 * a ProfileChoice.
 */
#include "ui/ProfileChoice.h"

#include "profiles/AddProfileDlg.h"
#include "profiles/BuildProfileListDlg.h"
#include "profiles/ProfileCatalogue.h"

namespace quillon {

ProfileChoice RunAddProfileDialog(QWidget* parent, const ColourServices& services)
{
    const ProfileCatalogue catalogue(services);
    CAddProfileDlg dialog(catalogue, parent);
    ProfileChoice choice;
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    // A cancelled dialog gives an empty choice; browsed files, when there are any, take the place
    // of the chosen catalogue record.
    if (dialog.BrowsedFiles().empty())
        choice.record = dialog.ChosenProfile();
    else
        choice.files = dialog.BrowsedFiles();
    return choice;
}

std::vector<ProfileRecord> BuildNcpListUnderProgressBox(QWidget* /*parent*/, const ColourServices& services)
{
    return BuildProfileList(ProfileCatalogue(services), ProfileListKind::NamedColour);
}

} // namespace quillon
