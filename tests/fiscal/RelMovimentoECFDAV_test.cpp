// The ECF and DAV movement report: its header, the documents with their items and totals,
// and the dialog's refusals.
#include "fiscal/RelMovimentoECFDAV.h"

#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDadosPedido.h"
#include "fiscal/PrintFast.h"
#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Appends one item to the document, whose list takes ownership of it. The discount is per unit:
// the report below prints a price of 8 with discount 1 as 7,00.
void Item(TDadosPedido& doc, const QString& ref, const QString& descricao, const QString& un, double qtd, double preco,
          double desconto)
{
    auto i = std::make_unique<TDadoItem>();
    i->SetReferencia(ref);
    i->SetDescricao(descricao);
    i->SetUnidade(un);
    i->SetQuantidade(qtd);
    i->SetPrecoUnitario(preco);
    i->SetDesconto(desconto);
    doc.GetItens()->Add(std::move(i));
}

// Adds a document to the list and returns a reference to it, found by the index that Add gives
// back. The list owns the document, so the reference is good just as long as the list keeps it.
TDadosPedido& Documento(TColecaoPedidos& docs, const QDate& data, const QString& tipo, const QString& numero,
                        double total, bool cancelado = false)
{
    auto d = std::make_unique<TDadosPedido>();
    d->SetData(data);
    d->SetTipo(tipo);
    d->SetNumero(numero);
    d->SetTotal(total);
    d->SetCancelado(cancelado);
    return *docs.GetItem(docs.Add(std::move(d)));
}

} // namespace

TEST(RelMovimentoECFDAV, DocumentosItensEDescontosSobOCabecalho)
{
    TempBaseFolder pasta;
    // The report's first line prints the current date and time, so the clock is frozen to make it
    // comparable.
    FixedClockGuard relogio{QDateTime(QDate(2024, 3, 15), QTime(18, 30, 5))};
    TColecaoPedidos docs;
    // The total of 30 is deliberately below the items: 2 x 10 + 1.5 x 7 = 30.50. The missing 0.50
    // must show up as the "descontos" line.
    TDadosPedido& dav = Documento(docs, QDate(2024, 3, 14), QStringLiteral("DAV"), QStringLiteral("010000123"), 30);
    Item(dav, QStringLiteral("REF1"), QStringLiteral("ARROZ"), QStringLiteral("UN"), 2, 10, 0);
    Item(dav, QStringLiteral("REF2"), QStringLiteral("FEIJAO"), QStringLiteral("KG"), 1.5, 8, 1);
    // Cancelled, with a total equal to its one item. It must print CANCELADO in the document's
    // line, still list its item and totals, and have no "descontos" line since 5 - 5 leaves
    // nothing.
    TDadosPedido& ecf =
        Documento(docs, QDate(2024, 3, 15), QStringLiteral("ECF"), QStringLiteral("0000123456"), 5, true);
    Item(ecf, QStringLiteral("REF3"), QStringLiteral("X"), QStringLiteral("UN"), 1, 5, 0);

    QStringList vistas;
    // Takes the place of the preview window and copies the job's lines. Registra returns the
    // handler it replaces, which is put back below because this one refers to a local list.
    auto anterior = Dialogos::PreviewPrintFast.Registra([&](TPrintFast& job) { vistas = job.LinhasPreview(); });
    TPrintFast pf;
    // The page layout is set before printing starts, and the movement is written between the start
    // and the end of the job.
    ConfiguraRelatorioMovimento(pf);
    ASSERT_TRUE(pf.IniciaImpressao());
    EscreveMovimento(pf, docs);
    pf.NovaPagina();
    pf.FinalizaImpressao();
    // The lambda holds a reference to vistas, so it must not stay registered once this test
    // returns.
    Dialogos::PreviewPrintFast.Registra(anterior);

    // Adjacent literals form one printed line, and the ruler is 116 columns wide. Date, type and
    // number appear on the document's first line; its second item leaves those columns blank. The
    // cancelled document has its items start on the next line instead, as CANCELADO takes their
    // place.
    const QStringList esperado = {
        QStringLiteral("15/03/2024 18:30:05                                 MOVIMENTO ECF                             "
                       "          Página: 0001"),
        QString(116, QLatin1Char(' ')),
        QString(),
        QStringLiteral(
            "Data       Tipo Número     Produto                                       UN     Quantidade   Preço "
            "Unit  Total Item"),
        QString(116, QLatin1Char('-')),
        QStringLiteral(
            "14/03/2024 DAV  010000123  REF1           ARROZ                          UN           2,00        "
            "10,00       20,00"),
        QStringLiteral(
            "                           REF2           FEIJAO                         KG           1,50         "
            "7,00       10,50"),
        QStringLiteral(
            "                                                                                        sub-total  "
            "           30,50"),
        QStringLiteral(
            "                                                                                        descontos  "
            "            0,50"),
        QStringLiteral(
            "                                                                                        total      "
            "           30,00"),
        QStringLiteral("15/03/2024 ECF  0000123456 CANCELADO"),
        QStringLiteral(
            "                           REF3           X                              UN           1,00         "
            "5,00        5,00"),
        QStringLiteral(
            "                                                                                        sub-total  "
            "            5,00"),
        QStringLiteral(
            "                                                                                        total      "
            "            5,00"),
    };
    // Checked before the comparison so that a short preview is reported as such, not as a long
    // difference of text.
    ASSERT_GE(vistas.size(), esperado.size());
    // Joined into one string, a mismatch shows the whole page, which makes a shifted column easy
    // to find.
    EXPECT_EQ(vistas.mid(0, esperado.size()).join(QLatin1Char('\n')).toStdString(),
              esperado.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(vistas.size(), 61); // one page of 60 lines and the header's line
}

TEST(RelMovimentoECFDAV, SemTipoOuSemDocumentosNadaImprime)
{
    // Nothing is registered in this environment for March, so the first call finds no documents.
    SaleEnvironment ambiente;
    TPrintFast pf;
    MessageScript mensagens;
    // Each message is expected just before the call that raises it, and the false result tells the
    // caller that nothing was printed.
    mensagens.Expect(QStringLiteral("Nenhum registro encontrado!"), mtInformacao);
    EXPECT_FALSE(ImprimeMovimento(pf, true, false, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // With neither kind chosen the refusal is a different one, asking for a choice rather than
    // reporting an empty period.
    mensagens.Expect(QStringLiteral("Selecione ECF, DAV ou ambos."), mtInformacao);
    EXPECT_FALSE(ImprimeMovimento(pf, false, false, QDate(2024, 3, 1), QDate(2024, 3, 31)));
}
