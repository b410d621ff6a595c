// Nozzles, their totalisers per shift, the litres left to sell and the open shift's text.
#include "PostoTeste.h"

#include "core/registros/TextoTurno.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::kHoje;
using sql::teste::PostoTeste;

// A calibration counts in the totaliser of the shift of its fuelling and in the
// calibration litres of the shift that declared it; coupons count by their "hh:mm".
TEST(FechamentoBicos, AfericaoDeclaradaNoTurnoSeguinteECuponsNaJanelaDeMinutos)
{
    // Passing false leaves seller and shifts to the test, which needs two shifts on the same day,
    // T1 up to 11:59:59 and T2 from 12:00:00.
    PostoTeste t(false);
    t.posto.Vendedor(QStringLiteral("0001"), QStringLiteral("ANA"));
    t.posto.Turno(QStringLiteral("01"), QStringLiteral("MANHA"));
    t.posto.Turno(QStringLiteral("02"), QStringLiteral("TARDE"));
    t.posto.MvTurno(QStringLiteral("T1"), QStringLiteral("0001"), QStringLiteral("01"), kHoje,
                    QStringLiteral("06:00:00"), QStringLiteral("11:59:59"));
    t.posto.MvTurno(QStringLiteral("T2"), QStringLiteral("0001"), QStringLiteral("02"), kHoje,
                    QStringLiteral("12:00:00"), QStringLiteral("17:59:59"));
    // Gives nozzle 01/01 a known starting totaliser, from which the expected closing values are
    // counted.
    t.v.banco.con().ExecutaDireto(QStringLiteral("update BOMBAS set ENCERRANTEINI = 1000 where CODBICO = '01/01'"));
    t.Abastece(QStringLiteral("01/01"), 20, QStringLiteral("09:00:00"));
    t.ItemVendido(QStringLiteral("000001"), QStringLiteral("09:30"), QStringLiteral("01/01"), 30, 30);
    // This coupon and the next fall in the last minute of T1 and the first of T2. A window one
    // minute off would move 5 or 7 litres into the wrong shift.
    t.ItemVendido(QStringLiteral("000002"), QStringLiteral("11:59"), QStringLiteral("01/01"), 5, 5);
    t.ItemVendido(QStringLiteral("000003"), QStringLiteral("12:00"), QStringLiteral("01/01"), 7, 7);
    // The 09:00 fuelling is declared a calibration at 13:00, so it belongs to T1 by its own time
    // and to T2 by its declaration.
    t.relogio.clock().Define(QDateTime(kHoje, QTime(13, 0)));
    ASSERT_TRUE(t.dm().GravaAfericao(QStringLiteral("09:00:00"), QStringLiteral("01/01"), kHoje));

    struct Caso {
        const char* nome;
        QTime agora;
        double encerranteFinal;
        double afericao;
    };
    // Morning: 1000 + 30 + 5 sold + 20 calibrated = 1055, with no calibration litres because none
    // was declared in T1. Afternoon: 1000 + 7 = 1007, with the 20 litres declared in T2 reported
    // apart and not added to the totaliser.
    for (const Caso& c : {Caso{"manha", QTime(10, 0), 1000 + 30 + 5 + 20, 0}, Caso{"tarde", QTime(13, 0), 1007, 20}}) {
        SCOPED_TRACE(c.nome);
        // The closing query takes no shift argument, so moving the clock is what selects T1 or T2.
        t.relogio.clock().Define(QDateTime(kHoje, c.agora));
        auto bicos = t.dm().BuscaFechamentoBicos();
        ASSERT_TRUE(bicos);
        ASSERT_EQ(bicos->Count(), 2);
        EXPECT_EQ(bicos->GetItem(0)->GetCodBico(), QStringLiteral("01/03")) << "nozzle number descending";
        const TBico& b = *bicos->GetItem(1);
        // Both shifts start from the value set in BOMBAS: the morning's 1055 is not carried into
        // the afternoon.
        EXPECT_DOUBLE_EQ(b.GetEncerranteInicial(), 1000);
        EXPECT_DOUBLE_EQ(b.GetEncerranteFinal(), c.encerranteFinal);
        EXPECT_DOUBLE_EQ(b.GetLitrosAfericao(), c.afericao);
        EXPECT_EQ(b.GetDescProd(), QStringLiteral("GASOLINA COMUM"));
        EXPECT_EQ(b.GetDescTanque(), QStringLiteral("TANQUE"));
        EXPECT_EQ(b.Getstatusbico(), QStringLiteral("L"));
    }
}

