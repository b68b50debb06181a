#include "app/SaveFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {
namespace {

// Touched only by the GUI thread, from its save dialogs.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString SaveFolder()
{
    const QString& last = LastFolder();
    // A folder removed since falls back to home, where the dialog would start anyway.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void RememberSaveFolder(const QString& savedFile)
{
    if (savedFile.isEmpty())
        return;
    LastFolder() = QFileInfo(savedFile).absolutePath();
}

QString SaveStartPath(const QString& suggestedName)
{
    return suggestedName.isEmpty() ? SaveFolder() : QDir(SaveFolder()).filePath(suggestedName);
}

} // namespace quillon
