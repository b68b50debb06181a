#pragma once
#include <optional>
#include <vector>

#include <QImage>

#include "gamut/Chromaticity.h"
#include "profiles/ColorantPrimaries.h"
#include "profiles/LabToSrgb.h"
#include "ui/PlotView.h"

class QComboBox;

namespace quillon {

class ColourServices;

// The CIE 1931 xy diagram, or the CIE 1976 u'v' diagram: the spectral locus, each shown
// shape's gamut projected onto it (its outline), its white point, the primaries of matrix
// profiles, and the probe.
class ChromaticityView : public PlotView {
    Q_OBJECT
public:
    ChromaticityView(const RowModel& rows, const ColourProbeState& probe, const ColourServices& services,
                     QWidget* parent = nullptr);

    bool UvPrime() const { return m_uv; }
    void SetUvPrime(bool uv);
    const std::vector<ChromaticityOutline>& Outlines() const { return m_outlines; }
    // The colorants of each listed row that is a matrix profile.
    const std::vector<std::optional<ColorantPrimaries>>& Primaries() const { return m_primaries; }

    void Paint(QPainter& painter, const QRectF& area) const override;
    QString CsvText() const override;

protected:
    void RowsChanged() override;
    QString DescribePoint(const QPointF& p, const QRectF& area) const override;
    QString FileStem() const override;

private:
    PlotFrame FrameFor(const QRectF& area) const;
    // The diagram's coordinates of an xy chromaticity.
    QPointF Place(const Chromaticity& xy) const;
    const QImage& DiagramColours() const;

    const ColourServices& m_services;
    QComboBox* m_kind = nullptr;
    bool m_uv = false;
    std::vector<ChromaticityOutline> m_outlines;
    // The solid each outline was made from, held so that its data cannot give way to
    // another solid's at the same address.
    std::vector<GamutSolid> m_outlineOf;
    std::vector<std::optional<ColorantPrimaries>> m_primaries;
    LabToSrgb m_toSrgb;
    mutable QImage m_colours;
    mutable bool m_coloursUv = false;
};

} // namespace quillon
