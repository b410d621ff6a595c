// The customer history's statements on a real database seeded for two companies: the
// company filter, the tabs' conditions, the delay figures and bound customer codes.
#include "closing/historico/HistoricoCli.h"
#include "core/interfaces/classZuvImp.h"
#include "data/firebird/Consulta.h"
#include "data/sql/kit/ConsultaSqlFirebird.h"
#include "harness/BancoTeste.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

using namespace historico;

namespace {

#define T QStringLiteral

// The customer that the seeded orders, quotes, cheques, invoices, documents and credits belong to.
const QString kCliente = T("00000001");

// Seeds the same customer with matching rows in companies 01 and 02, the company being part of the
// codes. A statement that forgets the company filter therefore returns an extra, recognisable row.
class HistoricoCliBanco : public ::testing::Test {
protected:
    HistoricoCliBanco()
    {
        // These settings explain figures in the tests below: 3% a month simple interest after 10
        // days of grace, and a registration on 2025-01-01, which is 545 days before 2026-06-30.
        for (const char* sql : {
                 "INSERT INTO ParaCad (Id, AbrirComboFiliais, HistMedia3Meses) VALUES (1, 'N', 'N')",
                 "INSERT INTO ParaRec (Id, TaxaJuros, CarenciaJuros, TipoJuros, TipoDiasJuros, FORMAPGTOCARTORIO)"
                 " VALUES (1, 3, 10, 'SIMPLES', '1', '')",
                 "INSERT INTO ParaTlm (Id, OrdemVctoHistoricoCli) VALUES (1, 'V')",
                 "INSERT INTO Cliente (CodCliente, Nome, CliBloqueado, Observacao, Dt_Cadastro)"
                 " VALUES ('00000001', 'MARIA', 'S', 'Paga em dia', '2025-01-01')",
                 "INSERT INTO Produto (CodProd, Descricao) VALUES ('P1', 'ARROZ')",
             })
            Sql(QString::fromLatin1(sql));
        for (const QString& emp : {T("01"), T("02")}) {
            // Invoiced order, P01 or P02. The exchange order inserted at the end of the loop has
            // no Faturado value, which is why the purchase count expected later is one per company
            // and not two.
            Sql(T("INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CodCliente, DataPedido, Faturado, "
                  "TotalPedido)"
                  " VALUES ('%1', 'PV', 'P%1', '00000001', '2026-01-10', 'S', 100)")
                    .arg(emp));
            Sql(T("INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade,"
                  " PrecoUnit, TotalRateado) VALUES ('%1', 'PV', 'P%1', '00000001', 'P1', '0000', 1, 100, 100)")
                    .arg(emp));
            // CodigoFeed is filled in, so this quote still appears when the tab is limited to
            // quotes that have one.
            Sql(T("INSERT INTO OrcCabe (CodEmpresa, CodOrc, CodCliente, DataOrcamento, TotalOrcamento, CodigoFeed)"
                  " VALUES ('%1', 'O%1', '00000001', '2026-01-05', 80, 'F%1')")
                    .arg(emp));
            // A cheque marked LANCADO 'S' and not returned; the cheque tests count it among the
            // cleared ones.
            Sql(T("INSERT INTO PreTerc (CODEMPRESA, CODBANCO, CODAGEN, CONTA, NUMCHEQUE, CODCLIENTE, CGCCPF, VLRCHEQUE,"
                  " LANCADO, CHDEVOLVIDO) VALUES ('%1', '001', '1', '1', 'C%1', '00000001', '1', 50, 'S', 'N')")
                    .arg(emp));
            Sql(T("INSERT INTO NFSAIDC (CODEMPRESA, NUMNF, SERIE, CODCLIENTE, TOTALNF, CANCELADO)"
                  " VALUES ('%1', 'N%1', '1', '00000001', 10, 'N')")
                    .arg(emp));
            // Situation '1', due on 2026-01-01. Tests that need exact delays or totals delete
            // these documents first.
            Sql(T("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, ValorDocto,"
                  " Situacao) VALUES ('%1', 'FI', 'D%1', '00000001', '2026-01-01', 10, '1')")
                    .arg(emp));
            // The id is numeric, so "01" becomes 1. The first arg fills %1 and the second fills
            // %2, which keeps the id distinct between companies.
            Sql(T("INSERT INTO Creditos (IdCredito, CodEmpresa, CodCliente, TipoRegistro, ValorMovimento,"
                  " ValorAproveitado) VALUES (%1, '%2', '00000001', 'C', 40, 15)")
                    .arg(emp.toInt())
                    .arg(emp));
            // The exchange order, tied to P01 or P02 through both order columns; CarregaTrocas is
            // expected to list it.
            Sql(T("INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CodCliente, DataPedido, TotalPedido,"
                  " CodPedidoVenda, CodPedidoOriginal) VALUES ('%1', 'PV', 'T%1', '00000001', '2026-01-11', 5,"
                  " 'P%1', 'P%1')")
                    .arg(emp));
        }
    }

