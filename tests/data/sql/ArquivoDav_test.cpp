// The DAV header file: one signed line whose fields sit in the layout's columns.
#include "MovimentoTeste.h"

#include "core/config/AssinaturaEAD.h"
#include "harness/ChaveEad.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using sql::teste::MovimentoTeste;

namespace {

// Generates the DAV header file with a fixed clock and a test key, then reads it back from disk
// and checks its signature, line count and every column. Campos cuts the first line by the
// layout's widths, so a field one character too long or short shifts all that follow and fails the
// comparison.
class ArquivoDav : public ::testing::Test, public MovimentoTeste {};

// The layout's fields in order, by width, as the back office's reader cuts them.
QStringList Campos(const QString& linha)
{
    // The 22 widths add up to 309, the line length the test asserts.
    static const int larguras[] = {2, 20, 1, 7, 20, 20, 10, 8, 6, 3, 14, 14, 14, 14, 14, 40, 40, 10, 32, 8, 8, 4};
    QStringList campos;
    int pos = 0;
    for (int largura : larguras) {
        campos << linha.mid(pos, largura);
        pos += largura;
    }
    // For a line of the right length this last piece is empty, so the list has 23 entries and the
    // expected one ends in an empty string.
    campos << linha.mid(pos); // nothing is left over
    return campos;
}

TEST_F(ArquivoDav, UmaLinhaNasColunasDoLeiauteEAssinada)
{
    // The file carries the day it was made, so the clock is fixed before it is generated. The
    // expected time column is zeros, although the clock says 15:30:12.
    FixedClockGuard relogio(QDateTime(QDate(2026, 3, 9), QTime(15, 30, 12)));
    // The key must exist before the file is signed; the check below uses the same one.
    CriaChaveEad(ead::CaminhoChave());
    banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("razaosocial"), QStringLiteral("Loja Ltda")},
                                              {QStringLiteral("CGC"), QStringLiteral("12.345.678/0001-90")},
                                              {QStringLiteral("InscEst"), QStringLiteral("254.123.456")}}});
    TParamDadosAplicativo& app = params().DadosAplicativo;
    app.CNPJ = QStringLiteral("98.765.432/0001-10");
    // The outer spaces must be trimmed before the name is padded to 40 columns.
    app.RAZAOSOCIAL = QStringLiteral("  Programas São João Ltda  ");
    app.NOMECOMERCIAL = QStringLiteral("Caixa");
    app.VERSAO = QStringLiteral("2.01");
    app.MD5 = QString(32, QLatin1Char('f'));
    const QString pasta = plataforma::CaminhoBase(QStringLiteral("Arquivos Fiscais"));
    MessageScript script;
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + pasta, mtInformacao);

    dm.GeraArquivoDav(dia, dia.addDays(2));

    QFile f(pasta + QStringLiteral("/ArqDAVAnexoVI.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The signature covers bytes, so it is checked on the file as read, before decoding.
    EXPECT_EQ(ConfereEad(bytes, ead::CaminhoChave()), QString());
    // In code page 1252 each accented letter is one byte, so columns counted in characters match
    // those in the file.
    const QStringList linhas = plataforma::DeCp1252(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 3) << "R1, EAD and the final line break";
    EXPECT_EQ(linhas[0].size(), 309);
    const QStringList c = Campos(linhas[0]);
    const QStringList esperados{
        QStringLiteral("R1"),
        QStringLiteral("a").leftJustified(20),
        QStringLiteral("a"),
        QStringLiteral("a").leftJustified(7),
        QStringLiteral("a").leftJustified(20),
        QStringLiteral("a").leftJustified(20),
        QStringLiteral("a").leftJustified(10),
        QStringLiteral("20260309"),
        QStringLiteral("000000"),
        QStringLiteral("001"),
        QStringLiteral("12345678000190"),
        QStringLiteral("254123456").leftJustified(14),
        QStringLiteral("98765432000110"),
        QStringLiteral("00000000000001"),
        QStringLiteral("00000000000001"),
        QStringLiteral("Programas São João Ltda").leftJustified(40),
        QStringLiteral("Caixa").leftJustified(40),
        QStringLiteral("2.01").leftJustified(10),
        QString(32, QLatin1Char('f')),
        QStringLiteral("20260305"),
        QStringLiteral("20260307"),
        QStringLiteral("a").leftJustified(4),
        QString(),
    };
    EXPECT_EQ(c, esperados);
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("EAD")));
}

} // namespace
