#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "gamut/ProfileShape.h"
#include "profiles/ProfileProblem.h"
#include "profiles/ProfileRecord.h"
#include "ui/RowModel.h"

namespace Ui {
class ViewListPanel;
}

class QPushButton;

namespace quillon {

class C3DScrollView;
struct LoadedProfile;
class LoadedProfileSet;
struct Refusal;
struct ViewerEnvironment;

// What BuildGamutShape did: the shape pipeline's result, and whether the viewport then
// compiled the shape it built.
struct GamutShapeBuild {
    ProfileShapeResult result = ProfileShapeResult::Ok;
    bool compiled = false;
    // Why GLP.icc could not be loaded (CannotLoadLabProfile), where known.
    ProfileProblem labProblem = ProfileProblem::None;
    bool Built() const { return result == ProfileShapeResult::Ok && compiled; }
};

// The view list: its caption, the list of rows (a view of the row model) and the Add and
// Remove commands: Add of a chosen record or of dropped files, the build of a row's shape
// under the progress box, Remove of the selected rows. The viewport is handed over once it
// exists; the panel uses it to pick a free shape entry and to draw a new row's shape.
class ViewListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = RowModel::kRows;

    ViewListPanel(RowModel& rows, const ViewerEnvironment& env, QWidget* parent = nullptr);
    ~ViewListPanel() override;

    void SetViewport(C3DScrollView* viewport) { m_viewport = viewport; }
    // A further command in the column below Add and Remove, after its stretch.
    void AddCommand(QWidget* command, Qt::Alignment alignment);
    QPushButton* AddButton() const;

    void OnAdd();
    // Profile files by full path (bytes, as the file system names them), in order, each
    // through Add's steps after the dialog; "too many profiles" once for all that do not
    // fit. One file gets Add's own boxes; of several (a drop, a Browse of many, the command
    // line), what was refused ends in one summary box (or in that file's own boxes when
    // only one was refused).
    void AddFiles(const std::vector<std::string>& paths);
    void OnRemove();

    // Builds the shape of slot `row` with the device profile already in `set`, under the
    // progress box and the wait cursor, both gone on return, and compiles it into the
    // viewport's entry `shapeIndex`.
    GamutShapeBuild BuildGamutShape(LoadedProfileSet& set, int row, std::int16_t shapeIndex,
                                    const LoadedProfile& profile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int LowestFreeShapeEntry() const;
    // Add's steps from the duplicate test on; true when the row was added. A refusal is
    // shown at once, or kept in `collect` when it is given.
    bool AddRecord(const ProfileRecord& chosen, std::vector<Refusal>* collect);
    // Add's work with `set` open: nothing on success, else the refusal whose messages are
    // still to be shown once it is closed (with showAtOnce, the build's own reason is shown
    // at once, while the profiles are still open).
    std::optional<Refusal> AddChosen(LoadedProfileSet& set, const ProfileRecord& chosen, bool showAtOnce);
    void Refuse(std::vector<Refusal>* collect, Refusal refusal);
    // The file a record names: a listed name resolved in the profile folders, a path as it is.
    std::string PathOf(const ProfileRecord& record) const;

    RowModel& m_rows;
    const ViewerEnvironment& m_env;
    std::unique_ptr<Ui::ViewListPanel> m_ui;
    C3DScrollView* m_viewport = nullptr; // the window's, set once it exists
};

} // namespace quillon
