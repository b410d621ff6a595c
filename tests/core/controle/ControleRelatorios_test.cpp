/*
 * Runs the register controller's reports against a scripted printer and database, then compares
 * the printed lines and the recorded document rows with literal expectations. A test sets
 * counters, nozzles or a fault on its BancadaVenda, calls the controller, and reads back papel,
 * documentos or transacaoAtiva. LinhasImpressas and Texto turn the paper into one comparable text.
 * Faults and settings must be in place before the call they are meant to affect.
 */
#include "harness/VendaItemTeste.h"

#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classRelGerencial.h"

#include <gtest/gtest.h>

namespace {

// The reports cut the codes by position: nozzle code 03-05 prints as pump 03 and nozzle 05, and
// tank TQ-01 as 01. The volumes and the value are the same for each nozzle built here and show in
// the day report's fuel block; the other fuel reports work from the two counters.
std::unique_ptr<TBico> NovoBico(const QString& codBico, double ei, double ef)
{
    auto b = std::make_unique<TBico>();
    b->SetCodTanque(QStringLiteral("TQ-01"));
    b->SetCodBico(codBico);
    b->SetDescBico(QStringLiteral("GASOLINA COMUM"));
    b->SetEncerranteInicial(ei);
    b->SetEncerranteFinal(ef);
    b->SetVolumeBomba(100.5);
    b->SetVolumeCupom(98.25);
    b->SetValor(500.0);
    return b;
}

// The lines printed by the last management report, without its title.
QStringList LinhasImpressas(const ScriptedPrinter& imp)
{
    // The pattern has to match a whole entry, so a report line that merely mentions the name is
    // not taken for a title. Searching from the end picks the latest report. Without the check for
    // -1 below, a missing title would give mid(0), the entire paper.
    const int inicio = imp.papel.lastIndexOf(QRegularExpression(QStringLiteral("ImprimeRelatorioGerencial \\d+")));
    return inicio < 0 ? QStringList() : imp.papel.mid(inicio + 1);
}

// Lines as one text, so a failure shows them readably.
std::string Texto(const QStringList& linhas)
{
    // The bar after each line makes trailing spaces visible, which matters because the expected
    // titles are padded on the right.
    return ("\n" + linhas.join(QStringLiteral("|\n")) + "|").toStdString();
}

} // namespace

TEST(ControleRelatorios, DocumentRowCarriesTheCountersOfItsKind)
{
    BancadaVenda b;
    // The printer's counter goes from 7 to 8 with the report, and the row must hold the value
    // after printing.
    b.impressora().grg = 7;
    b.impressora().cdc = 3;
    ASSERT_TRUE(b.ambiente.controle().ImprimeRelatorioGerencial({QStringLiteral("linha")}));
    TColCartoes cartoes;
    cartoes.Add(std::make_unique<TCartao>());
    ASSERT_TRUE(b.ambiente.controle().ImprimeComprovanteCartoes(cartoes));
    // Stops here if a row is missing, since the indexing below needs both.
    ASSERT_EQ(b.banco().documentos.size(), 2);
    const TDemaisDocumentos& rg = b.banco().documentos[0];
    const TDemaisDocumentos& cc = b.banco().documentos[1];
    EXPECT_EQ(rg.Denominacao, QStringLiteral("RG"));
    EXPECT_EQ(rg.GRG, 8);
    EXPECT_EQ(rg.CDC, 0);
    // The card receipt printed second moved the document counter on by one, so the report's own
    // number is one less than the current one.
    EXPECT_EQ(rg.COO, b.impressora().coo - 1);
    EXPECT_EQ(cc.Denominacao, QStringLiteral("CC"));
    EXPECT_EQ(cc.GRG, 0);
    EXPECT_EQ(cc.CDC, b.impressora().cdc);
    EXPECT_EQ(cc.COO, b.impressora().coo);
    EXPECT_EQ(b.banco().confirmados, QStringList({"documento RG", "documento CC"}));
}

