/*
 * Turns the probe's verdicts and named-colour counts into text and shows them in a grid of up to
 * kRows numbered rows beneath a caption. Show fills, shows and hides the labels from the spans it
 * is given, and the constructor calls it with empty spans so the view starts hidden.
 */
#include "ui/ProbeVerdicts.h"

#include <algorithm>

#include <QGridLayout>
#include <QLocale>
#include <QLabel>

#include "app/Strings.h"
#include "resources/StringIds.h"

namespace quillon {

QString VerdictText(const InsideResult& result)
{
    switch (result.verdict) {
    case Verdict::Inside: return LoadText(ids::kVerdictInside);
    case Verdict::Outside:
        // Two decimals, as quillon-gamut prints them, in the language's style ("9.45" / "9,45").
        return LoadText(ids::kVerdictOutsideBy).arg(LocaleOf(CurrentLanguage()).toString(result.distance, 'f', 2));
    // A missing verdict gives empty text.
    case Verdict::NoVerdict: break;
    }
    return {};
}

QString NamedCountText(const NamedCount& count)
{
    const QLocale locale = LocaleOf(CurrentLanguage());
    // Both counts are formatted by the current language's locale.
    return LoadText(ids::kNamedInsideCount)
        .arg(locale.toString(qulonglong(count.inside)), locale.toString(qulonglong(count.total)));
}

ProbeVerdictView::ProbeVerdictView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("probeVerdicts"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    m_caption = new QLabel(LoadText(ids::kVerdictCaption), this);
    m_caption->setObjectName(QStringLiteral("probeVerdictCaption"));
    // The caption spans both columns; row r takes grid rows 1+2r and 2+2r, so the second row's
    // number and verdict sit on grid row 3 and its count on row 4, in the verdict column.
    grid->addWidget(m_caption, 0, 0, 1, 2);
    for (int r = 0; r < kRows; ++r) {
        const QString suffix = QString::number(r + 1);
        m_numbers[r] = new QLabel(suffix, this);
        m_numbers[r]->setObjectName(QStringLiteral("probeVerdictNumber") + suffix);
        m_verdicts[r] = new QLabel(this);
        m_verdicts[r]->setObjectName(QStringLiteral("probeVerdict") + suffix);
        m_counts[r] = new QLabel(this);
        m_counts[r]->setObjectName(QStringLiteral("probeNamedCount") + suffix);
        grid->addWidget(m_numbers[r], 1 + 2 * r, 0);
        grid->addWidget(m_verdicts[r], 1 + 2 * r, 1);
        grid->addWidget(m_counts[r], 2 + 2 * r, 1);
    }
    Show({}, {});
}

void ProbeVerdictView::Show(std::span<const InsideResult> verdicts, std::span<const NamedCount> counts)
{
    // Verdicts past kRows are ignored; a count shows only for a listed row that has one, so empty
    // counts hide every count label.
    const int listed = int(std::min<std::size_t>(verdicts.size(), kRows));
    for (int r = 0; r < kRows; ++r) {
        const bool used = r < listed;
        const bool counted = used && std::size_t(r) < counts.size();
        m_verdicts[r]->setText(used ? VerdictText(verdicts[std::size_t(r)]) : QString());
        m_counts[r]->setText(counted ? NamedCountText(counts[std::size_t(r)]) : QString());
        m_numbers[r]->setVisible(used);
        m_verdicts[r]->setVisible(used);
        m_counts[r]->setVisible(counted);
    }
    // The whole view hides when no row is listed.
    setVisible(listed > 0);
}

} // namespace quillon
