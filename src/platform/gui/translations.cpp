/*
 * Loads Qt's bundled Japanese translation from Qt's translations directory and installs it, or
 * discards it when absent.
 */
#include "platform/gui/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kavel {

void InstallJapaneseQtTexts(QApplication& application)
{
    // Parented to the application, so an installed translator lives exactly as long as it does.
    auto* translator = new QTranslator(&application);
    if (translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace kavel
