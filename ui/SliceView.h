#pragma once
#include <vector>

#include <QImage>

#include "gamut/GamutSection.h"
#include "profiles/LabToSrgb.h"
#include "ui/PlotView.h"

class QDoubleSpinBox;
class QSlider;

namespace quillon {

// A plane section of every shown shape: the a*b* plane at one L* (0 ... 100), or the L*C*
// plane through the neutral axis at one hue (0 ... 360 degrees, both half-planes). Each
// section is filled in its row's colour (or, in its own colours, with the plane's colours)
// with the row's opacity, and outlined; the probe is marked when it lies near the plane.
class SliceView : public PlotView {
    Q_OBJECT
public:
    SliceView(SectionPlane plane, const RowModel& rows, const ColourProbeState& probe, QWidget* parent = nullptr);

    SectionPlane Plane() const { return m_plane; }
    double Value() const { return m_value; }
    void SetValue(double value);
    // The section of each listed row at the current value, in row order.
    const std::vector<GamutSection>& Sections() const { return m_sections; }

    void Paint(QPainter& painter, const QRectF& area) const override;
    QString CsvText() const override;

    // The probe is marked when it lies this close to the plane (dE*ab).
    static constexpr double kProbeNear = 2.0;

protected:
    void RowsChanged() override;
    QString DescribePoint(const QPointF& p, const QRectF& area) const override;
    QString FileStem() const override;

private:
    PlotFrame FrameFor(const QRectF& area) const;
    void Recompute();
    // The plane's Lab colour at section coordinates (u, v).
    Lab<double> LabAt(double u, double v) const;
    const QImage& PlaneColours() const;

    SectionPlane m_plane;
    double m_value;
    QSlider* m_slider = nullptr;
    QDoubleSpinBox* m_field = nullptr;
    std::vector<SectionIndex> m_index;
    // The solid each index was made from, held so that its data cannot give way to
    // another solid's at the same address.
    std::vector<GamutSolid> m_indexOf;
    std::vector<GamutSection> m_sections;
    double m_reach = 100.0; // the axes' half range of a* and b*, or of C*
    LabToSrgb m_toSrgb;
    mutable QImage m_colours;
    mutable double m_coloursValue = -1.0;
    mutable double m_coloursReach = -1.0;
};

} // namespace quillon
