#pragma once
// The fiscal menu's "Movimento por ECF" filled by keys as an operator does: the machine, Enter,
// the period's two dates each with Enter, F4 (the files are made, the dialog stays), then Esc.
#include "ModalDriver.h"
#include "fiscal/forms/MovimentoPorECF.h"

#include <QtTest/QTest>

inline void DigitaMovimentoPorEcf(TFMovimentoPorECF* d, const QString& maquina, const QString& dia)
{
    QTest::keyClicks(KeyTarget(d), maquina);
    QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    for (int campo = 0; campo < 2; ++campo) {
        QTest::keyClicks(KeyTarget(d), dia);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    }
    QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
}
