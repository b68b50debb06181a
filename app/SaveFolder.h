#pragma once
#include <QString>

namespace quillon {

// Where the next Save or Export dialog opens: the folder of the last file saved in this
// session, the home folder before that. Kept in memory only: nothing is written for it.
QString SaveFolder();
// Takes the folder of a file just chosen in a save dialog.
void RememberSaveFolder(const QString& savedFile);
// The folder and the suggested name together, for a save dialog's start.
QString SaveStartPath(const QString& suggestedName);

} // namespace quillon
