// The view list: building one row's shape under the progress box (ViewListPanel::BuildGamutShape).
#include <optional>

#include "app/ApplicationFolder.h"
#include "app/Strings.h"
#include "app/WaitCursor.h"
#include "gamut/ProfileShape.h"
#include "profiles/LoadedProfile.h"
#include "resources/StringIds.h"
#include "ui/BuildGamutShapeProgressDlg.h"
#include "ui/ViewListPanel.h"
#include "ui/ViewerEnvironment.h"
#include "view3d/C3DScrollView.h"

namespace quillon {

GamutShapeBuild ViewListPanel::BuildGamutShape(LoadedProfileSet& set, int row, std::int16_t shapeIndex,
                                               const LoadedProfile& profile)
{
    GamutShapeBuild build;
    ViewSlot* pending = m_rows.Pending();
    if (row != m_rows.Count() || pending == nullptr || shapeIndex < 0 || shapeIndex >= kRows)
        return build;
    ViewSlot& slot = *pending;

    // The cursor and the box come up once the Lab profile is loaded, and the arrow comes back
    // and the box goes before any message is shown.
    std::optional<WaitCursor> cursor;
    std::optional<CBuildGamutShapeProgressDlg> box;
    ShapeBuildHooks hooks;
    hooks.begin = [&](int levels) {
        cursor.emplace();
        box.emplace(window());
        const QString text = LoadText(ids::kBuildingShape);
        if (levels > 0) {
            box->SetRange(levels);
            box->show();
            box->SetText(text);
            box->SetPosition(0);
        }
    };
    hooks.progress = [&box](int levelsDone) { box->SetPosition(levelsDone); };
    // An absolute path in bytes: a bare name would be looked up in the profile folders.
    const LabProfileSource lab = LabProfileSource::File(LabProfilePath(m_env.applicationFolder));
    build.result = BuildProfileShape(set, profile, lab, slot.shape, {}, hooks, m_env.buildThreads, &build.labProblem);
    if (box)
        box->hide();
    box.reset();
    cursor.reset();
    if (build.result != ProfileShapeResult::Ok)
        return build;

    m_viewport->SetShapeVisible(shapeIndex, true);
    build.compiled = m_viewport->CompileShape(shapeIndex, slot, static_cast<std::int16_t>(row));
    return build;
}

} // namespace quillon
