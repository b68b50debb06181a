#pragma once
#include <functional>

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillon {

enum class BoxKind { Error, Warning, Question };

// All three kinds show the stop-sign (critical) icon. Caption id 0 picks the default caption.
void ErrorBox(int textId, int captionId = 0);
void WarningBox(int textId, int captionId = 0);

// What a box may say besides its message: the text stays the string of its id (with %1, %2,
// ... filled from `arguments`); under it the informative text (which file, and why), and
// behind the Show Details button a longer text.
struct BoxDetails {
    QString informative;
    QString details;
    QStringList arguments;
};
void ErrorBox(int textId, const BoxDetails& details);
void WarningBox(int textId, const BoxDetails& details);
QMessageBox::StandardButton QuestionBox(int textId, QMessageBox::StandardButtons buttons,
                                        int captionId = 0);

// Owner of every box (the main window once it runs); null for none.
void SetBoxOwner(QWidget* owner);

// Tests replace the modal box: the hook sees what would be shown and returns the button.
struct BoxRequest {
    BoxKind kind;
    int textId;
    QString caption;
    QString text; // with its arguments filled in
    QString informative;
    QString details;
};
using BoxHook = std::function<QMessageBox::StandardButton(const BoxRequest&)>;
void SetBoxHook(BoxHook hook); // empty hook restores the real boxes

} // namespace quillon