    void Sql(const QString& comando) { sql::Consulta(banco.con(), comando).Executa(); }
    // Changing the table is not enough: the settings are read by Inicializa. The tests also need
    // this call at the start, because h is constructed before the constructor's body has inserted
    // the settings rows.
    void AbreFiliais(bool todas)
    {
        Sql(T("UPDATE ParaCad SET AbrirComboFiliais = '%1'").arg(todas ? T("S") : T("N")));
        h.Inicializa();
    }
    // Values are trimmed so that blank padding from the database does not affect the comparison.
    static QStringList Coluna(const TGrade& g, const QString& campo)
    {
        QStringList valores;
        for (int i = 0; i < g.linhas.NumLinhas(); ++i)
            valores << g.linhas.Valor(i, campo).toString().trimmed();
        return valores;
    }

    SaleEnvironment ambiente;
    TestDatabase banco;
    // Declared after banco because its initializer uses that connection. The till's company is 01,
    // so this is the company left when the filter is on.
    THistoricoCli h{CriaConsultaSqlFirebird(banco.con()), T("01")};
};

// Runs the same loads with the switch off and on, expecting company 01 and then both.
TEST_F(HistoricoCliBanco, FiltroDeEmpresa)
{
    for (bool todas : {false, true}) {
        SCOPED_TRACE(todas ? "AbrirComboFiliais S" : "AbrirComboFiliais N");
        AbreFiliais(todas);
        h.DefineCliente(kCliente);
        // Fixed dates keep the loads independent of the clock.
        h.DefineDatas(QDate(2026, 6, 30), QDate(2026, 6, 30));
        const QStringList esperado = todas ? QStringList{T("01"), T("02")} : QStringList{T("01")};
        double a = 0, b = 0;
        // A tab may show several rows of one company, so duplicates are removed and the order
        // settled before comparing. Only the set of companies matters here.
        auto ordenada = [](QStringList l) { // the companies shown, each once
            l.removeDuplicates();
            l.sort();
            return l;
        };
        EXPECT_EQ(ordenada(Coluna(h.CarregaVendas(a, b), T("CODEMPRESA"))), esperado) << "orders";
        EXPECT_EQ(ordenada(Coluna(h.CarregaOrcamentos(false), T("CODEMPRESA"))), esperado) << "quotes";
        EXPECT_EQ(ordenada(Coluna(h.CarregaCheques(SubAbaCheques::Ambos, a), T("CODEMPRESA"))), esperado) << "cheques";
        EXPECT_EQ(ordenada(Coluna(h.CarregaNotasFiscais(false), T("codempresa"))), esperado) << "invoices";
        EXPECT_EQ(ordenada(Coluna(h.CarregaVencimentos(a), T("Emp"))), esperado) << "documents";
        // The seeded invoiced order of each visible company is one purchase, so the count equals
        // the number of companies.
        EXPECT_EQ(h.CarregaHistorico(VisaoHistorico::Pedido).compras.quantidade, int(esperado.size()));
        // Credits and exchanges stay with the till's company either way.
        EXPECT_EQ(Coluna(h.CarregaCreditos(a, b), T("CodEmpresa")), QStringList{T("01")});
        // The variables are reused by the loads above, so these checks have to follow
        // CarregaCreditos directly. The values are company 01's own, 40 credited and 15 used; with
        // both companies they would be 80 and 30.
        EXPECT_DOUBLE_EQ(a, 40);
        EXPECT_DOUBLE_EQ(b, 15);
        EXPECT_EQ(Coluna(h.CarregaTrocas(), T("CodPedidoTroca")), QStringList{T("T01")});
    }
}

// Covers the customer's heading, then the order and quote views, and last the average switch. The
// quote view has a largest purchase but no average.
TEST_F(HistoricoCliBanco, CabecalhoEHistorico)
{
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    h.DefineDatas(QDate(2026, 6, 30), QDate(2026, 6, 30));
    const TCabecalhoCliente c = h.CarregaCliente();
    EXPECT_EQ(c.nome, T("MARIA"));
    EXPECT_TRUE(c.bloqueado);
    EXPECT_EQ(c.observacao, T("Paga em dia"));
    const TResumoHistorico pedidos = h.CarregaHistorico(VisaoHistorico::Pedido);
    EXPECT_EQ(pedidos.compras.primeira.codigo, T("P01"));
    EXPECT_TRUE(pedidos.temMedia);
    EXPECT_EQ(pedidos.media.legenda, T("Média Mensal"));
    // 545 / 30 is 18.17, cut to 18 whole months, and the single order of 100 is divided by that.
    EXPECT_DOUBLE_EQ(pedidos.media.valor, 100.0 / 18) << "545 days since the registration: 18 months";
    const TResumoHistorico orcamentos = h.CarregaHistorico(VisaoHistorico::Orcamento);
    EXPECT_EQ(orcamentos.compras.maior.codigo, T("O01"));
    EXPECT_FALSE(orcamentos.temMedia);

    // Takes effect on this object without another Inicializa, and is also written to the table, as
    // the count shows. Both are needed for the next summary and for later sessions to agree.
    h.AlteraMedia3Meses(true);
    EXPECT_EQ(h.Media3Meses(), T("S"));
    EXPECT_EQ(sql::teste::Escalar(banco.con(), T("SELECT COUNT(*) FROM ParaCad WHERE HistMedia3Meses = 'S'")), 1);
    EXPECT_EQ(h.CarregaHistorico(VisaoHistorico::Pedido).media.legenda, T("Média (3 meses)"));
}

// Adds to the seeded rows just what separates one condition from another, then compares what each
// tab shows for company 01.
TEST_F(HistoricoCliBanco, CondicoesDasAbas)
{
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    // Two invoices share number 10 and differ in series; series 1 is cancelled and series 2 is
    // not. With the seeded N01 the company has three.
    Sql(T("INSERT INTO NFSAIDC (CODEMPRESA, NUMNF, SERIE, CODCLIENTE, CANCELADO) VALUES ('01', '10', '1', '00000001', "
          "'S')"));
    Sql(T("INSERT INTO NFSAIDC (CODEMPRESA, NUMNF, SERIE, CODCLIENTE, CANCELADO) VALUES ('01', '10', '2', '00000001', "
          "'N')"));
    // One item in series 1 and two in series 2. If the series were left out of the condition, the
    // item list would have three rows instead of one.
    Sql(T("INSERT INTO NFSAIDI (CODEMPRESA, NUMNF, SERIE, ITEM, CODPROD) VALUES ('01', '10', '1', 1, 'P1')"));
    Sql(T("INSERT INTO NFSAIDI (CODEMPRESA, NUMNF, SERIE, ITEM, CODPROD) VALUES ('01', '10', '2', 1, 'P1')"));
    Sql(T("INSERT INTO NFSAIDI (CODEMPRESA, NUMNF, SERIE, ITEM, CODPROD) VALUES ('01', '10', '2', 2, 'P1')"));
    EXPECT_EQ(Coluna(h.CarregaNotasFiscais(true), T("numnf")), QStringList{T("10")}) << "only cancelled invoices";
    EXPECT_EQ(h.CarregaNotasFiscais(false).linhas.NumLinhas(), 3) << "all, cancelled included";
    const TGrade itens = h.ItensNotaFiscal(T("01"), T("10"), T("1"));
    EXPECT_EQ(Coluna(itens, T("serie")), QStringList{T("1")}) << "number 10 of series 2 is another invoice";

    // The code is null in this quote and an empty string in the next. Both count as having none,
    // so the condition has to exclude the two forms.
    Sql(T("INSERT INTO OrcCabe (CodEmpresa, CodOrc, CodCliente, DataOrcamento, CodigoFeed) VALUES ('01', 'SEM', "
          "'00000001', '2026-01-01', NULL)"));
    Sql(T("INSERT INTO OrcCabe (CodEmpresa, CodOrc, CodCliente, DataOrcamento, CodigoFeed) VALUES ('01', 'VAZ', "
          "'00000001', '2026-01-02', '')"));
    EXPECT_EQ(Coluna(h.CarregaOrcamentos(true), T("CODORC")), QStringList{T("O01")}) << "only quotes with a CODIGOFEED";
    EXPECT_EQ(h.CarregaOrcamentos(false).linhas.NumLinhas(), 3);
    Sql(T("INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, Quantidade) VALUES ('01', 'O01', 1, 'P1', 2)"));
    // The same quote number in the other company. Without the company in the condition the item
    // counts below would be 2.
    Sql(T("INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, Quantidade) VALUES ('02', 'O01', 1, 'P1', 2)"));
    EXPECT_EQ(h.ItensOrcamento(T("01"), T("O01")).linhas.NumLinhas(), 1);
    EXPECT_EQ(h.ItensOrcamentoDoCliente(T("01"), T("O01"), true).linhas.NumLinhas(), 1);
    // The quote exists, but under another customer. This load follows the customer last given to
    // DefineCliente, not just the quote's key.
    h.DefineCliente(T("00000009"));
    EXPECT_EQ(h.ItensOrcamentoDoCliente(T("01"), T("O01"), false).linhas.NumLinhas(), 0) << "another customer's quote";
    // The customer is set back, otherwise the cheque loads below would find nothing.
    h.DefineCliente(kCliente);

    // LANCADO is null here, not 'N'. In SQL a plain comparison with null is not true, so the
    // uncleared tab needs a condition that covers null for this cheque to appear.
    Sql(T(
        "INSERT INTO PreTerc (CODEMPRESA, CODBANCO, CODAGEN, CONTA, NUMCHEQUE, CODCLIENTE, CGCCPF, VLRCHEQUE, LANCADO, "
        "CHDEVOLVIDO) VALUES ('01', '001', '1', '1', 'DV', '00000001', '1', 20, NULL, 'S')"));
    double total = 0;
    // The sub-tabs overlap: DV is both uncleared and returned, so it shows in two of them besides
    // the joint one. The totals follow from C01 = 50 and DV = 20, giving 70 together.
    const struct {
        SubAbaCheques aba;
        QStringList cheques;
        double total;
    } casos[] = {{SubAbaCheques::Ambos, {T("C01"), T("DV")}, 70},
                 {SubAbaCheques::Baixados, {T("C01")}, 50},
                 {SubAbaCheques::NaoBaixados, {T("DV")}, 20},
                 {SubAbaCheques::Devolvidos, {T("DV")}, 20}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.aba));
        QStringList cheques = Coluna(h.CarregaCheques(c.aba, total), T("NUMCHEQUE"));
        // The row order is not under test here, so both sides are compared sorted.
        cheques.sort();
        EXPECT_EQ(cheques, c.cheques);
        // The same variable goes to each load, so a load that added to the old value instead of
        // replacing it would fail from the second case on.
        EXPECT_DOUBLE_EQ(total, c.total);
    }
}

