#pragma once
// A caption's mnemonic (Alt and its underlined letter) clicks its button as Qt does,
// animated: the click lands about a tenth of a second after the key. A test that reads the
// dialog right after the key reads it before the click; this presses the key and waits until
// the click has landed (any dialog that click opens has run by then).
#include "ModalDriver.h"

#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <gtest/gtest.h>

inline void Mnemonico(QWidget* janela, Qt::Key letra)
{
    const QKeySequence atalho(QKeyCombination(Qt::AltModifier, letra));
    QPointer<QAbstractButton> botao;
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->shortcut() == atalho)
            botao = b;
    if (!botao) {
        ADD_FAILURE() << "no visible button answers Alt+" << QKeySequence(letra).toString().toStdString();
        return;
    }
    QTest::keyClick(KeyTarget(janela), letra, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !botao || !botao->isDown(); }, ModalDriver::kWaitMs))
        << "the click of Alt+" << QKeySequence(letra).toString().toStdString() << " never landed";
}
