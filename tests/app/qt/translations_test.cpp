/*
 * Checks that the Qt windows and the toolkit-free logic show German text while a German
 * translation is installed, and source English for C and English locales or once it is removed.
 * translationLanguage maps a locale to the language code of an available translation, or to an
 * empty string. installTranslations reports whether it loaded anything. shownTexts builds new
 * widgets on each call, so every reading reflects the translation state at that moment. A last
 * test covers how a translated printf pattern falls back to its source when the conversions
 * differ.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>

#include "app/main_dialog_view.h"
#include "app/qt/main_window.h"
#include "common/result_codes.h"
#include "common/strings.h"
#include "config_tool/qt/config_main_dialog.h"
#include "session/time_left.h"
#include "ui_qt/translations.h"

// The windows in German where the locale asks for it; in the source English for C and English
// locales, and again once the translation is removed.
namespace tobrine::ui_qt {
namespace {

using app::Control;

TEST(TranslationLanguage, OnlyLanguagesWithATranslationAreLoaded) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {{"C", ""},       {"en_US", ""},   {"en_GB", ""},
                 {"de_DE", "de"}, {"de_AT", "de"}, {"fr_FR", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(translationLanguage(QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.language))
            << c.locale;
    // The C locale maps to no language, so there is nothing to install and the call reports false.
    EXPECT_FALSE(installTranslations(QLocale::c()));
}

struct Texts {
    QString getData, close, portGroup, configNew, disconnected, error, timeLeft, help;
};

Texts shownTexts() {
    // Built fresh here and destroyed on return, so labels are read under whichever translation is
    // currently installed.
    app::qt::MainWindow window;
    config_tool::qt::CTobrineConfigDlg config;
    return {window.button(Control::GetData)->text(),
            window.button(Control::Close)->text(),
            window.findChild<QGroupBox*>()->title(),
            config.findChild<QPushButton*>(QStringLiteral("new"))->text(),
            QString::fromStdString(common::translatedText(common::StringId::Disconnected)),
            QString::fromStdString(result::errorText(result::kPortOpenFailed)),
            QString::fromStdString(session::timeLeftText(37)),
            localizedResource(QStringLiteral("/tobrine/help.html"))};
}

TEST(Translations, GermanLocaleShowsGermanThenEnglishAgain) {
    // Asserted rather than expected, because every German comparison below depends on the
    // translation having loaded.
    ASSERT_TRUE(installTranslations(QLocale(QStringLiteral("de_DE"))));
    const Texts german = shownTexts();
    EXPECT_EQ(german.getData, QStringLiteral("&Daten lesen"));
    EXPECT_EQ(german.close, QStringLiteral("S&chließen"));
    EXPECT_EQ(german.portGroup, QStringLiteral("Port-Steuerung"));
    EXPECT_EQ(german.configNew, QStringLiteral("&Neu"));
    // The toolkit-free logic's texts and result codes come through the same translation.
    EXPECT_EQ(german.disconnected, QStringLiteral("Getrennt"));
    // Only the word is translated; the code is formatted through the same hexadecimal pattern in
    // both languages.
    EXPECT_EQ(german.error, QStringLiteral("Fehler=0x10010001"));
    EXPECT_EQ(german.timeLeft, QStringLiteral("noch 0:37"));
    EXPECT_EQ(german.help, QStringLiteral("/tobrine/help_de.html"));
    // Qt's own buttons too, where the system has Qt's German texts.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                      QStringLiteral("/qtbase_de.qm"))) {
        // Checked only when Qt's own German catalogue exists under Qt's translations path, since
        // otherwise Qt keeps its English button texts.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    }

    // After removal, the next shownTexts call builds new widgets, which must show the source
    // English again.
    removeTranslations();
    const Texts english = shownTexts();
    EXPECT_EQ(english.getData, QStringLiteral("&Get Data"));
    EXPECT_EQ(english.close, QStringLiteral("Clos&e"));
    EXPECT_EQ(english.portGroup, QStringLiteral("Port Control"));
    EXPECT_EQ(english.configNew, QStringLiteral("&New"));
    EXPECT_EQ(english.disconnected, QStringLiteral("Disconnected"));
    EXPECT_EQ(english.error, QStringLiteral("Error=0x10010001"));
    EXPECT_EQ(english.timeLeft, QStringLiteral("0:37 left"));
    EXPECT_EQ(english.help, QStringLiteral("/tobrine/help.html"));
}

// A translation that changes a pattern's figures would make printf read the wrong arguments:
// the source pattern is used instead.
TEST(Translations, PatternWithOtherFiguresFallsBackToTheSource) {
    EXPECT_TRUE(common::sameConversions("Error=0x%08X", "Fehler=0x%08X"));
    EXPECT_TRUE(common::sameConversions("%d of %d, 100%%", "%d von %d, 100 %%"));
    EXPECT_FALSE(common::sameConversions("Project %d", "Projekt %s"));
    EXPECT_FALSE(common::sameConversions("%d of %d", "%d"));
    // A change in width or flags counts as a different conversion, not only a change of letter.
    EXPECT_FALSE(common::sameConversions("%08X", "%X"));
    // The translation reads %s where the source reads %d, so fill(7) uses the source pattern and
    // gives "Project 7".
    EXPECT_EQ(common::TranslatedPattern("Projekt %s", "Project %d").fill(7), "Project 7");
    EXPECT_EQ(common::TranslatedPattern("Projekt %d", "Project %d").fill(7), "Projekt 7");
}

}  // namespace
}  // namespace tobrine::ui_qt

int main(int argc, char** argv) {
    // Widgets need a QApplication, so it must exist before any test runs.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
