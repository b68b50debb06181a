#include "ui/DisplayRowControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/OpacityTrackBar.h"
#include "ui/Swatches.h"

namespace quillon {
namespace {

constexpr int kOpacityMax = 100;
constexpr int kSwatchMinimum = 8;
constexpr int kOpacityMinimumWidth = 110;
constexpr int kCellSpacing = 2; // between a swatch and its radio

QString Named(const char* name, int row) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(row + 1); }

// A swatch above its radio, both centred in the cell.
QVBoxLayout* ColourCell(const QString& name, QLabel*& swatch, const QString& swatchName, QRadioButton*& radio,
                        const QString& radioName, QWidget& parent)
{
    auto* cell = new QVBoxLayout();
    cell->setObjectName(name);
    cell->setSpacing(kCellSpacing);
    swatch = new QLabel(&parent);
    swatch->setObjectName(swatchName);
    swatch->setMinimumSize(kSwatchMinimum, kSwatchMinimum);
    cell->addWidget(swatch, 0, Qt::AlignHCenter);
    radio = new QRadioButton(&parent);
    radio->setObjectName(radioName);
    // The pair is one group by hand: two rows' radios must not exclude each other.
    radio->setAutoExclusive(false);
    cell->addWidget(radio, 0, Qt::AlignHCenter);
    return cell;
}

} // namespace

DisplayRowControls::DisplayRowControls(int row, QGridLayout& grid, int gridRow, QWidget& parent) : QObject(&parent)
{
    m_number = new QLabel(QString::number(row + 1), &parent);
    m_number->setObjectName(Named("rowNumber", row));
    grid.addWidget(m_number, gridRow, 0);
    m_visible = new QCheckBox(&parent);
    m_visible->setObjectName(Named("visible", row));
    grid.addWidget(m_visible, gridRow, 1);
    grid.addLayout(ColourCell(Named("naturalCell", row), m_naturalSwatch, Named("naturalSwatch", row), m_natural,
                              Named("naturalRadio", row), parent),
                   gridRow, 2);
    grid.addLayout(ColourCell(Named("solidCell", row), m_solidSwatch, Named("solidSwatch", row), m_solid,
                              Named("solidRadio", row), parent),
                   gridRow, 3);
    m_opacity = new COpacityTrackBar(&parent);
    m_opacity->setObjectName(Named("opacity", row));
    m_opacity->setTickPosition(QSlider::NoTicks);
    m_opacity->setMinimumSize(kOpacityMinimumWidth, 0);
    m_opacity->setRange(0, kOpacityMax);
    m_opacity->setValue(kOpacityMax);
    grid.addWidget(m_opacity, gridRow, 4);

    m_naturalSwatch->setPixmap(NaturalColourSwatch());
    m_solidSwatch->setPixmap(SolidColourSwatch(row));

    connect(m_visible, &QCheckBox::clicked, this,
            [this] { emit visibilityClicked(m_visible->checkState() != Qt::Unchecked); });
    // The clicked radio is on and its partner off, also when the clicked one was on already
    // (and a click on it would otherwise turn it off).
    connect(m_natural, &QRadioButton::clicked, this, [this] {
        m_natural->setChecked(true);
        m_solid->setChecked(false);
        emit colourModeChosen(true);
    });
    connect(m_solid, &QRadioButton::clicked, this, [this] {
        m_natural->setChecked(false);
        m_solid->setChecked(true);
        emit colourModeChosen(false);
    });
    connect(m_opacity, &COpacityTrackBar::mouseReleased, this, [this] { emit opacityReleased(m_opacity->value()); });
}

void DisplayRowControls::Show(const ViewSlot& slot)
{
    m_visible->setChecked(slot.visible);
    m_natural->setChecked(slot.naturalColours);
    m_solid->setChecked(!slot.naturalColours);
    m_opacity->setValue(slot.opacity);
}

void DisplayRowControls::SetEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_visible), static_cast<QWidget*>(m_naturalSwatch),
                       static_cast<QWidget*>(m_solidSwatch), static_cast<QWidget*>(m_natural),
                       static_cast<QWidget*>(m_solid), static_cast<QWidget*>(m_opacity)})
        w->setEnabled(enabled);
}

} // namespace quillon
