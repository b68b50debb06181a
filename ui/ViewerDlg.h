#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "gamut/GamutSolid.h"
#include "ui/ColourProbeState.h"
#include "ui/ViewListPanel.h"
#include "ui/ViewerEnvironment.h"
#include "view3d/ViewSlot.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QShowEvent;

namespace Ui {
class ViewerDlg;
}

namespace quillon {

class C3DScrollView;
class ColourProbePanel;
class DisplayParametersPanel;
struct LoadedProfile;
class LoadedProfileSet;
class RowModel;
class ViewportRows;
class ViewArea;

// The main window: the rows (RowModel) and the panels that show them, composed and wired by
// signals: the view list (ViewListPanel), the display parameters of each row
// (DisplayParametersPanel), the viewport (kept in step by ViewportRows), the colour probe
// (ColourProbePanel) and the coverage table (GamutFiguresButton). It owns the Top view and
// About commands and takes dropped .icc / .icm files for the view list.
class CViewerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = kShapeCount; // one row per viewport shape

    explicit CViewerDlg(QWidget* parent = nullptr);
    explicit CViewerDlg(ViewerEnvironment environment, QWidget* parent = nullptr);
    ~CViewerDlg() override;

    void OnTopView();
    void OnAbout();

    // Profile files named from outside (the command line), full paths in file-system bytes:
    // added as dropped files are, once the window runs its event loop.
    void AddFilesWhenRunning(std::vector<std::string> paths);

    // The view list's build of a row's shape (ViewListPanel::BuildGamutShape).
    GamutShapeBuild BuildGamutShape(LoadedProfileSet& set, int row, std::int16_t shapeIndex,
                                    const LoadedProfile& profile);

    // State, for tests and the viewport.
    const RowModel& Rows() const { return *m_rows; }
    std::int16_t SlotCount() const;
    const ViewSlot& Slot(int row) const;
    const ColourProbeState& Probe() const;
    C3DScrollView* Viewport() const { return m_viewport; }
    // The tabs around the viewport's frame: the 3D view and the flat views.
    ViewArea* Views() const { return m_viewArea; }
    QAction* AboutAction() const { return m_aboutAction; }
    // The solid of each listed row, in row order: volumes, coverage and colour verdicts.
    // Rebuilt after every Add and Remove, before listChanged.
    const std::vector<GamutSolid>& Solids() const;

signals:
    // The listed profiles changed (a row added or removed); Solids() is already current.
    void listChanged();

public:
    void accept() override; // Enter does not close the window
    void reject() override; // Escape and the close box ask first

    // The .icc / .icm files (any case) among dropped URLs, as full paths in file-system bytes.
    static std::vector<std::string> DroppedProfileFiles(const QMimeData* data);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The first show keeps the whole window, frame included, inside the screen.
    void showEvent(QShowEvent* event) override;
    // Profile files dropped on the window are added in order, as Add adds a chosen one.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void InitDialog();
    void CreateViewport();
    // The column right of the viewport into a scroll area of its own.
    void PlaceSidePanel();
    // A first size: the viewport at its preferred size where the screen has room.
    void FitToScreen();
    // The screen's free area less the window manager's frame.
    QRect AvailableArea() const;

    ViewerEnvironment m_env;
    std::unique_ptr<Ui::ViewerDlg> m_ui;
    RowModel* m_rows = nullptr;                  // children of the window from here on
    ViewListPanel* m_list = nullptr;
    DisplayParametersPanel* m_display = nullptr;
    ColourProbePanel* m_probe = nullptr;
    C3DScrollView* m_viewport = nullptr;         // child of the placeholder
    ViewportRows* m_viewportRows = nullptr;
    ViewArea* m_viewArea = nullptr;              // holds the viewport's frame
    QAction* m_aboutAction = nullptr;
    bool m_placedOnScreen = false;
};

} // namespace quillon
