#pragma once
#include <QTabWidget>

namespace quillon {

class ChromaticityView;
class ColourServices;
class RingsView;
class RowModel;
class SliceView;
struct ColourProbeState;

// The window's view area: the 3D viewport's frame as the first tab, then the flat views of
// the same rows: the a*b* slice, the L*C* slice, the gamut rings and the chromaticity
// diagram. Each view follows the rows itself; the window tells it when the probe changed.
class ViewArea : public QTabWidget {
    Q_OBJECT
public:
    ViewArea(const RowModel& rows, const ColourProbeState& probe, const ColourServices& services,
             QWidget* parent = nullptr);

    // Puts the viewport's frame in the first tab (the area takes it over).
    void SetViewportFrame(QWidget* frame);
    // The probe moved, or was shown or hidden.
    void ProbeChanged();

    SliceView* LightnessSlice() const { return m_lightness; }
    SliceView* HueSlice() const { return m_hue; }
    RingsView* Rings() const { return m_rings; }
    ChromaticityView* Chromaticity() const { return m_chromaticity; }

private:
    SliceView* m_lightness = nullptr;
    SliceView* m_hue = nullptr;
    RingsView* m_rings = nullptr;
    ChromaticityView* m_chromaticity = nullptr;
};

} // namespace quillon