// A PreTerc without ChDevolvido: "Devolvidos" is hidden and the other three go on.
TEST_F(HistoricoCliBanco, ChequesSemColunaDevolvido)
{
    // Done before AbreFiliais calls Inicializa, so h is initialised on a table that already lacks
    // the column.
    banco.con().ExecutaDireto(T("ALTER TABLE PreTerc DROP CHDEVOLVIDO"));
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    EXPECT_FALSE(h.TemDevolvidos());
    double total = 0;
    for (SubAbaCheques aba : {SubAbaCheques::Ambos, SubAbaCheques::Baixados})
        EXPECT_EQ(h.CarregaCheques(aba, total).linhas.NumLinhas(), 1);
    // The one cheque of company 01 has LANCADO 'S', so it belongs to the other two views.
    EXPECT_EQ(h.CarregaCheques(SubAbaCheques::NaoBaixados, total).linhas.NumLinhas(), 0);
    // Asking for the hidden view must still give an empty grid and not an SQL error.
    const TGrade devolvidos = h.CarregaCheques(SubAbaCheques::Devolvidos, total);
    EXPECT_EQ(devolvidos.linhas.NumLinhas(), 0);
    // CGCCPF is still in the table, but the result for this form of it does not carry the field,
    // so callers have to test for it before reading.
    EXPECT_FALSE(h.CarregaCheques(SubAbaCheques::Ambos, total).linhas.TemCampo(T("CGCCPF")));
}

