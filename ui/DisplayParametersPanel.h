#pragma once
#include <array>
#include <memory>

#include <QGroupBox>

#include "ui/RowModel.h"

namespace quillon {

class DisplayRowControls;

// The display parameters of the four rows ("displayGroup"): the captions and one
// DisplayRowControls per row. It shows the rows' parameters and hands the user's changes to
// the row model; the viewport follows the model, not this panel.
class DisplayParametersPanel : public QGroupBox {
    Q_OBJECT
public:
    DisplayParametersPanel(RowModel& rows, QWidget* parent = nullptr);
    ~DisplayParametersPanel() override;

    // The listed rows' controls enabled, the others disabled.
    void EnableRows();

private:
    void ShowRow(int row);

    RowModel& m_rows;
    std::array<DisplayRowControls*, RowModel::kRows> m_controls{}; // children of the panel
};

} // namespace quillon
