/*
 * Builds the tabbed view area. The four flat views are made over the same rows and probe, each
 * with this widget as parent. The 3D frame is inserted in front of them later, and probe changes
 * are passed on to each view.
 */
#include "ui/ViewArea.h"

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/ChromaticityView.h"
#include "ui/RingsView.h"
#include "ui/SliceView.h"

namespace quillon {

ViewArea::ViewArea(const RowModel& rows, const ColourProbeState& probe, const ColourServices& services,
                   QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("viewArea"));
    setDocumentMode(true);
    m_lightness = new SliceView(SectionPlane::Lightness, rows, probe, this);
    m_hue = new SliceView(SectionPlane::Hue, rows, probe, this);
    m_rings = new RingsView(rows, probe, this);
    m_chromaticity = new ChromaticityView(rows, probe, services, this);
    addTab(m_lightness, LoadText(ids::kViewTabLightness));
    addTab(m_hue, LoadText(ids::kViewTabHue));
    addTab(m_rings, LoadText(ids::kViewTabRings));
    addTab(m_chromaticity, LoadText(ids::kViewTabChromaticity));
}

void ViewArea::SetViewportFrame(QWidget* frame)
{
    // Inserting at index 0 moves the four flat tabs one place right. setCurrentIndex then shows
    // the 3D tab.
    insertTab(0, frame, LoadText(ids::kViewTab3d));
    setCurrentIndex(0);
}

void ViewArea::ProbeChanged()
{
    // The casts give the list one element type, PlotView*, so a single loop can reach all four
    // views.
    for (PlotView* view : {static_cast<PlotView*>(m_lightness), static_cast<PlotView*>(m_hue),
                           static_cast<PlotView*>(m_rings), static_cast<PlotView*>(m_chromaticity)})
        view->ProbeChanged();
}

} // namespace quillon
