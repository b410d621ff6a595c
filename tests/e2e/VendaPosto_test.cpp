// A fuel station's sale by keys on the real components: the pump controller records two
// fuellings, the operator opens the waiting room with F1, picks both (Ctrl+T) and leaves to
// sell them (F1). Each fuelling's row goes only with its own item's commit, so an item the
// printer refuses leaves its fuelling pending for the next coupon.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "fuel/forms/DialogosCombustivel.h"
#include "fuel/forms/LancaAbastecimento.h"
#include "fuel/forms/PdvFiscPosto.h"
#include "harness/DigitaCampo.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "standins/bombas/Concentrador.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class VendaPosto : public ::testing::Test {
protected:
    VendaPosto()
    {
        RegistraDialogosPosto();
        RegistraDialogosCombustivel();
        banco.caminho = caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
        banco.usuario = QStringLiteral("SYSDBA");
        auto con = TConexaoSql::Conecta(banco);
        con->ExecutaDireto(QStringLiteral("update ParamEcf set UsaPosto = 'S'"));
        // The demo operator's salesman works a shift that holds the till's fixed clock.
        con->ExecutaDireto(QStringLiteral(
            "insert into mvturno (controle, codvendedor, codturno, dtmovimento, hrabertura, dttermino, hrtermino, "
            "status) values ('T1', '0001', '01', '14.03.2024', '00:00:00', '16.03.2024', '23:59:59', 'N')"));
    }

    // F1 on the sale screen; in the room, a fuelling of `litros` typed by hand for nozzle
    // `bico` (F2), then picked with the rest and sold (Ctrl+T, F1). The caller expects the
    // messages, "Abastecimento salvo com sucesso!" first.
    void LancaEVendePelaSala(const QString& bico, const QString& litros)
    {
        ModalDriver driver;
        driver
            .Expect<TFPdvFiscPosto>([](TFPdvFiscPosto* sala) {
                QTest::keyClick(sala, Qt::Key_F2);
                QTest::keyClick(sala, Qt::Key_T, Qt::ControlModifier);
                QTest::keyClick(sala, Qt::Key_F1);
            })
            .Expect<TFLancaAbastecimento>([&](TFLancaAbastecimento* d) {
                DigitaCampo(d, "EdtBico", bico);
                QTest::keyClick(FindControl<QLineEdit>(d, QStringLiteral("EdtBico")), Qt::Key_Return);
                // Entering the amount selects it whole; the litres are typed over it.
                auto* quantidade = FindControl<QLineEdit>(d, QStringLiteral("EdtQuantidade"));
                quantidade->setFocus();
                quantidade->selectAll();
                QTest::keyClicks(quantidade, litros);
                QTest::keyClick(KeyTarget(d), Qt::Key_F9);
            });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_TRUE(driver.Finish());
    }

    double Estoque(const QString& grade) const
    {
        const QList<Linha> linhas =
            caixa.Consulta(QStringLiteral("select Estoque from CompProd where CodEmpresa = '01' and CodProd = '000101' "
                                          "and CodGrade = '%1'")
                               .arg(grade));
        return linhas.isEmpty() ? -1 : linhas.first().value(QStringLiteral("ESTOQUE")).replace(u',', u'.').toDouble();
    }

    QStringList Pendentes() const
    {
        return Colunas(caixa.Consulta(QStringLiteral("select CodBico from MvAbast order by CodBico")), {"CODBICO"});
    }

    CaixaTeclas caixa;
    sql::ParametrosConexao banco;
};

} // namespace

TEST_F(VendaPosto, CadaAbastecimentoSaiComOSeuItemEORecusadoFicaPendente)
{
    {
        bombas::Concentrador controlador(banco);
        controlador.Abastece({QStringLiteral("01/01"), 10, QDateTime(kAgora.date(), QTime(9, 40)), {}, {}});
        controlador.Abastece({QStringLiteral("01/02"), 5, QDateTime(kAgora.date(), QTime(9, 50)), {}, {}});
    }
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_EQ(Pendentes(), (QStringList{"01/01", "01/02"}));
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("Bematech_FI_VendeItem"), 1, 1, QStringLiteral("recusa"), 0});
    });

    caixa.mensagens.Expect(QStringLiteral("Erro de comunicação, a função não conseguiu enviar o comando!"), mtErro);
    ASSERT_NO_FATAL_FAILURE(VendeTodosPelaSala());
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caixa.mensagens.Shown().isEmpty(); }, kEsperaMs)) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();

    // The room hands the picked fuellings over in its own order: the second one is refused.
    const QStringList vendidos =
        Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv where Cancelado = 'N' order by Item")),
                {"ITEM", "CODBICO", "QUANTIDADE", "HORAMOV", "ENCERRANTEFINAL"});
    ASSERT_EQ(vendidos.size(), 1) << vendidos.join(u'\n').toStdString();
    const bool gasolina = vendidos.first().contains(QStringLiteral("01/01"));
    EXPECT_EQ(vendidos.first(), gasolina ? QStringLiteral("001 01/01 10 09:40:00 125040,512")
                                         : QStringLiteral("001 01/02 5 09:50:00 80216,04"));
    EXPECT_EQ(Pendentes(), QStringList{gasolina ? QStringLiteral("01/02") : QStringLiteral("01/01")})
        << "the refused item's fuelling waits for the next coupon";
    const QStringList papel = caixa.Impressora().Papel();
    EXPECT_EQ(papel.filter(QStringLiteral("GASOLINA COMUM")).size(), gasolina ? 1 : 0) << caixa.Diagnostico();
    EXPECT_EQ(papel.filter(QStringLiteral("ETANOL HIDRATADO")).size(), gasolina ? 0 : 1) << caixa.Diagnostico();

    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100"))) << caixa.Diagnostico();
    EXPECT_EQ(Pendentes().size(), 1);
}

