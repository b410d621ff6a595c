/*
 * Sells queued items against a fake database and a scripted printer, and checks that both agree
 * afterwards whatever step failed. A test builds a bench, queues items, arms failures and scripts
 * the expected messages, all before the sale runs, because the sale meets them on its way.
 * Afterwards it reads back the printer's items and paper, the fake's committed entries and call
 * journal, and the queue and index. Other tests cover waiting for the printer or for a
 * transaction, the consumer's document, and the files the sale reads and writes.
 */
#include "harness/VendaItemTeste.h"

#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/controle/uVendeItem.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace {

// The two counts need not add up to the three items queued, since a failure also drops the items
// behind it. A commit failing on item 2 gives 1 and 1: A is sold, B is printed and then cancelled,
// and C never reaches the printer.
struct Esperado {
    int vendidos;                                   // committed, on paper and not cancelled
    int cancelados;                                 // on paper, cancelled
    std::vector<std::pair<int, QString>> mensagens; // kind, text
};

struct Caso {
    const char* nome;
    // Runs after the three items are queued, so it may change a queued item as well as the printer
    // or the database.
    std::function<void(BancadaVenda&)> prepara;
    Esperado esperado;
};

// Whatever failed: the database committed exactly the items the printer holds as sold and
// not cancelled, the sold-items table shows exactly those, the index counts every item the
// printer registered, nothing is left open, and nothing stays queued after the index.
void ConfereInvariante(BancadaVenda& b, const Esperado& e)
{
    const FakeDatabase& banco = b.banco();
    const ScriptedPrinter& imp = b.impressora();
    QStringList vendidosPapel, canceladosPapel, tabela;
    // The split keeps the printer's order, which the table comparison below relies on: it compares
    // codes in sequence, whereas the database check compares only a count.
    for (const auto& item : imp.itens)
        (item.cancelado ? canceladosPapel : vendidosPapel) << item.codigo;
    TItensVendidos& kbm = b.banco().KbmItensVendidos();
    for (int i = 0; i < kbm.rowCount(); ++i)
        if (!kbm.Linha(i).Cancelado)
            tabela << kbm.Linha(i).CodProd;
    EXPECT_EQ(vendidosPapel.size(), e.vendidos);
    EXPECT_EQ(canceladosPapel.size(), e.cancelados);
    EXPECT_EQ(banco.confirmados.count(QStringLiteral("item")), vendidosPapel.size()) << "committed items vs paper";
    EXPECT_EQ(tabela, vendidosPapel) << "sold-items table vs paper";
    // A cancelled item still uses up a printer number, so one sold and one cancelled give an index
    // of 2. The queue must then hold 2 rows as well, which shows that the failed sale removed the
    // third.
    EXPECT_EQ(b.ambiente.controle().GetIndiceItem(), int(imp.itens.size())) << "index vs printer item numbers";
    EXPECT_FALSE(banco.transacaoAtiva);
    EXPECT_TRUE(ProcUnic()->Livre());
    EXPECT_EQ(b.ambiente.fila().NumeroItens(), b.ambiente.controle().GetIndiceItem()) << "items left queued";
    // A coupon with only a cancelled item stays open, because the printer did register something
    // on it.
    EXPECT_EQ(imp.cupomAbertoNaImpressora, !imp.itens.empty()) << "an empty coupon left open";
}

} // namespace

