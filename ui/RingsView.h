#pragma once
#include <vector>

#include "gamut/GamutRings.h"
#include "profiles/LabToSrgb.h"
#include "ui/PlotView.h"

class QComboBox;

namespace quillon {

// Gamut rings of every shown shape: ten rings per shape whose area, hue sector by hue
// sector, is the shape's CIELAB volume below L* 10, 20, ..., 100 (hue as angle, a* and b*
// axes in C*RSS units). With a reference row chosen, each other shape's rings of the part
// inside the reference are drawn dashed over its own.
class RingsView : public PlotView {
    Q_OBJECT
public:
    RingsView(const RowModel& rows, const ColourProbeState& probe, QWidget* parent = nullptr);

    // The reference row, or -1 for none.
    int Reference() const { return m_reference; }
    void SetReference(int row);
    // The rings of each listed row, and with a reference the rings shared with it (empty for
    // the reference itself).
    const std::vector<GamutRings>& Own() const { return m_own; }
    const std::vector<GamutRings>& Shared() const { return m_shared; }

    void Paint(QPainter& painter, const QRectF& area) const override;
    QString CsvText() const override;

protected:
    void RowsChanged() override;
    QString DescribePoint(const QPointF& p, const QRectF& area) const override;
    QString FileStem() const override;

private:
    PlotFrame FrameFor(const QRectF& area) const;
    void ComputeShared();
    void FillChooser();

    QComboBox* m_chooser = nullptr;
    int m_reference = -1;
    std::vector<GamutRings> m_own, m_shared;
    double m_reach = 100.0;
    LabToSrgb m_toSrgb;
};

} // namespace quillon