// The delays count from the database's own date; the open and the settled halves are
// added up even when their figures are the same.
TEST_F(HistoricoCliBanco, AtrasosDesdeADataDoBanco)
{
    // The seeded documents are due on a fixed date, so their delay would grow from day to day.
    Sql(T("DELETE FROM DocuRec"));
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    // The view Nenhuma loads no purchases in particular but still brings the delay figures.
    const TResumoHistorico nenhum = h.CarregaHistorico(VisaoHistorico::Nenhuma);
    EXPECT_EQ(nenhum.atrasos.media, 0) << "no late document";
    EXPECT_EQ(nenhum.atrasos.maior, 0);
    // The due date is inserted without quotes, so a caller can pass an SQL expression based on the
    // database's date; a literal date must bring its own quotes, as PAGO does.
    auto doc = [&](const QString& emp, const QString& cod, const QString& vencimento, const QString& situacao) {
        Sql(T("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Situacao)"
              " VALUES ('%1', 'FI', '%2', '00000001', %3, '%4')")
                .arg(emp, cod, vencimento, situacao));
    };
    // Counted from the server's 'TODAY', so the delay is 20 whatever the fixture's clock says.
    // FUTURO is not yet due and OUTRA belongs to company 02, so neither may count while the filter
    // is on.
    doc(T("01"), T("A20"), T("CAST('TODAY' AS TIMESTAMP) - 20"), T("1"));
    doc(T("01"), T("FUTURO"), T("CAST('TODAY' AS TIMESTAMP) + 5"), T("3"));
    doc(T("02"), T("OUTRA"), T("CAST('TODAY' AS TIMESTAMP) - 300"), T("1"));
    doc(T("01"), T("PAGO"), T("'2026-01-01'"), T("2"));
    // Settled on 21 January, 20 days after the due date. The figure deliberately equals that of
    // A20, so a query that merged identical rows would report one document.
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov)"
          " VALUES (1, '01', 'FI', 'PAGO', '00000001', '2026-01-21', '04')"));
    // A later movement of another type, 59 days after the due date. If it were taken as the
    // settlement, the largest delay would be 59 instead of 20.
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov)"
          " VALUES (2, '01', 'FI', 'PAGO', '00000001', '2026-03-01', '01')"));
    const TResumoHistorico r = h.CarregaHistorico(VisaoHistorico::Nenhuma);
    EXPECT_EQ(r.atrasos.documentos, 2) << "20 days open and 20 days settled are two late documents";
    EXPECT_EQ(r.atrasos.maior, 20);
    EXPECT_EQ(r.atrasos.media, 20);
    // Both documents are 20 days late; in this tie the open one is named.
    EXPECT_EQ(r.documentoMaiorAtraso, T("FI/A20"));

    // Situation '5' also counts as open. The average becomes (20 + 20 + 5) / 3 = 15.
    doc(T("01"), T("B5"), T("CAST('TODAY' AS TIMESTAMP) - 5"), T("5"));
    const TResumoHistorico tres = h.CarregaHistorico(VisaoHistorico::Nenhuma);
    EXPECT_EQ(tres.atrasos.documentos, 3);
    EXPECT_EQ(tres.atrasos.media, 15);
    // With the company filter lifted, the document of company 02 that is 300 days late becomes the
    // largest.
    AbreFiliais(true);
    EXPECT_EQ(h.CarregaHistorico(VisaoHistorico::Nenhuma).atrasos.maior, 300) << "every company";
}

