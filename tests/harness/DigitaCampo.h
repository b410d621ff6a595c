#pragma once
// Types into a dialog's line edit as the operator does: from an empty box with the cursor
// at its start, so a masked box (CPF, date) takes the digits in their own places.
#include "harness/FindControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

inline void DigitaCampo(QWidget* dialogo, const char* nome, const QString& texto)
{
    auto* campo = FindControl<QLineEdit>(dialogo, QLatin1String(nome));
    campo->clear();
    campo->setFocus();
    campo->home(false);
    QTest::keyClicks(campo, texto);
}
