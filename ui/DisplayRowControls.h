#pragma once
#include <QObject>

#include "view3d/ViewSlot.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QWidget;

namespace quillon {

class COpacityTrackBar;

// The display parameters of one row: its number, the visibility box, the colour-mode radios
// (own colours, the row's solid colour) under their swatches, the opacity bar with its value,
// and the display style. Laid into a grid row of the panel, one control a column (Column), so
// that every row's controls line up under the panel's captions; a further parameter takes a
// column of its own before ColumnCount. Object names carry the row number from 1: visible1,
// naturalRadio1, opacity1, opacityValue1, style1, ...
class DisplayRowControls : public QObject {
    Q_OBJECT
public:
    enum Column : int {
        NumberColumn,
        VisibleColumn,
        NaturalColumn,
        SolidColumn,
        OpacityColumn,
        OpacityValueColumn,
        StyleColumn,
        ColumnCount
    };

    DisplayRowControls(int row, QGridLayout& grid, int gridRow, QWidget& parent);

    // The controls show the slot's parameters.
    void Show(const ViewSlot& slot);
    // The number stays enabled: it names the row whether or not a profile is in it.
    void SetEnabled(bool enabled);

signals:
    void visibilityClicked(bool visible);
    // Also when the chosen radio is clicked again.
    void colourModeChosen(bool natural);
    // Once per mouse interaction with the bar: its value at the release.
    void opacityReleased(int percent);
    void styleChosen(DisplayStyle style);

private:
    void ShowOpacityValue(int percent);

    QLabel* m_number = nullptr;
    QCheckBox* m_visible = nullptr;
    QLabel* m_naturalSwatch = nullptr;
    QRadioButton* m_natural = nullptr;
    QLabel* m_solidSwatch = nullptr;
    QRadioButton* m_solid = nullptr;
    COpacityTrackBar* m_opacity = nullptr;
    QLabel* m_opacityValue = nullptr;
    QComboBox* m_style = nullptr;
};

} // namespace quillon