// The first movement has no payment form while the notary setting is empty. Treating the two as
// equal would report a notary payment for ordinary movements.
TEST_F(HistoricoCliBanco, ProtestoECartorio)
{
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, TipoMov) VALUES (1, '01', "
          "'FI', 'D01', '00000001', '01')"));
    TResumoHistorico r = h.CarregaHistorico(VisaoHistorico::Nenhuma);
    EXPECT_FALSE(r.protestado);
    EXPECT_FALSE(r.pagouCartorio) << "an empty setting and no payment form is no notary payment";
    // This movement differs from the first in its type, '03', and in carrying the payment form
    // that the setting is changed to below.
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, TipoMov, CodFormaPgto) VALUES "
          "(2, '01', 'FI', 'D01', '00000001', '03', '009')"));
    Sql(T("UPDATE ParaRec SET FORMAPGTOCARTORIO = '009'"));
    // The notary setting is read again here; the update alone would leave h with the empty one.
    h.Inicializa();
    r = h.CarregaHistorico(VisaoHistorico::Nenhuma);
    EXPECT_TRUE(r.protestado);
    EXPECT_TRUE(r.pagouCartorio);
}

// Interest is worked out from the date given to DefineDatas, so the due dates are placed relative
// to it and the amounts stay fixed.
TEST_F(HistoricoCliBanco, VencimentosComJuros)
{
    Sql(T("DELETE FROM DocuRec"));
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    const QDate mov(2026, 6, 30);
    h.DefineDatas(mov, mov);
    // A negative number of days puts the due date after the movement date: C, with -5, is due on 5
    // July.
    auto doc = [&](const QString& cod, int diasAntes, const QString& situacao) {
        Sql(T("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, ValorDocto, ValorPago,"
              " ValorDesc, ValorDevol, Situacao, CodMoeda) VALUES ('01', 'FI', '%1', '00000001', '%2', 100, 0, 0, 0, "
              "'%3', '01')")
                .arg(cod, mov.addDays(-diasAntes).toString(Qt::ISODate), situacao));
    };
    doc(T("A"), 40, T("1"));
    doc(T("B"), 40, T("3"));
    doc(T("C"), -5, T("1"));
    doc(T("PAGO"), 40, T("2"));
    // Estornado is null, which counts as not reversed, so this payment of 5 days ago becomes the
    // start of B's delay.
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov, "
          "Estornado)"
          " VALUES (1, '01', 'FI', 'B', '00000001', '%1', '05', NULL)")
            .arg(mov.addDays(-5).toString(Qt::ISODate)));
    // The more recent payment, but reversed. Skipping it matters for the date used, even though 1
    // day would also fall within the grace.
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov, "
          "Estornado)"
          " VALUES (2, '01', 'FI', 'B', '00000001', '%1', '05', 'S')")
            .arg(mov.addDays(-1).toString(Qt::ISODate)));
    double total = 0;
    const TGrade g = h.CarregaVencimentos(total);
    ASSERT_EQ(Coluna(g, T("Documento")), (QStringList{T("A"), T("B"), T("C")})) << "situations 1, 3 and 5 only";
    // Column 5 holds the amount with interest: 40 - 10 = 30 days at 3% on 100 adds 3.
    EXPECT_EQ(g.celulas[0][5], T("103,00")) << "40 days, grace 10, 3% a month simple";
    // Marks the overdue row; C, checked further down, must stay unmarked.
    EXPECT_TRUE(g.vermelha[0]);
    // Partly paid 5 days ago (the reversed payment of yesterday does not count): 5 days, all in grace.
    EXPECT_EQ(g.celulas[1][5], T("100,00"));
    EXPECT_FALSE(g.vermelha[2]) << "not yet due";
    // The total sums the documents' own values, 3 * 100. With interest it would be 303.
    EXPECT_DOUBLE_EQ(total, 300);
    // One flag for each of the nine columns; the document grid uses such flags to choose the
    // alignment.
    EXPECT_EQ(g.numerica, (QList<bool>{false, false, false, false, true, true, false, false, false}))
        << "the two amounts stand to the right";
}

