/*
 * Loads the program's compiled translations from the :/i18n resources into Qt and points the
 * toolkit-free logic's translator at Qt's. One function-local Loaded record holds the chosen
 * language and owns both installed QTranslators. installTranslations always starts with
 * removeTranslations, so a second call fully replaces the first. localizedResource reads the
 * recorded language to pick a per-language variant of a resource file.
 */
#include "ui_qt/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "common/translate.h"

// The .qm files live in a static library, whose resources are only registered when asked for;
// this must run outside any namespace.
static void registerTranslationResources() {
    Q_INIT_RESOURCE(translations);
}

namespace tobrine::ui_qt {

namespace {

const QString kDirectory = QStringLiteral(":/i18n");

struct Loaded {
    QString language;
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> toolkit;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

std::string translateThroughQt(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

}  // namespace

QString translationLanguage(const QLocale& locale) {
    // C and English locales use the source texts, so they return empty before any resource lookup.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) return {};
    registerTranslationResources();
    const QString language = QLocale::languageToCode(locale.language());
    // A language counts only when its .qm file is among the resources; for example a "de" locale
    // yields "de" only if :/i18n/tobrine_de.qm exists.
    return QFileInfo::exists(kDirectory + QStringLiteral("/tobrine_") + language +
                             QStringLiteral(".qm"))
               ? language
               : QString();
}

bool installTranslations(const QLocale& locale) {
    removeTranslations();
    const QString language = translationLanguage(locale);
    if (language.isEmpty()) return false;
    Loaded& state = loaded();
    state.own = std::make_unique<QTranslator>();
    // On a failed load the translator is dropped and nothing is installed, so the state stays as
    // removeTranslations left it.
    if (!state.own->load(QStringLiteral("tobrine_") + language, kDirectory)) {
        state.own.reset();
        return false;
    }
    QCoreApplication::installTranslator(state.own.get());
    // Qt's own buttons and file dialog, where the system has its translations.
    state.toolkit = std::make_unique<QTranslator>();
    if (state.toolkit->load(QStringLiteral("qtbase_") + language,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(state.toolkit.get());
    else
        state.toolkit.reset();
    // The language is recorded only after the program's own translator is in, so localizedResource
    // never prefers files of a language that failed to load.
    state.language = language;
    common::installTranslator(&translateThroughQt);
    return true;
}

void removeTranslations() {
    Loaded& state = loaded();
    common::installTranslator(nullptr);
    // Each translator is removed from Qt before its unique_ptr frees it, so Qt keeps no pointer to
    // a deleted translator; empty slots are only reset.
    for (auto* translator : {&state.own, &state.toolkit}) {
        if (*translator) QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
    state.language.clear();
}

QString localizedResource(const QString& path) {
    const QString& language = loaded().language;
    if (language.isEmpty()) return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Inserts "_" and the language before the last dot: "/x/help.html" with "de" becomes
    // "/x/help_de.html"; a path without a dot gets the suffix at its end.
    const QString candidate = dot < 0
                                  ? path + QLatin1Char('_') + language
                                  : path.left(dot) + QLatin1Char('_') + language + path.mid(dot);
    // The ':' prefix looks the candidate up among the resources; the path returned carries no
    // prefix, like the one passed in.
    return QFile::exists(QLatin1Char(':') + candidate) ? candidate : path;
}

}  // namespace tobrine::ui_qt
