/*
 * Shows modal error, warning and question boxes built from text ids. Every public function goes
 * through ShowBox. ShowBox loads the text and the caption, fills in the %-arguments, and then
 * either passes the request to the test hook or runs a QMessageBox. The owner and the hook are
 * function-local statics shared by every call. The owner is held as a QPointer, so once that
 * widget is destroyed, later boxes have no parent.
 */
#include "app/MessageBoxes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "app/DialogTexts.h"
#include "app/Strings.h"
#include "resources/StringIds.h"

namespace quillon {
namespace {

QPointer<QWidget>& Owner()
{
    static QPointer<QWidget> owner;
    return owner;
}

BoxHook& Hook()
{
    static BoxHook hook;
    return hook;
}

QMessageBox::StandardButton ShowBox(BoxKind kind, int textId, QMessageBox::StandardButtons buttons,
                                    int captionId, const BoxDetails& details = {})
{
    // Questions take the warning caption by default.
    if (captionId == 0)
        captionId = kind == BoxKind::Error ? ids::kErrorCaption : ids::kWarningCaption;
    QString text = LoadText(textId);
    // Each arg() call replaces the lowest-numbered placeholder still present. For example, "%1 in
    // %2" with {"a", "b"} becomes "a in b".
    for (const QString& argument : details.arguments)
        text = text.arg(argument);
    const BoxRequest request{kind, textId, LoadText(captionId), text, details.informative, details.details};
    // When a hook is set, no box is built and the hook's button is returned as the answer.
    if (Hook())
        return Hook()(request);

    // The stop sign for every kind, warnings and questions included.
    QMessageBox box(QMessageBox::Critical, request.caption, request.text, buttons, Owner().data());
    // Paths and reasons are shown as they are, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    if (!request.informative.isEmpty()) {
        box.setInformativeText(request.informative);
        // setTextFormat on the box covers only the main text. The informative label is found by
        // Qt's internal object name and set to plain text separately.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    // Qt's own button labels are English whatever the language; ours come from the texts.
    box.setObjectName(QStringLiteral("MessageBox"));
    const struct {
        QMessageBox::StandardButton button;
        const char* name;
    } named[] = {{QMessageBox::Ok, "okButton"}, {QMessageBox::Yes, "yesButton"},
                 {QMessageBox::No, "noButton"}};
    // A button not among `buttons` gives null and is skipped.
    for (const auto& n : named)
        if (QAbstractButton* button = box.button(n.button))
            button->setObjectName(QString::fromLatin1(n.name));
    ApplyDialogTexts(&box);
    // For standard buttons, exec() returns the value of the button clicked.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void ErrorBox(int textId, int captionId)
{
    ShowBox(BoxKind::Error, textId, QMessageBox::Ok, captionId);
}

void WarningBox(int textId, int captionId)
{
    ShowBox(BoxKind::Warning, textId, QMessageBox::Ok, captionId);
}

void ErrorBox(int textId, const BoxDetails& details)
{
    ShowBox(BoxKind::Error, textId, QMessageBox::Ok, 0, details);
}

void WarningBox(int textId, const BoxDetails& details)
{
    ShowBox(BoxKind::Warning, textId, QMessageBox::Ok, 0, details);
}

QMessageBox::StandardButton QuestionBox(int textId, QMessageBox::StandardButtons buttons,
                                        int captionId)
{
    return ShowBox(BoxKind::Question, textId, buttons, captionId);
}

void SetBoxOwner(QWidget* owner)
{
    Owner() = owner;
}

void SetBoxHook(BoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace quillon