TEST(VolumesVendidosBico, SoADiferencaQueApareceNosCentesimos)
{
    PostoTeste t;
    EXPECT_FALSE(t.dm().BuscaVolumesVendidosBico());
    t.ItemVendido(QStringLiteral("000001"), QStringLiteral("09:00"), QStringLiteral("01/01"), 10, 10.009);
    t.ItemVendido(QStringLiteral("000002"), QStringLiteral("09:00"), QStringLiteral("01/03"), 10, 10.015);
    auto volumes = t.dm().BuscaVolumesVendidosBico();
    ASSERT_TRUE(volumes);
    ASSERT_EQ(volumes->Count(), 1);
    const TAbastecimento& a = *volumes->GetItem(0);
    EXPECT_EQ(a.GetCodBico(), QStringLiteral("01/03"));
    // The tolerance is needed because 10.015 - 10 is not exactly 0.015 in binary floating point.
    EXPECT_NEAR(a.GetLitros(), 0.015, 1e-9) << "the volume itself, not truncated";
    EXPECT_EQ(a.GetCodProd(), QStringLiteral("GAS"));
    EXPECT_DOUBLE_EQ(a.GetPrecoUnitario(), 5);
}

TEST(Bicos, NumeroDigitadoEStatusDoControlador)
{
    PostoTeste t;
    // The output starts with junk so that the test notices a lookup that leaves it untouched.
    QString codigo = QStringLiteral("lixo");
    t.dm().VerificaBico(QStringLiteral("03"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("01/03"));
    // No nozzle 07 exists, and the code found by the previous call must be cleared, not left for
    // the caller to use.
    t.dm().VerificaBico(QStringLiteral("07"), codigo);
    EXPECT_EQ(codigo, QString());

    t.controlador.DefineStatus(QStringLiteral("01/03"), QStringLiteral("b"));
    QString status;
    t.dm().BuscaStatusBico(QStringLiteral("01/03"), status);
    EXPECT_EQ(status, QStringLiteral("b"));
    // An unknown nozzle has to overwrite the "b" still held from the call before.
    t.dm().BuscaStatusBico(QStringLiteral("09/09"), status);
    EXPECT_EQ(status, QString());
}

TEST(Turno, TextoDeColunasFixasComNomeLongoETurnoFechado)
{
    PostoTeste t(false);
    const QString nome = QStringLiteral("MARIA DA CONCEIÇÃO DOS SANTOS PEREIRA E SILVA");
    // Guards the premise of the test: the name must be longer than the 40 characters its column
    // holds.
    ASSERT_EQ(nome.size(), 45);
    t.posto.Vendedor(QStringLiteral("0001"), nome);
    t.posto.Turno(QStringLiteral("01"), QStringLiteral("MANHA"));
    t.posto.MvTurno(QStringLiteral("CTRL9"), QStringLiteral("0001"), QStringLiteral("01"), kHoje,
                    QStringLiteral("06:00:00"), QStringLiteral("14:00:00"));
    QString texto;
    t.dm().BuscaTurnoAtual(QStringLiteral("0001"), texto);
    // The length must stay at 103 whatever the name's length. Five extra characters would shift
    // each later column, and the fields read below would come out wrong.
    ASSERT_EQ(texto.size(), 103);
    const TCamposTurno c = LeTextoTurno(texto);
    // The fortieth character is the space after "E", so trimming leaves 39 characters and SILVA is
    // lost.
    EXPECT_EQ(c.nomeVendedor, nome.left(40).trimmed());
    EXPECT_EQ(c.codTurno, QStringLiteral("01"));
    EXPECT_EQ(c.descricao, QStringLiteral("MANHA"));
    EXPECT_EQ(c.controle, QStringLiteral("CTRL9"));
    EXPECT_EQ(c.hrAbertura, QStringLiteral("06:00:00"));
    EXPECT_EQ(c.hrTermino, QStringLiteral("14:00:00"));
    EXPECT_EQ(c.dtMovimento, kHoje);

    // Closing the only shift must empty the text, which still holds the 103 characters of the
    // first call.
    t.v.banco.con().ExecutaDireto(QStringLiteral("update MVTURNO set STATUS = 'S'"));
    t.dm().BuscaTurnoAtual(QStringLiteral("0001"), texto);
    EXPECT_EQ(texto, QString());
}

} // namespace