// The later movement is inserted first, so the expected order can come only from sorting by date
// and not from insertion.
TEST_F(HistoricoCliBanco, MovimentosEAnotacoes)
{
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    Sql(T("INSERT INTO ForPgto (CodForma, DescForma) VALUES ('001', 'DINHEIRO')"));
    // Called again once the payment form exists, so the test does not depend on whether its
    // description is read here or with the movements.
    h.Inicializa();
    Sql(T("INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov, "
          "ValorMov, CodFormaPgto)"
          " VALUES (1, '01', 'FI', 'D01', '00000001', '2026-02-01', '04', 10, '001')"));
    Sql(T(
        "INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Movimento, TipoMov, ValorMov)"
        " VALUES (2, '01', 'FI', 'D01', '00000001', '2026-01-01', '01', 10)"));
    const TGrade g = h.CarregaMovimentos();
    ASSERT_EQ(g.celulas.size(), 2);
    EXPECT_EQ(g.celulas[0][1], T("01/01/2026")) << "ordered by movement date";
    // The 1 February movement is now in row 1, and its form '001' is shown by description.
    EXPECT_EQ(g.celulas[1][8], T("DINHEIRO"));
    EXPECT_EQ(g.celulas[0][8], QString()) << "no payment form";
    Sql(T("UPDATE DocuRec SET Anotacoes = 'Ligar antes' WHERE CodDocto = 'D01'"));
    // Company, type and code together identify the document; D01 exists in company 01.
    EXPECT_EQ(h.AnotacoesDocumento(T("01"), T("FI"), T("D01")), T("Ligar antes"));
}

