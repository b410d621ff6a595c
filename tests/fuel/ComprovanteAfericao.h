#pragma once
// The calibration receipt as the till printed it: one management report, recorded with the
// next GRG, whose lines start at the "AFERICAO" title.
#include "data/sql/PostoTeste.h"

#include <gtest/gtest.h>

// The receipt's lines from its title on; a report not recorded so, or no receipt on the
// paper, fails the test.
inline QStringList ComprovanteAfericao(sql::teste::PostoTeste& t, int grgAntes)
{
    EXPECT_EQ(t.v.Conta(QStringLiteral("demaisdocumentosecf where Denominacao = 'RG'")), 1);
    const auto grg = t.v.Le(QStringLiteral("demaisdocumentosecf"), {QStringLiteral("GRG")});
    EXPECT_TRUE(grg.size() == 1 && grg.front().front() == std::to_string(grgAntes + 1));
    const QStringList papel = t.v.impressora().papel;
    const qsizetype inicio = papel.indexOf(QStringLiteral("                   AFERICAO                     "));
    if (inicio < 0)
        ADD_FAILURE() << "no calibration receipt on the paper:\n" << papel.join(QLatin1Char('\n')).toStdString();
    return inicio < 0 ? QStringList() : papel.mid(inicio);
}
