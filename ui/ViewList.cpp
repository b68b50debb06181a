// The view list: adding and removing profiles.
#include <optional>
#include <string>
#include <vector>

#include <filesystem>

#include <QItemSelectionModel>
#include <QTreeView>

#include "app/ApplicationFolder.h"
#include "app/MessageBoxes.h"
#include "gamut/ProfileShape.h"
#include "profiles/LoadedProfile.h"
#include "profiles/ProfileFile.h"
#include "resources/StringIds.h"
#include "ui/AddRefusals.h"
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
    const ProfileChoice chosen = m_env.chooseProfile(window(), m_env.services);
    if (chosen.record)
        AddRecord(*chosen.record, nullptr);
    else if (!chosen.files.empty())
        AddFiles(chosen.files);
}

void ViewListPanel::AddFiles(const std::vector<std::string>& paths)
{
    // One file shows its own boxes as Add does; several end in one summary of what was
    // refused (or, when only one of them was, that one's own boxes), never a box per file.
    std::vector<Refusal> refusals;
    std::vector<Refusal>* collect = paths.size() > 1 ? &refusals : nullptr;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (m_rows.Count() >= kRows) {
            // Once for all the files that do not fit.
            Refuse(collect, {{paths.begin() + std::ptrdiff_t(i), paths.end()},
                             {{ids::kMaxProfilesReached, BoxKind::Warning, {}, ProfileProblem::None}}});
            break;
        }
        ProfileRecord record;
        const FileRecordResult result = RecordForProfileFile(path, record);
        if (result == FileRecordResult::PathTooLong) {
            Refuse(collect, {{path}, {{ids::kPathTooLong, BoxKind::Error, path, ProfileProblem::None}}});
            continue;
        }
        if (result != FileRecordResult::Ok) {
            Refuse(collect, {{path}, {{MessagesFor(ProfileShapeResult::CannotLoadProfile).reason, BoxKind::Error,
                                       path, ProfileProblem::NoSuchFile}}});
            continue;
        }
        AddRecord(record, collect);
    }
    if (refusals.size() == 1)
        ShowRefusal(refusals.front());
    else if (refusals.size() > 1)
        ShowRefusalSummary(refusals, paths.size());
}

void ViewListPanel::Refuse(std::vector<Refusal>* collect, Refusal refusal)
{
    if (collect)
        collect->push_back(std::move(refusal));
    else
        ShowRefusal(refusal);
}

std::string ViewListPanel::PathOf(const ProfileRecord& record) const
{
    // A listed name is shown as the file it names in the profile folders.
    const std::string name = FileNameOf(record);
    const std::filesystem::path file = m_env.services.Resolve(name);
    return file.empty() ? name : file.string();
}

bool ViewListPanel::AddRecord(const ProfileRecord& chosen, std::vector<Refusal>* collect)
{
    if (FindDuplicateSlot(chosen, m_rows.Slots(), m_rows.Count(), m_env.services) >= 0) {
        const std::string path = PathOf(chosen);
        Refuse(collect, {{path}, {{ids::kAlreadyInList, BoxKind::Warning, path, ProfileProblem::None}}});
        return false;
    }

    std::optional<Refusal> refusal; // shown once the profiles are closed
    {
        // The set lives on the stack: creating it cannot run out of memory.
        LoadedProfileSet set(m_env.services);
        refusal = AddChosen(set, chosen, collect == nullptr);
    }
    if (refusal) {
        Refuse(collect, std::move(*refusal));
        return false;
    }
    return true;
}

std::optional<Refusal> ViewListPanel::AddChosen(LoadedProfileSet& set, const ProfileRecord& chosen, bool showAtOnce)
{
    const std::string path = PathOf(chosen);
    Refusal refusal{{path}, {}};
    const auto refuse = [&](int id, ProfileProblem problem = ProfileProblem::None) {
        refusal.messages.push_back({id, BoxKind::Error, path, problem});
        return refusal;
    };
    // A message that comes while the profiles are still open, before the general one.
    const auto early = [&](RefusalMessage message) {
        if (showAtOnce)
            ShowRefusalMessage(message, refusal.paths);
        else
            refusal.messages.push_back(std::move(message));
    };

    LoadedProfile* device = nullptr;
    ProfileProblem problem = ProfileProblem::None;
    const LoadResult loaded = set.Load(FileNameOf(chosen), &device, &problem);
    // A good profile that did not fit in memory is not an unusable one.
    if (loaded == LoadResult::NoMemory)
        return refuse(MessagesFor(ProfileShapeResult::OutOfMemory).reason);
    if (loaded != LoadResult::Ok || device == nullptr)
        return refuse(MessagesFor(ProfileShapeResult::CannotLoadProfile).reason, problem);
    // A file picked outside the catalogue may be a link, abstract or named-colour profile,
    // which has no device gamut: refused before the slot or its row is touched.
    if (const ProfileShapeResult checked = CheckDeviceProfile(*device); checked != ProfileShapeResult::Ok) {
        const ShapeMessages messages = MessagesFor(checked);
        early({messages.reason, BoxKind::Error, path, ProfileProblem::UnsupportedClass});
        return refuse(messages.then);
    }

    const int entry = LowestFreeShapeEntry();
    if (entry < 0)
        return refuse(ids::kShapeFlagsWrong);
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
        if (messages.reason != 0) {
            if (built.result == ProfileShapeResult::CannotLoadLabProfile)
                early({messages.reason, BoxKind::Error, LabProfilePath(m_env.applicationFolder), built.labProblem});
            else
                early({messages.reason, BoxKind::Error, path, ProfileProblem::None});
        }
        return refuse(messages.then);
    }
    m_rows.CommitPending();
    return std::nullopt;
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