// A code with a quote mark (within the column's eight characters) is a value like any
// other: no rows, nothing raised.
TEST_F(HistoricoCliBanco, CodigoComAspaNaoAlteraOComando)
{
    AbreFiliais(false);
    h.DefineCliente(T("1'OR'1'="));
    double a = 0, b = 0;
    // An unknown customer is reported through achado instead of an exception.
    EXPECT_FALSE(h.CarregaCliente().achado);
    EXPECT_TRUE(h.CarregaHistorico(VisaoHistorico::Pedido).compras.vazio);
    EXPECT_TRUE(h.CarregaVencimentos(a).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaVendas(a, b).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaOrcamentos(false).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaCheques(SubAbaCheques::Ambos, a).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaCreditos(a, b).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaTrocas().celulas.isEmpty());
    EXPECT_TRUE(h.CarregaNotasFiscais(false).celulas.isEmpty());
    EXPECT_TRUE(h.CarregaMovimentos().celulas.isEmpty());
    EXPECT_FALSE(h.PrimeiraFoto().existe);
}

// The buttons move by sequence number and wrap at both ends: 3, 5, 7 and back to 3.
TEST_F(HistoricoCliBanco, FotosDaoAVolta)
{
    AbreFiliais(false);
    h.DefineCliente(kCliente);
    EXPECT_FALSE(h.PrimeiraFoto().existe);
    // An empty TFoto is what the frame holds when there is no photo, so both directions start from
    // a state that must be accepted.
    EXPECT_FALSE(h.FotoProxima({}).existe) << "without a photo the buttons do nothing";
    // Inserted out of order, with gaps, so neither insertion order nor adding 1 to the sequence
    // would find the right neighbour.
    for (int seq : {7, 3, 5}) {
        sql::Consulta q(banco.con(), T("INSERT INTO FotoCliente (CodCliente, Sequencia, Foto) VALUES (:C, :S, :F)"));
        q.DefineTexto(T("C"), kCliente);
        q.DefineInteiro(T("S"), seq);
        // The content is the sequence number as text, which lets the test check that picture and
        // number come from the same row.
        q.DefineBlobBinario(T("F"), QByteArray::number(seq));
        q.Executa();
    }
    const TFoto primeira = h.PrimeiraFoto();
    EXPECT_EQ(primeira.sequencia, 3) << "the lowest sequence first";
    EXPECT_EQ(primeira.foto, QByteArray("3"));
    EXPECT_EQ(h.FotoProxima(primeira).sequencia, 5);
    EXPECT_EQ(h.FotoAnterior(primeira).sequencia, 7) << "\"Anterior\" on the first: the last";
    const TFoto ultima = h.FotoAnterior(primeira);
    EXPECT_EQ(h.FotoProxima(ultima).sequencia, 3) << "\"Próximo\" on the last: the first";
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
