// The manual calibration typed by hand, on a real till database without a pump controller.
#include "fuel/forms/LancaAfericao.h"

#include "ComprovanteAfericao.h"
#include "LancamentoTeste.h"
#include "data/firebird/Consulta.h"

#include <QtWidgets/QApplication>

namespace {

// Runs the manual calibration dialog on the same prepared station as the manual fuelling. Afere
// opens it with an action that types a nozzle and a quantity; the tests then look at the MVABAST
// row, the scripted messages and the printer's paper. A calibration is stored in the same table as
// the fuellings but marked "A", and it is not handed back as pending, so the tests count rows in
// the table itself.
class LancaAfericao : public LancamentoTeste {
protected:
    std::unique_ptr<TColAbastecimento> Afere(const std::function<void(TFLancaAfericao*)>& acao)
    {
        return Executa<TFLancaAfericao>(&TFLancaAfericao::LancaAfericao, acao);
    }
};

// Nothing drawn and a negative quantity get the same one message, the focus back on the
// quantity and nothing written.
TEST_F(LancaAfericao, QuantidadeForaDaFaixaRecusada)
{
    for (const char* quantidade : {"0", "-1"}) {
        SCOPED_TRACE(quantidade);
        mensagens.Expect(QStringLiteral("Quantidade não deve ser maior que 9999,999 ou menor que 0,000!"),
                         mtInformacao);
        Afere([quantidade](TFLancaAfericao* d) {
            EntraBico(d, QStringLiteral("7"));
            DigitaValor(d, "EdtQuantidade", QLatin1String(quantidade));
            QTest::keyClick(KeyTarget(d), Qt::Key_F9);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), FindControl<QWidget>(d, QStringLiteral("EdtQuantidade")));
            // The refused dialog is still open, and the fixture requires the action to leave it
            // closed.
            d->reject();
        });
        mensagens.VerifyAndClear();
    }
    // Counts the whole table, since a row marked as a calibration would not show among the pending
    // fuellings.
    EXPECT_EQ(t.v.Conta(QStringLiteral("MVABAST")), 0);
}

// The most a pump may draw is saved as a calibration at the nozzle's own price (not the
// promotion), with its date, time and user, and its receipt is a recorded management report.
TEST_F(LancaAfericao, GravaComDataHoraUsuarioEComprovante)
{
    // Read before the dialog runs, because ComprovanteAfericao expects the receipt's report to be
    // recorded under exactly this number plus one.
    const int grg = t.v.impressora().grg;
    // The question is answered with mrSim, which is what puts the receipt on the paper.
    mensagens.Expect(QStringLiteral("Deseja imprimir comprovante?"), mtConfirmacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("Aferição salva com Sucesso"), mtInformacao);
    const auto pendentes = Afere([](TFLancaAfericao* d) {
        EntraBico(d, QStringLiteral("7"));
        EXPECT_EQ(QApplication::focusWidget(), FindControl<QWidget>(d, QStringLiteral("EdtQuantidade")));
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("EdtCombustivel"))->text(), "GAS - GASOLINA COMUM");
        // The highest quantity accepted: the limit itself passes, and only values above it are
        // refused.
        DigitaValor(d, "EdtQuantidade", QStringLiteral("9999,999"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F9);
    });
    EXPECT_FALSE(pendentes) << "a calibration is never pending";

    sql::Consulta q(t.v.banco.con(), QStringLiteral("select * from MVABAST"));
    q.Abre();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("EMITIDO")).Texto(), "A");
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("CODBICO")).Texto(), "01/07");
    EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("LITRAGEM")).Double(), 9999.999);
    // No amount is charged for fuel drawn in a calibration, yet the unit price is still recorded:
    // 2,999 from the nozzle, although GAS has a promotion of 3,10.
    EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("VALOR")).Double(), 0);
    EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("PRECOUNIT")).Double(), 2.999);
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("DATAAFERICAO")).Data(), sql::teste::kHoje);
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("HORAAFERICAO")).Texto(), "10:00:00");
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("USUARIOAFERICAO")).Texto(), "CAIXA1");
    // Moving on must reach the end, which proves that one OK wrote a single row.
    q.Proximo();
    EXPECT_TRUE(q.Eof());

    // Only the first six lines are compared. If no title was found the list is empty, and the
    // comparison fails without reading out of range. The nozzle is printed as 07, without the
    // "01/" prefix it has in the table.
    EXPECT_EQ(ComprovanteAfericao(t, grg).mid(0, 6),
              (QStringList{"                   AFERICAO                     ", "VENDEDOR: 0001 - FRENTISTA 0001",
                           "TURNO.: 01 - DIA", " ", "Bico..: 07", "Litros: 9999,999"}));
}

// Esc with a nozzle loaded clears the number together with the tank shown for it, and the second
// Esc closes the dialog without writing a row.
TEST_F(LancaAfericao, EscLimpaONumeroAntesDeFechar)
{
    Afere([](TFLancaAfericao* d) {
        EntraBico(d, QStringLiteral("8"));
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("EdtTanque"))->text(), "02 - TANQUE");
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(FindControl<QLineEdit>(d, QStringLiteral("EdtBico"))->text().isEmpty());
        EXPECT_TRUE(FindControl<QLineEdit>(d, QStringLiteral("EdtTanque"))->text().isEmpty());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(t.v.Conta(QStringLiteral("MVABAST")), 0);
}

} // namespace
