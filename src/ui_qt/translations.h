#pragma once

#include <QLocale>
#include <QString>

// The suite's windows in the user's language: the translations built into the programs, chosen
// by the locale, for the Qt windows and for the toolkit-free logic's texts alike. English is
// the language of the sources, so for an English or C locale nothing is loaded.
//
// Thread rules: install and remove on the GUI thread before (or after) any worker runs.
namespace tobrine::ui_qt {

// The language code ("de") whose translation serves `locale`; empty when the source texts do.
QString translationLanguage(const QLocale& locale);

// Loads the translation for `locale` (and Qt's own texts in that language where the system has
// them); true when one was loaded. A second call replaces the first.
bool installTranslations(const QLocale& locale = QLocale::system());

// Back to the source texts.
void removeTranslations();

// The resource `path` ("/x/help.html") in the loaded language ("/x/help_de.html") where the
// program has it, else `path` itself.
QString localizedResource(const QString& path);

}  // namespace tobrine::ui_qt
