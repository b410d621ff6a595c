/*
 * Searches a form's descendants for a named widget and checks its class before returning it, which
 * is what makes the header's static_cast valid.
 */
#include "FindControl.h"

#include <stdexcept>

QWidget* FindControlWidget(QWidget* form, const QString& nome, const char* classe)
{
    const QString dono =
        form ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(form->metaObject()->className()), form->objectName())
             : QStringLiteral("no form");
    // A null form skips the search and ends in the same error, worded "no form".
    QWidget* w = form ? form->findChild<QWidget*>(nome) : nullptr;
    if (!w)
        throw std::runtime_error(QStringLiteral("control \"%1\" not found in %2").arg(nome, dono).toStdString());
    if (!w->inherits(classe))
        throw std::runtime_error(
            QStringLiteral("control \"%1\" of %2 is a %3, not a %4")
                .arg(nome, dono, QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(classe))
                .toStdString());
    return w;
}
