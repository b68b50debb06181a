#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillon {
namespace {

// Qt's own texts (standard buttons, the file dialogs' labels) come from the translations Qt
// installs beside itself (Debian: qt6-translations-l10n). English needs none: Qt's source
// texts are English.
void ApplyQtTranslations(Language language)
{
    static QTranslator translator;
    static QCoreApplication* installedIn = nullptr;
    static Language installed = Language::English;
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // The box applies its language at every showing; a change of translators makes Qt send
    // every widget a language-change event, so only a real change swaps them.
    if (app == installedIn && language == installed)
        return;
    QCoreApplication::removeTranslator(&translator);
    installedIn = app;
    installed = language;
    if (language == Language::English)
        return;
    // qtbase_fr_CA if there is one, else qtbase_fr.
    if (translator.load(LocaleOf(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

QLocale LocaleOf(Language language)
{
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::French, QLocale::Canada);
}

void ApplyLanguage(Language language)
{
    SetCurrentLanguage(language);
    QLocale::setDefault(LocaleOf(language));
    ApplyQtTranslations(language);
}

} // namespace quillon
