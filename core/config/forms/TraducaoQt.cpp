/*
 * Loads Qt's base Brazilian Portuguese catalogue from Qt's own translations folder and installs it
 * in the application.
 */
#include "core/config/forms/TraducaoQt.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>

std::unique_ptr<QTranslator> InstalaTraducaoQt()
{
    auto traducao = std::make_unique<QTranslator>();
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), pasta)
        || !QCoreApplication::installTranslator(traducao.get())) {
        qWarning("Qt's Portuguese (qtbase_pt_BR.qm) is not in %s: its own windows stay in English.", qPrintable(pasta));
        return nullptr;
    }
    // The application does not own an installed translator: destroying this object removes the
    // translation.
    return traducao;
}