TEST(VendeItemDaFila, FailureAtEveryStepKeepsDatabasePaperIndexAndQueueInStep)
{
    const QString erro = QStringLiteral("Erro ao Efetuar Venda:\r");
    // The number given with an injected failure picks which call fails, so 2 lets item A through
    // and hits B. Failures up to the printer's own sale leave B off the paper and expect 1 and 0.
    // Failures after it find B already printed, so it must be cancelled there: 1 and 1. An
    // unreadable grand total is the exception: the item stays sold, the message is shown and C
    // still sells, giving 3 and 0.
    const Caso casos[] = {
        {"three items sell in order", [](BancadaVenda&) {}, {3, 0, {}}},
        {"drawer open",
         [](BancadaVenda& b) { b.impressora().gavetaAberta = true; },
         {0, 0, {{mtInformacao, QStringLiteral("Favor fechar a gaveta antes de realizar venda!")}}}},
        {"coupon refused without a word",
         [](BancadaVenda& b) { b.impressora().Recusa(QStringLiteral("AbreCupom")); },
         {0, 0, {{mtAlerta, QStringLiteral("A impressora não abriu o cupom.\rO item não foi vendido.")}}}},
        {"coupon refused with the printer's reason",
         [](BancadaVenda& b) { b.impressora().serieDiferente = true; },
         {0, 0, {{mtErro, QStringLiteral("Número de série da impressora diferente do configurado!")}}}},
        {"coupon refused while the printer's messages are off",
         [](BancadaVenda& b) {
             // The same refusal as in the case before, but with the printer's messages off its
             // reason is not shown, so the operator must get the general text instead.
             b.impressora().serieDiferente = true;
             b.impressora().ExibeMensagens = false;
         },
         {0, 0, {{mtAlerta, QStringLiteral("A impressora não abriu o cupom.\rO item não foi vendido.")}}}},
        {"no stock for item 1",
         [](BancadaVenda& b) { b.banco().semEstoque << QStringLiteral("A"); },
         {0, 0, {{mtAlerta, QStringLiteral("O Item: 0001 A-PRODUTO A\rnão possui estoque suficiente!")}}}},
        {"no stock for item 2",
         [](BancadaVenda& b) { b.banco().semEstoque << QStringLiteral("B"); },
         {1, 0, {{mtAlerta, QStringLiteral("O Item: 0002 B-PRODUTO B\rnão possui estoque suficiente!")}}}},
        {"serial of item 2 refused",
         [](BancadaVenda& b) {
             // Index 1 is item 2. The serial has to be on the queued product before the sale, and
             // the database is told to refuse that same number.
             auto serial = std::make_unique<TSerial>();
             serial->SetNumSerie(QStringLiteral("S9"));
             b.ambiente.fila().GetItem(1)->SetSerial(std::move(serial));
             b.banco().seriesRecusadas << QStringLiteral("S9");
         },
         {1, 0, {{mtAlerta, QStringLiteral("Serial Não Disponivel Para Esta Filial (S9)!")}}}},
        {"GravaItemVenda raises on item 2",
         [](BancadaVenda& b) { b.banco().FalhaEm(QStringLiteral("GravaItemVenda"), 2); },
         {1, 0, {{mtErro, erro + QStringLiteral("Falha injetada em GravaItemVenda")}}}},
        {"BaixaEstoqueItem raises on item 2",
         [](BancadaVenda& b) { b.banco().FalhaEm(QStringLiteral("BaixaEstoqueItem"), 2); },
         {1, 0, {{mtErro, erro + QStringLiteral("Falha injetada em BaixaEstoqueItem")}}}},
        {"printer refuses item 2",
         [](BancadaVenda& b) { b.impressora().Recusa(QStringLiteral("VendeItem"), 2); },
         {1, 0, {}}},
        {"printer raises on item 2",
         [](BancadaVenda& b) { b.impressora().Lanca(QStringLiteral("VendeItem"), 2); },
         {1, 0, {{mtErro, erro + QStringLiteral("Falha injetada na impressora em VendeItem")}}}},
        {"grand total unreadable after item 2",
         [](BancadaVenda& b) { b.impressora().falhaGrandeTotalNaConsulta = 2; },
         {3, 0, {{mtErro, QStringLiteral("O item foi vendido, mas o grande total não foi gravado:\rGT ilegível")}}}},
        {"ConfirmaItemVenda raises on item 2",
         [](BancadaVenda& b) { b.banco().FalhaEm(QStringLiteral("ConfirmaItemVenda"), 2); },
         {1,
          1,
          {{mtErro,
            erro + QStringLiteral("Falha injetada em ConfirmaItemVenda\rO item foi cancelado na impressora.")}}}},
        {"commit of item 2 fails",
         [](BancadaVenda& b) { b.banco().FalhaEm(QStringLiteral("ConfirmaTransacao"), 2); },
         {1,
          1,
          {{mtErro,
            erro + QStringLiteral("Falha injetada em ConfirmaTransacao\rO item foi cancelado na impressora.")}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BancadaVenda b;
        b.EnfileiraTres();
        c.prepara(b);
        MessageScript script;
        // The pairs hold kind then text, while the script takes text first.
        for (const auto& [tipo, texto] : c.esperado.mensagens)
            script.Expect(texto, tipo);
        b.Vende();
        ConfereInvariante(b, c.esperado);
        EXPECT_EQ(b.encerramentos, 0);
    }
}

TEST(VendeItemDaFila, CommitFailingAndCancellationRefusedEndsTheProgram)
{
    BancadaVenda b;
    b.EnfileiraTres();
    b.banco().FalhaEm(QStringLiteral("ConfirmaTransacao"), 2);
    // With the cancellation refused as well, B stays on paper without a database row. The sale
    // cannot bring the two back in step, so the program has to end.
    b.impressora().Recusa(QStringLiteral("CancelaItem"));
    MessageScript script;
    // Anchored only at the start, because the message goes on after this part.
    script.ExpectMatching(QStringLiteral("^Erro ao Efetuar Venda:\rFalha injetada em ConfirmaTransacao\r"
                                         "O item foi impresso mas não foi gravado"),
                          mtErro);
    b.Vende();
    EXPECT_EQ(b.encerramentos, 1);
    EXPECT_EQ(b.banco().confirmados.count(QStringLiteral("item")), 1);
    EXPECT_FALSE(b.banco().transacaoAtiva);
    EXPECT_TRUE(ProcUnic()->Livre());
    // Only A is left: B and C are both taken off the queue. B was printed yet has no row here, so
    // the shared invariant check would not hold and is not used.
    EXPECT_EQ(b.ambiente.fila().NumeroItens(), 1) << "nothing pending while the program ends";
    EXPECT_TRUE(b.Log().contains(QStringLiteral("impresso e não gravado")));
}

// The row is written before the printer sells the item; a discount the printer refused must
// not stay on it, in the database nor in the sold-items table.
TEST(VendeItemDaFila, DiscountRefusedByThePrinterIsTakenOffTheRowBeforeTheCommit)
{
    BancadaVenda b;
    for (const char* codigo : {"A", "B"})
        b.ambiente.Enfileira(QString::fromLatin1(codigo), 1.0, 10.0, 1.5);
    // Names the second item sold, B, whose row index is 1; that is the number looked for in the
    // committed operations below.
    b.impressora().descontoRecusadoNaVenda = {2};
    b.Vende();
    const FakeDatabase& banco = b.banco();
    EXPECT_EQ(banco.confirmados.count(QStringLiteral("operacao D 1")), 1);
    EXPECT_EQ(banco.confirmados.count(QStringLiteral("operacao D 0")), 0) << "a discount the printer took stays";
    // The two commits in the journal are A's and then B's, and the rewrite must fall between them.
    // A missing entry gives -1, which would satisfy the first comparison, so its presence is
    // asserted beforehand.
    const qsizetype regrava = banco.diario.indexOf(QStringLiteral("GravaOperacaoItem(D, 1)"));
    ASSERT_GE(regrava, 0);
    EXPECT_LT(regrava, banco.diario.lastIndexOf(QStringLiteral("ConfirmaTransacao(1)")));
    EXPECT_GT(regrava, banco.diario.indexOf(QStringLiteral("ConfirmaTransacao(1)"))) << "in the item's own transaction";
    TItensVendidos& kbm = b.banco().KbmItensVendidos();
    ASSERT_EQ(kbm.rowCount(), 2);
    EXPECT_EQ(kbm.Linha(0).ValorDesc, 1.5);
    EXPECT_EQ(kbm.Linha(1).ValorDesc, 0.0);
    // A pays 10.00 less 1.50, or 850 cents; B pays the full 1000 because its discount was refused.
    EXPECT_EQ(b.impressora().grandeTotalCentavos, 850 + 1000);
}

TEST(VendeItemDaFila, RowRewriteFailingCancelsTheItemOnThePrinter)
{
    BancadaVenda b;
    b.ambiente.Enfileira(QStringLiteral("A"), 1.0, 10.0, 1.5);
    b.impressora().descontoRecusadoNaVenda = {1};
    b.banco().FalhaEm(QStringLiteral("GravaOperacaoItem"));
    MessageScript script;
    script.Expect(QStringLiteral("Erro ao Efetuar Venda:\rFalha injetada em GravaOperacaoItem\r"
                                 "O item foi cancelado na impressora."),
                  mtErro);
    b.Vende();
    // The item was printed before the rewrite failed, so it counts as cancelled and not as unsold.
    // The message list stays empty because this check never reads it; the script above covers the
    // message.
    ConfereInvariante(b, {0, 1, {}});
}

TEST(VendeItemDaFila, ConsumerDocumentAskedOncePerCouponBeforeItOpens)
{
    for (const QString& resposta : {QStringLiteral("12345678909"), QString()}) {
        SCOPED_TRACE(resposta.toStdString());
        BancadaVenda b;
        b.ambiente.params().ParamEcf.usacat52 = true;
        int perguntas = 0;
        // Starts as true so that the check below also fails if the question is never asked.
        bool cupomJaAberto = true;
        TRegistroDialogo registro(Dialogos::InformaClienteCat52, [&] {
            ++perguntas;
            cupomJaAberto = b.impressora().cupomAbertoNaImpressora;
            return resposta;
        });
        b.EnfileiraTres();
        b.Vende();
        EXPECT_EQ(perguntas, 1);
        EXPECT_FALSE(cupomJaAberto);
        // value(0) yields an empty string when nothing was printed, so a missing coupon shows up
        // as a failed comparison and not as a bad index. Without a document the line must end at
        // the number, with no trailing space.
        EXPECT_EQ(b.impressora().papel.value(0),
                  QStringLiteral("ABRE CUPOM 000001") + (resposta.isEmpty() ? QString() : QLatin1Char(' ') + resposta));
        EXPECT_EQ(b.ambiente.controle().GetIndiceItem(), 3);
    }
}

// A step is handed over while an item waits but runs later: a new sale may have emptied the
// queue first, or while the consumer's document was asked. The step then has nothing to
// sell; it must not take the empty queue for a fault that ends the program.
TEST(VendeItemDaFila, StepFindingTheQueueEmptiedEndsQuietly)
{
    for (const bool duranteDialogo : {false, true}) {
        SCOPED_TRACE(duranteDialogo ? "emptied while the document is asked" : "emptied before the step");
        BancadaVenda b;
        // The setting makes the sale ask for the document, so the queue is emptied from inside the
        // question only in the second round; the first round empties it directly.
        b.ambiente.params().ParamEcf.usacat52 = duranteDialogo;
        TRegistroDialogo registro(Dialogos::InformaClienteCat52, [&] {
            b.ambiente.controle().NovaVenda();
            return QString();
        });
        b.EnfileiraTres();
        if (!duranteDialogo)
            b.ambiente.controle().NovaVenda();
        MessageScript script; // strict: any message fails
        // The step runs through the wrapper that ends the program when an exception escapes, so
        // zero endings proves that the empty queue raised nothing.
        ExecutaPassoItem(VendeItemDaFila);
        EXPECT_EQ(b.encerramentos, 0);
        EXPECT_TRUE(b.impressora().papel.isEmpty()) << b.impressora().papel.join(u'\n').toStdString();
        EXPECT_EQ(b.ambiente.controle().GetIndiceItem(), 0);
        EXPECT_TRUE(ProcUnic()->Livre());
    }
}

TEST(VendeItemDaFila, ImportedOrderWithStockPriorityPostsNoStock)
{
    BancadaVenda b;
    b.ambiente.params().ParamEcf.PrioridadeEstoqueECF = QStringLiteral("S");
    b.impressora().IniciaVenda();
    auto pedido = std::make_unique<TPedido>();
    pedido->SetCodigo(QStringLiteral("000123"));
    b.impressora().Encerramento()->SetPedido(std::move(pedido));
    b.EnfileiraTres();
    b.Vende();
    // The setting and the attached order together suppress only the stock posting; the three items
    // are still committed.
    EXPECT_EQ(b.banco().Chamadas(QStringLiteral("BaixaEstoqueItem")), 0);
    EXPECT_EQ(b.banco().confirmados.count(QStringLiteral("item")), 3);
}

TEST(VendeItemDaFila, BusyPrinterIsPolledUntilFreeOrTheBound)
{
    // The wait settings outlive the bench, so the previous ones are kept and put back at the end.
    // Three busy polls fit within the bound set here, a thousand do not.
    const TEsperaImpressora anterior = DefineEsperaImpressora({1, 5});
    {
        BancadaVenda b;
        b.impressora().ocupadoPorConsultas = 3;
        b.ambiente.Enfileira(QStringLiteral("A"), 1.0, 10.0);
        b.Vende();
        EXPECT_EQ(b.ambiente.controle().GetIndiceItem(), 1) << "busy for three polls, then sold";
    }
    {
        BancadaVenda b;
        b.impressora().ocupadoPorConsultas = 1000;
        b.EnfileiraTres();
        MessageScript script;
        script.Expect(QStringLiteral("A impressora não terminou de imprimir.\rO item não foi vendido."), mtAlerta);
        b.Vende();
        // Giving up on the first item clears all three from the queue, not just that one.
        EXPECT_EQ(b.ambiente.fila().NumeroItens(), 0);
        EXPECT_EQ(b.banco().Chamadas(QStringLiteral("IniciaTransacao")), 0) << "fails before the transaction";
    }
    DefineEsperaImpressora(anterior);
}

TEST(VendeItemDaFila, WaitsForAnotherSectionsTransactionInsteadOfCommittingIt)
{
    BancadaVenda b;
    b.banco().IniciaTransacao(1); // another section's transaction, with a write of its own
    b.banco().pendentes << QStringLiteral("outra secao");
    // A zero timer fires only when events are handled, so the other transaction ends only if the
    // sale keeps processing events while it waits. Starting at once would count as a nested start,
    // and committing would carry the pending write along.
    QTimer::singleShot(0, [&b] { b.banco().DesfazTransacao(1); });
    b.ambiente.Enfileira(QStringLiteral("A"), 1.0, 10.0);
    b.Vende();
    EXPECT_EQ(b.banco().iniciosAninhados, 0) << "the step started inside the other section's transaction";
    EXPECT_FALSE(b.banco().confirmados.contains(QStringLiteral("outra secao")));
    EXPECT_EQ(b.banco().confirmados.count(QStringLiteral("item")), 1);
}

// Every item reads several settings and stores the grand total: a large settings file made
// each of them read and parse it whole again. Once read, it is taken from disk again only
// when another program changed it, once for all the item's reads.
TEST(VendeItemDaFila, SettingsFileTakenAnewOnlyWhenAnotherProgramChangedIt)
{
    BancadaVenda b;
    b.ambiente.Enfileira(QStringLiteral("A"), 1.0, 10.0);
    b.Vende();
    // The counter is static and already includes the first sale's reads, so only differences from
    // this point mean anything.
    const quint64 inicio = plataforma::WinIniFile::Releituras();
    for (const char* codigo : {"B", "C", "D"}) {
        b.ambiente.Enfileira(QString::fromLatin1(codigo), 1.0, 10.0);
        b.Vende();
    }
    EXPECT_EQ(plataforma::WinIniFile::Releituras() - inicio, 0u) << "the till's own writes are not read back";

    // Writing through QFile goes around the settings class, as another program would. The file is
    // closed before the sale so that the change is on disk when it is looked for.
    QFile ini(b.ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[OUTRA]\r\nCHAVE=1\r\n");
    ini.close();
    b.ambiente.Enfileira(QStringLiteral("E"), 1.0, 10.0);
    b.Vende();
    EXPECT_EQ(plataforma::WinIniFile::Releituras() - inicio, 1u);
    EXPECT_EQ(b.impressora().itens.size(), 5u);
}

// The note of the items sent explains a printer's grand total ahead of the stored one; the
// demonstration printer's total never moves, so its items sell without one.
TEST(VendeItemDaFila, OnlyAPrinterWhoseGrandTotalMovesNotesTheItemsSent)
{
    const QString notas = QStringLiteral("VorpaneECF.ItensEnviados");
    {
        // Each bench is checked in its own folder. Both sell three items, so the missing note in
        // the second cannot be put down to a sale that did not happen.
        BancadaVenda fabricante;
        fabricante.EnfileiraTres();
        fabricante.Vende();
        EXPECT_EQ(fabricante.banco().confirmados.count(QStringLiteral("item")), 3);
        EXPECT_TRUE(QFile::exists(fabricante.ambiente.pasta.Path(notas)));
    }
    BancadaVenda demonstracao(std::make_unique<TZuvImpDemonstracao>());
    demonstracao.EnfileiraTres();
    demonstracao.Vende();
    EXPECT_EQ(demonstracao.banco().confirmados.count(QStringLiteral("item")), 3);
    EXPECT_FALSE(QFile::exists(demonstracao.ambiente.pasta.Path(notas)));
}
