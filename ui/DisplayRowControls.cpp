/*
 * Builds one row's display controls into a cell of each column of the panel's grid and turns the
 * user's actions on them into the row's signals, while Show writes a slot's parameters back into
 * them. Every widget is a child of the given parent, and this object is that parent's QObject
 * child too, so all of them live as long as the panel. The two colour radios are not
 * auto-exclusive, so both click handlers set the pair by hand. The opacity label follows the bar
 * as it moves, but the change leaves the row only when the mouse is released.
 */
#include "ui/DisplayRowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/OpacityTrackBar.h"
#include "ui/Swatches.h"

namespace quillon {
namespace {

constexpr int kOpacityMax = 100;
constexpr int kSwatchMinimum = 8;
constexpr int kOpacityMinimumWidth = 90;
constexpr int kStyleTexts[kDisplayStyleCount] = {ids::kStyleFlat, ids::kStyleShaded, ids::kStyleWireframe};
constexpr int kCellSpacing = 2; // between a swatch and its radio

// The row counts from 0 and the name from 1: "visible" and row 0 give "visible1".
QString Named(const char* name, int row) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(row + 1); }

// A swatch above its radio, both centred in the cell.
QVBoxLayout* ColourCell(const QString& name, QLabel*& swatch, const QString& swatchName, QRadioButton*& radio,
                        const QString& radioName, QWidget& parent)
{
    // The cell has no parent of its own; the grid's addLayout takes it over.
    auto* cell = new QVBoxLayout();
    cell->setObjectName(name);
    cell->setSpacing(kCellSpacing);
    swatch = new QLabel(&parent);
    swatch->setObjectName(swatchName);
    // The swatch keeps at least this size in the grid, whatever its pixmap.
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
    grid.addWidget(m_number, gridRow, NumberColumn);
    m_visible = new QCheckBox(&parent);
    m_visible->setObjectName(Named("visible", row));
    grid.addWidget(m_visible, gridRow, VisibleColumn);
    grid.addLayout(ColourCell(Named("naturalCell", row), m_naturalSwatch, Named("naturalSwatch", row), m_natural,
                              Named("naturalRadio", row), parent),
                   gridRow, NaturalColumn);
    grid.addLayout(ColourCell(Named("solidCell", row), m_solidSwatch, Named("solidSwatch", row), m_solid,
                              Named("solidRadio", row), parent),
                   gridRow, SolidColumn);
    // The bar runs from 0 to 100 percent and starts at full opacity until Show gives it the slot's
    // value.
    m_opacity = new COpacityTrackBar(&parent);
    m_opacity->setObjectName(Named("opacity", row));
    m_opacity->setTickPosition(QSlider::NoTicks);
    m_opacity->setMinimumSize(kOpacityMinimumWidth, 0);
    m_opacity->setRange(0, kOpacityMax);
    m_opacity->setValue(kOpacityMax);
    grid.addWidget(m_opacity, gridRow, OpacityColumn);
    // The bar's value as it moves; it applies at the release.
    m_opacityValue = new QLabel(&parent);
    m_opacityValue->setObjectName(Named("opacityValue", row));
    m_opacityValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's width is measured on the text for 100, the widest value, plus 2 pixels, so the
    // column does not change width as the bar moves.
    m_opacityValue->setMinimumWidth(
        m_opacityValue->fontMetrics().horizontalAdvance(LoadText(ids::kOpacityValue).arg(kOpacityMax)) + 2);
    grid.addWidget(m_opacityValue, gridRow, OpacityValueColumn);
    m_style = new QComboBox(&parent);
    m_style->setObjectName(Named("style", row));
    // The combo's index equals the DisplayStyle value, in the order of kStyleTexts, because the
    // activated handler casts the index straight to DisplayStyle.
    for (int id : kStyleTexts)
        m_style->addItem(LoadText(id));
    m_style->setToolTip(LoadText(ids::kTipStyle));
    grid.addWidget(m_style, gridRow, StyleColumn);

    m_naturalSwatch->setPixmap(NaturalColourSwatch());
    m_solidSwatch->setPixmap(SolidColourSwatch(row));
    m_visible->setToolTip(LoadText(ids::kTipVisible));
    for (QWidget* w : {static_cast<QWidget*>(m_naturalSwatch), static_cast<QWidget*>(m_natural)})
        w->setToolTip(LoadText(ids::kTipNatural));
    for (QWidget* w : {static_cast<QWidget*>(m_solidSwatch), static_cast<QWidget*>(m_solid)})
        w->setToolTip(LoadText(ids::kTipSolid));
    // This sets the label's first text before the connection exists; from then on every value
    // change updates it.
    ShowOpacityValue(m_opacity->value());
    connect(m_opacity, &QSlider::valueChanged, this, &DisplayRowControls::ShowOpacityValue);
    // activated comes only from the user's choice, not from setCurrentIndex in Show, so showing a
    // slot does not send a style back to the model.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        if (ValidDisplayStyle(index))
            emit styleChosen(DisplayStyle(index));
    });

    // clicked comes only from the user, so Show's setChecked does not echo. A partly checked box
    // also counts as visible.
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
    // None of these setters emits a clicked, activated or mouseReleased signal, so showing a slot
    // sends nothing back to the model.
    m_visible->setChecked(slot.visible);
    m_natural->setChecked(slot.naturalColours);
    m_solid->setChecked(!slot.naturalColours);
    m_opacity->setValue(slot.opacity);
    // The label shows the bar's value, not the slot's: an opacity of 150 is clamped by the 0–100
    // range, and both the bar and the label show 100.
    ShowOpacityValue(m_opacity->value());
    // A style outside the combo's range shows as the first entry rather than leaving the old one
    // shown.
    m_style->setCurrentIndex(ValidDisplayStyle(int(slot.style)) ? int(slot.style) : 0);
}

void DisplayRowControls::ShowOpacityValue(int percent)
{
    // The tooltip and the label carry the same percent.
    m_opacityValue->setText(LoadText(ids::kOpacityValue).arg(percent));
    m_opacity->setToolTip(LoadText(ids::kTipOpacity).arg(percent));
}

void DisplayRowControls::SetEnabled(bool enabled)
{
    // Every control but the row number.
    for (QWidget* w : {static_cast<QWidget*>(m_visible), static_cast<QWidget*>(m_naturalSwatch),
                       static_cast<QWidget*>(m_solidSwatch), static_cast<QWidget*>(m_natural),
                       static_cast<QWidget*>(m_solid), static_cast<QWidget*>(m_opacity),
                       static_cast<QWidget*>(m_opacityValue), static_cast<QWidget*>(m_style)})
        w->setEnabled(enabled);
}

} // namespace quillon