// The demo as shipped, without a pump controller: a fuelling typed at the till carries its
// tank as its grade (tank 01/01 is grade 0101) and is sold from the stock the demo keeps
// under that grade.
TEST_F(VendaPosto, AbastecimentoDigitadoSaiDoEstoqueDoSeuTanque)
{
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    const double antes = Estoque(QStringLiteral("0101"));
    ASSERT_GT(antes, 10);
    caixa.mensagens.Expect(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(LancaEVendePelaSala(QStringLiteral("1"), QStringLiteral("10")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();

    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv")),
                      {"ITEM", "CODPROD", "CODGRADE", "CODBICO", "QUANTIDADE", "CANCELADO"}),
              QStringList{QStringLiteral("001 000101 0101 01/01 10 N")});
    EXPECT_DOUBLE_EQ(Estoque(QStringLiteral("0101")), antes - 10);
    EXPECT_TRUE(Pendentes().isEmpty());
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100"))) << caixa.Diagnostico();
    const QStringList papel = caixa.Impressora().Papel();
    EXPECT_EQ(papel.filter(QStringLiteral("GASOLINA COMUM")).size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_FALSE(papel.filter(QStringLiteral("58,90")).isEmpty()) << papel.join(u'\n').toStdString();
}

// A fuelling the stock cannot serve is refused before any coupon opens: nothing on paper,
// no coupon on the printer nor in the database, and the fuelling still pending.
TEST_F(VendaPosto, AbastecimentoSemEstoqueNaoDeixaCupomAberto)
{
    TConexaoSql::Conecta(banco)->ExecutaDireto(
        QStringLiteral("update CompProd set Estoque = 5 where CodProd = '000101' and CodGrade = '0101'"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    const simecf::Estado antes = caixa.Impressora();
    caixa.mensagens.Expect(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
    caixa.mensagens.Expect(QStringLiteral("O Item: 0001 000101-GASOLINA COMUM\rnão possui estoque suficiente!"),
                           mtAlerta);
    ASSERT_NO_FATAL_FAILURE(LancaEVendePelaSala(QStringLiteral("1"), QStringLiteral("10")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() == 2; }, kEsperaMs)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.EsperaItens(0)) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();

    const simecf::Estado depois = caixa.Impressora();
    EXPECT_FALSE(depois.cupom.has_value()) << caixa.Diagnostico();
    EXPECT_EQ(depois.coo, antes.coo);
    EXPECT_EQ(depois.Papel(), antes.Papel());
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from VendPdv")).isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Encerra")).isEmpty());
    EXPECT_EQ(Pendentes(), QStringList{QStringLiteral("01/01")});
}

// A fuelling typed without a reading, where the demo station does not ask for one, on the
// day's totaliser report: its tank, and readings that start where the nozzle stood
// (03/05 at 210.334,000) and end 9,108 litres on; the paper, not the report's data, read.
TEST_F(VendaPosto, ControleDeEncerrantesDoAbastecimentoDigitadoSemLeitura)
{
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.Expect(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(LancaEVendePelaSala(QStringLiteral("5"), QStringLiteral("9,108")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100"))) << caixa.Diagnostico();

    ASSERT_TRUE(ControlePDV()->ImprimeControleEncerrantes(kAgora.date())) << caixa.Diagnostico();
    QStringList papel = caixa.Impressora().Papel();
    for (QString& linha : papel)
        linha = linha.trimmed();
    const qsizetype titulo = papel.lastIndexOf(QStringLiteral("CONTROLE DE ENCERRANTES"));
    ASSERT_GE(titulo, 0) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.mid(titulo + 3, 4).join(u'|').toStdString(),
              "TANQUE: 03 BOMBA: 03|BICO: 05 ÓLEO DIESEL S10 ADITIVADO|EI: 210334,000 EF: 210343,108|VOL: 9,108 LITROS")
        << papel.mid(titulo).join(u'\n').toStdString();
}
