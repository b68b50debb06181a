#include "ui/DisplayParametersPanel.h"

#include <QGridLayout>
#include <QLabel>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/DisplayRowControls.h"

namespace quillon {
namespace {

constexpr int kRowSpacing = 6;

} // namespace

DisplayParametersPanel::DisplayParametersPanel(RowModel& rows, QWidget* parent)
    : QGroupBox(QStringLiteral("Display Parameters"), parent), m_rows(rows)
{
    setObjectName(QStringLiteral("displayGroup"));
    // No minimum of its own: an explicit one would stand in for its grid's, which the
    // side panel's scroll area measures.
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("displayGrid"));
    grid->setVerticalSpacing(kRowSpacing);
    struct Caption {
        const char* name;
        const char* text;
        int column, span;
    };
    using Row = DisplayRowControls;
    for (const Caption& c :
         {Caption{"visibilityCaption", "Visibility", Row::NumberColumn, 2}, Caption{"colourCaption", "Color", Row::NaturalColumn, 2},
          Caption{"opacityCaption", "Opacity", Row::OpacityColumn, 2}, Caption{"styleCaption", nullptr, Row::StyleColumn, 1}}) {
        // The style's caption is the program's own text; the others come with the form's texts.
        auto* label = new QLabel(c.text ? QString::fromLatin1(c.text) : LoadText(ids::kStyleCaption), this);
        label->setObjectName(QString::fromLatin1(c.name));
        grid->addWidget(label, 0, c.column, 1, c.span, Qt::AlignCenter);
    }
    for (int r = 0; r < RowModel::kRows; ++r) {
        auto* controls = new DisplayRowControls(r, *grid, r + 1, *this);
        m_controls[std::size_t(r)] = controls;
        connect(controls, &DisplayRowControls::visibilityClicked, this,
                [this, r](bool visible) { m_rows.SetVisible(r, visible); });
        connect(controls, &DisplayRowControls::colourModeChosen, this,
                [this, r](bool natural) { m_rows.SetNaturalColours(r, natural); });
        connect(controls, &DisplayRowControls::opacityReleased, this,
                [this, r](int percent) { m_rows.SetOpacity(r, percent); });
        connect(controls, &DisplayRowControls::styleChosen, this,
                [this, r](DisplayStyle style) { m_rows.SetStyle(r, style); });
    }

    // A row being added shows its defaults before its shape is built, and keeps them (disabled)
    // when the build fails.
    connect(&rows, &RowModel::pendingPrepared, this, &DisplayParametersPanel::ShowRow);
    connect(&rows, &RowModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            ShowRow(row);
    });
    connect(&rows, &RowModel::listChanged, this, [this] {
        for (int row = 0; row < m_rows.Count(); ++row)
            ShowRow(row);
        EnableRows();
    });
    EnableRows();
}

DisplayParametersPanel::~DisplayParametersPanel() = default;

void DisplayParametersPanel::ShowRow(int row)
{
    if (row >= 0 && row < RowModel::kRows)
        m_controls[std::size_t(row)]->Show(m_rows.Slot(row));
}

void DisplayParametersPanel::EnableRows()
{
    for (int r = 0; r < RowModel::kRows; ++r)
        m_controls[std::size_t(r)]->SetEnabled(r < m_rows.Count());
}

} // namespace quillon
