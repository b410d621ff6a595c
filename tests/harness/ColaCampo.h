#pragma once
// Text pasted into a line box as the operator pastes it: Ctrl+V over all it holds.
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

// Returns what the box kept of the text.
inline QString ColaNoCampo(QLineEdit* campo, const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
    campo->setEnabled(true);
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    return campo->text();
}