TEST(ControleRelatorios, RefusedOrFailedPrintLeavesNoRowAndRowFailureAfterPrintIsNoRefusal)
{
    {
        BancadaVenda b;
        b.impressora().Recusa(QStringLiteral("ImprimeRelatorioGerencial"));
        EXPECT_FALSE(b.ambiente.controle().ImprimeRelatorioGerencial({QStringLiteral("linha")}));
        EXPECT_TRUE(b.banco().documentos.isEmpty());
        EXPECT_FALSE(b.banco().transacaoAtiva);
    }
    {
        BancadaVenda b;
        // Here the printer call throws instead of refusing; the controller has to turn that into
        // False and still end its transaction.
        b.impressora().Lanca(QStringLiteral("ImprimeRelatorioGerencial"));
        MessageScript nenhuma;
        EXPECT_FALSE(b.ambiente.controle().ImprimeRelatorioGerencial({QStringLiteral("linha")}));
        EXPECT_FALSE(b.banco().transacaoAtiva);
    }
    BancadaVenda b;
    // The failure comes after the paper is out, so the caller gets True together with an error
    // message and a log entry. The transaction must be ended all the same.
    b.banco().FalhaEm(QStringLiteral("GravaDocumentoEmitido"));
    MessageScript script;
    script.Expect(QStringLiteral("O documento foi impresso, mas não foi registrado:\r"
                                 "Falha injetada em GravaDocumentoEmitido"),
                  mtErro);
    EXPECT_TRUE(b.ambiente.controle().ImprimeRelatorioGerencial({QStringLiteral("linha")}))
        << "the paper exists: a False would print it again";
    EXPECT_FALSE(b.banco().transacaoAtiva);
    EXPECT_TRUE(b.Log().contains(QStringLiteral("não foi registrado")));
}

TEST(ControleRelatorios, DayReportLinesWithAndWithoutTheFuelBlock)
{
    TColRelGerencData dados;
    auto linha = [&](const QString& grupo, double quant, double valor) {
        auto d = std::make_unique<TRelGerencData>();
        d->Descricao.SetTexto(grupo);
        d->Quantidade.SetQuantidade(quant);
        d->Valor.SetValor(valor);
        dados.Add(std::move(d));
    };
    linha(QStringLiteral("BEBIDAS"), 3, 15.5);
    // An empty group name prints as SEM GRUPO. Its figures count in the total: 3 + 1.5 gives 4,500
    // and 15.50 + 2.00 gives 17,50.
    linha(QString(), 1.5, 2);
    const QString igual(40, QLatin1Char('=')), pontos(40, QLatin1Char('.'));
    const QStringList semPosto = {
        QString(11, QLatin1Char(' ')) + QStringLiteral("RELATORIO GERENCIAL") + QString(10, QLatin1Char(' ')),
        QStringLiteral("DATA: 15/03/24").leftJustified(40),
        igual,
        QStringLiteral("DESCRICAO               QUANT      VALOR"),
        igual,
        QStringLiteral("BEBIDAS                 3,000      15,50"),
        QStringLiteral("SEM GRUPO               1,500       2,00"),
        igual,
        QStringLiteral("TOTAL GERAL.....:       4,500     17,50"),
    };
    const QStringList blocoPosto = {
        igual,
        QStringLiteral(" "),
        QStringLiteral("          VOLUME VENDIDO POR BICO               "),
        pontos,
        QStringLiteral(" "),
        QStringLiteral("TANQUE......: 01 BOMBA: 01"),
        QStringLiteral("BICO........: 02 GASOLINA COMUM"),
        QStringLiteral("VOLUME BOMBA: 100,500 LITROS"),
        QStringLiteral("VOLUME CUPOM: 98,250 LITROS"),
        QStringLiteral("VALOR  CUPOM: 500,00"),
        pontos,
    };
    BancadaVenda b;
    // A function rather than a ready collection, because the result is a unique_ptr that the
    // receiver takes over; each call builds a fresh one.
    b.banco().bicos = [] {
        auto bicos = std::make_unique<TColBicos>();
        bicos->Add(NovoBico(QStringLiteral("01-02"), 0, 0));
        return bicos;
    };
    QStringList linhas;
    b.ambiente.controle().MontaRelatorioGerencialProdutos(linhas, nullptr);
    EXPECT_TRUE(linhas.isEmpty());
    // The nozzles are already available at this point, so the absent fuel block shows that
    // UsaPosto decides it, not the data.
    b.ambiente.controle().MontaRelatorioGerencialProdutos(linhas, &dados);
    EXPECT_EQ(Texto(linhas), Texto(semPosto));
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    linhas.clear();
    b.ambiente.controle().MontaRelatorioGerencialProdutos(linhas, &dados);
    EXPECT_EQ(Texto(linhas), Texto(semPosto + blocoPosto));
}

