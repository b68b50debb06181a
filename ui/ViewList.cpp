// The view list: adding and removing profiles.
#include <optional>
#include <string>
#include <vector>

#include <QItemSelectionModel>
#include <QTreeView>

#include "app/MessageBoxes.h"
#include "gamut/ProfileShape.h"
#include "profiles/LoadedProfile.h"
#include "profiles/ProfileFile.h"
#include "resources/StringIds.h"
#include "ui/SlotList.h"
#include "ui/ViewListPanel.h"
#include "ui/ViewerEnvironment.h"
#include "view3d/C3DScrollView.h"
#include "ui_ViewListPanel.h"

namespace quillon {

int ViewListPanel::LowestFreeShapeEntry() const
{
    for (int k = 0; k < kRows; ++k) {
        if (m_viewport->Shape(k)->inUse == 0)
            return k;
    }
    return -1;
}

void ViewListPanel::OnAdd()
{
    if (m_rows.Count() >= kRows) {
        WarningBox(ids::kMaxProfilesReached);
        return;
    }
    const std::optional<ProfileRecord> chosen = m_env.chooseProfile(window(), m_env.services);
    if (!chosen)
        return;
    AddRecord(*chosen);
}

void ViewListPanel::AddFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (m_rows.Count() >= kRows) {
            WarningBox(ids::kMaxProfilesReached); // once for all the files that do not fit
            return;
        }
        ProfileRecord record;
        const FileRecordResult result = RecordForProfileFile(path, record);
        if (result == FileRecordResult::PathTooLong) {
            ErrorBox(ids::kPathTooLong);
            continue;
        }
        if (result != FileRecordResult::Ok) {
            ErrorBox(ids::kCannotLoadProfile);
            continue;
        }
        AddRecord(record);
    }
}

bool ViewListPanel::AddRecord(const ProfileRecord& chosen)
{
    if (FindDuplicateSlot(chosen, m_rows.Slots(), m_rows.Count(), m_env.services) >= 0) {
        WarningBox(ids::kAlreadyInList);
        return false;
    }

    int error = 0; // shown once the profiles are closed
    {
        // The set lives on the stack: creating it cannot run out of memory.
        LoadedProfileSet set(m_env.services);
        error = AddChosen(set, chosen);
    }
    if (error != 0) {
        ErrorBox(error);
        return false;
    }
    return true;
}

int ViewListPanel::AddChosen(LoadedProfileSet& set, const ProfileRecord& chosen)
{
    LoadedProfile* device = nullptr;
    if (set.Load(FileNameOf(chosen), &device) != LoadResult::Ok || device == nullptr)
        return MessagesFor(ProfileShapeResult::CannotLoadProfile).reason;
    // A file picked outside the catalogue may be a link, abstract or named-colour profile,
    // which has no device gamut: refused before the slot or its row is touched.
    if (const ProfileShapeResult checked = CheckDeviceProfile(*device); checked != ProfileShapeResult::Ok) {
        const ShapeMessages messages = MessagesFor(checked);
        ErrorBox(messages.reason);
        return messages.then;
    }

    const int entry = LowestFreeShapeEntry();
    if (entry < 0)
        return ids::kShapeFlagsWrong;
    const int row = m_rows.Count();
    m_rows.PreparePending(chosen, static_cast<std::int16_t>(entry));
    m_viewport->repaint(); // the picture before the build starts

    const GamutShapeBuild built = BuildGamutShape(set, row, static_cast<std::int16_t>(entry), *device);
    if (!built.Built()) {
        // The build's own reason comes first, while its profiles are still open (the
        // cursor and the box are gone already); the general message once they are closed.
        const ShapeMessages messages = built.result == ProfileShapeResult::Ok
                                           ? ShapeMessages{0, ids::kCannotBuildShape}
                                           : MessagesFor(built.result);
        if (messages.reason != 0)
            ErrorBox(messages.reason);
        return messages.then;
    }
    m_rows.CommitPending();
    return 0;
}

void ViewListPanel::OnRemove()
{
    const QItemSelectionModel* selection = m_ui->viewList->selectionModel();
    std::vector<int> selected;
    for (int r = 0; r < m_rows.Count(); ++r)
        if (selection->isRowSelected(r, QModelIndex()))
            selected.push_back(r);
    if (selected.empty()) {
        WarningBox(ids::kSelectProfileFirst);
        return;
    }
    if (QuestionBox(ids::kConfirmRemove, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_rows.RemoveRows(selected);
    window()->update();
}

} // namespace quillon
