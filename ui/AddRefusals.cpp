#include "ui/AddRefusals.h"

#include <QFile>
#include <QFileInfo>

#include "app/Strings.h"
#include "gamut/ProfileShape.h"
#include "resources/StringIds.h"

namespace quillon {
namespace {

void ShowBoxOf(BoxKind kind, int textId, const BoxDetails& details)
{
    if (kind == BoxKind::Warning)
        WarningBox(textId, details);
    else
        ErrorBox(textId, details);
}

} // namespace

QString ShownPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

namespace {

// The first lines under the message, then "and N more" when there are more.
QString FirstLines(const QStringList& lines)
{
    QStringList shown = lines.mid(0, kSummaryLinesShown);
    if (lines.size() > kSummaryLinesShown)
        shown << LoadText(ids::kMoreInDetails).arg(lines.size() - kSummaryLinesShown);
    return shown.join(u'\n');
}

QStringList ShownPaths(const std::vector<std::string>& paths)
{
    QStringList shown;
    for (const std::string& path : paths)
        shown << ShownPath(path);
    return shown;
}

} // namespace

QString InformativeText(const std::vector<std::string>& paths, ProfileProblem problem)
{
    const QString files = FirstLines(ShownPaths(paths));
    const int reason = ReasonFor(problem);
    return reason == 0 ? files : LoadText(ids::kPathAndReason).arg(files, LoadText(reason));
}

void ShowRefusalMessage(const RefusalMessage& message, const std::vector<std::string>& paths)
{
    const std::vector<std::string> about = message.subject.empty() ? paths : std::vector<std::string>{message.subject};
    BoxDetails details{InformativeText(about, message.problem), {}, {}};
    if (int(about.size()) > kSummaryLinesShown)
        details.details = ShownPaths(about).join(u'\n');
    ShowBoxOf(message.kind, message.textId, details);
}

void ShowRefusal(const Refusal& refusal)
{
    for (const RefusalMessage& message : refusal.messages)
        ShowRefusalMessage(message, refusal.paths);
}

QStringList RefusalLines(const std::vector<Refusal>& refusals, RefusalLine form)
{
    QStringList lines;
    for (const Refusal& refusal : refusals) {
        if (refusal.messages.empty())
            continue;
        // The first message says why this file: a later one ("Unable to build gamut shape.")
        // only sums it up.
        const RefusalMessage& first = refusal.messages.front();
        const int reason = ReasonFor(first.problem);
        const QString message = LoadText(first.textId);
        for (const std::string& path : refusal.paths) {
            const QString shown = ShownPath(path);
            if (form == RefusalLine::Short)
                lines << LoadText(ids::kRefusal).arg(QFileInfo(shown).fileName(), reason == 0 ? message : LoadText(reason));
            else if (reason == 0)
                lines << LoadText(ids::kRefusal).arg(shown, message);
            else
                lines << LoadText(ids::kRefusalWithReason).arg(shown, message, LoadText(reason));
        }
    }
    return lines;
}

void ShowRefusalSummary(const std::vector<Refusal>& refusals, std::size_t fileCount)
{
    const QStringList lines = RefusalLines(refusals, RefusalLine::Short);
    BoxDetails details;
    details.informative = FirstLines(lines);
    details.details = RefusalLines(refusals, RefusalLine::Full).join(u'\n');
    details.arguments = {QString::number(lines.size()), QString::number(fileCount)};
    ErrorBox(ids::kRefusedFiles, details);
}

} // namespace quillon