// Fuellings with the same nozzle code form one block, closed by the sum of final minus initial
// counters: (110 - 100) + (115.5 - 110) gives 15,500 for nozzle 01, and 60 - 50 gives 10,000 for
// nozzle 02. The fuellings are supplied already in nozzle order.
TEST(ControleRelatorios, PendingFuellingsAreGroupedByNozzle)
{
    BancadaVenda b;
    b.banco().bicos = [] {
        auto bicos = std::make_unique<TColBicos>();
        bicos->Add(NovoBico(QStringLiteral("01-01"), 100, 110));
        bicos->Add(NovoBico(QStringLiteral("01-01"), 110, 115.5));
        bicos->Add(NovoBico(QStringLiteral("01-02"), 50, 60));
        return bicos;
    };
    ASSERT_TRUE(b.ambiente.controle().ImprimeAbastecimentosPendentes());
    const QString tracos(48, QLatin1Char('-'));
    EXPECT_EQ(Texto(LinhasImpressas(b.impressora())),
              Texto({
                  QStringLiteral("            ABASTECIMENTOS PENDENTES            "),
                  QString(48, QLatin1Char('.')),
                  QStringLiteral(" "),
                  QStringLiteral("T01 B01 Bico01 EI00100,000 EF00110,000"),
                  QStringLiteral("T01 B01 Bico01 EI00110,000 EF00115,500"),
                  tracos,
                  QStringLiteral("VOL.TOTAL B01 Bico01   00015,500 LITROS"),
                  QStringLiteral(" "),
                  QStringLiteral("T01 B01 Bico02 EI00050,000 EF00060,000"),
                  tracos,
                  QStringLiteral("VOL.TOTAL B01 Bico02   00010,000 LITROS"),
                  QStringLiteral(" "),
              }));
    EXPECT_EQ(b.banco().documentos.size(), 1);
}

TEST(ControleRelatorios, FuelReportRefusedOrWithoutDataWritesNoRow)
{
    BancadaVenda b;
    {
        MessageScript script;
        script.Expect(QStringLiteral("Não existe abastecimentos pendentes!"), mtInformacao);
        EXPECT_FALSE(b.ambiente.controle().ImprimeAbastecimentosPendentes());
    }
    b.banco().bicos = [] {
        auto bicos = std::make_unique<TColBicos>();
        bicos->Add(NovoBico(QStringLiteral("01-01"), 100, 110));
        return bicos;
    };
    b.impressora().Recusa(QStringLiteral("ImprimeRelatorioGerencial"));
    EXPECT_FALSE(b.ambiente.controle().ImprimeControleEncerrantes(QDate(2024, 3, 15)));
    EXPECT_TRUE(b.banco().documentos.isEmpty());
}

// Each nozzle's block names its tank: characters 4-5 of a code written like the nozzles',
// a shorter code whole (tanks numbered "02" left the line blank).
TEST(ControleRelatorios, TotalisersReportNamesEveryTank)
{
    BancadaVenda b;
    b.banco().bicos = [] {
        auto bicos = std::make_unique<TColBicos>();
        bicos->Add(NovoBico(QStringLiteral("01-01"), 100, 110));
        bicos->Add(NovoBico(QStringLiteral("03-05"), 210334, 210343.108));
        // Index 1 is the second nozzle: its tank becomes the short code 02, printed whole, while
        // the first keeps TQ-01 and prints 01.
        bicos->GetItem(1)->SetCodTanque(QStringLiteral("02"));
        return bicos;
    };
    ASSERT_TRUE(b.ambiente.controle().ImprimeControleEncerrantes(QDate(2024, 3, 15)));
    const QString pontos(48, QLatin1Char('.'));
    EXPECT_EQ(Texto(LinhasImpressas(b.impressora())),
              Texto({
                  QStringLiteral("              CONTROLE DE ENCERRANTES           "),
                  pontos,
                  QStringLiteral(" "),
                  QStringLiteral("TANQUE: 01 BOMBA: 01"),
                  QStringLiteral("BICO: 01 GASOLINA COMUM"),
                  QStringLiteral("EI: 100,000 EF: 110,000"),
                  QStringLiteral("VOL: 10,000 LITROS"),
                  pontos,
                  QStringLiteral("TANQUE: 02 BOMBA: 03"),
                  QStringLiteral("BICO: 05 GASOLINA COMUM"),
                  QStringLiteral("EI: 210334,000 EF: 210343,108"),
                  QStringLiteral("VOL: 9,108 LITROS"),
                  pontos,
              }));
}
