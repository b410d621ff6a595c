// A coupon's cancellation in the database, against the rows its item step and its
// finalisation left: every step taken back, each failing step named in its message, and
// the caller's rollback leaving everything as it was; a coupon with no rows gets its closing
// row, cancelled.
#include "core/config/Mensagem.h"
#include "core/interfaces/CabecalhoCupom.h"
#include "core/interfaces/classZuvImp.h"

#include "VendaTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::teste::VendaTeste;
using Linha = TestDatabase::Linha;

Linha L(std::initializer_list<std::pair<const char*, QVariant>> colunas)
{
    Linha l;
    for (const auto& [nome, valor] : colunas)
        l.insert(QString::fromLatin1(nome), valor);
    return l;
}

// Coupon 000042 of PDV 01, company 01, sold to customer 00000123 with one item of P1
// (stock 100, 2 sold), and the rows its finalisation would have left.
class CupomVendido {
public:
    // The item goes through the real sale step, which writes Encerra and VendPdv and lowers the
    // stock; the rows of the finalisation are then put in by hand. Their keys must agree for the
    // cancellation to find them: 01000042 is PDV 01 and coupon 000042, and 5601000042 is the same
    // with order type 56 in front.
    CupomVendido()
    {
        // The value the cancellation is expected to write in OrcCabe.CodigoFeed. It differs from
        // the IMPORTADO inserted below, so the test can see the change.
        v.params().Importacao.CODIGOFEEDECF = QStringLiteral("FEEDECF");
        v.Produto(QStringLiteral("P1"), 10, 100);
        v.Item(QStringLiteral("P1"), 2, 10);
        v.VendeItem(0);
        // No where clause is needed, as the one sale above leaves a single Encerra row. It is
        // marked finalised and given the customer that the rows below share.
        Sql(QStringLiteral("update Encerra set Flag = 'S', CodCliente = '00000123'"));
        // The sale's own order, type 56. It also names what it was imported from, quote ORC1 and
        // order PED1 of type 55, and in these rows that is the only link from the coupon to the
        // two.
        Insere("PedidoC", L({{"CodEmpresa", "01"},
                             {"TipoPedido", "56"},
                             {"CodPedido", "01000042"},
                             {"CodCliente", "00000123"},
                             {"CODORC", "ORC1"},
                             {"CODEMPRESAORC", "01"},
                             {"CODEMPRESAIMPORTADO", "01"},
                             {"TIPOPEDIDOIMPORTADO", "55"},
                             {"CODPEDIDOIMPORTADO", "PED1"}}));
        Insere("PedidoI", L({{"CodEmpresa", "01"},
                             {"TipoPedido", "56"},
                             {"CodPedido", "01000042"},
                             {"CodCliente", "00000123"},
                             {"CodProd", "P1"},
                             {"CodGrade", "0000"}}));
        Insere("ParcPedC", L({{"CodEmpresa", "01"}, {"TipoPedido", "56"}, {"CodPedido", "01000042"}}));
        // Product X was never sold in this coupon, so its removal shows that the row goes by the
        // order's key and not by the item's product.
        Insere("prdncad", L({{"codempresa", "01"}, {"tipopedido", "56"}, {"codpedido", "01000042"}, {"codprod", "X"}}));
        Insere("PedidoC", L({{"CodEmpresa", "01"},
                             {"TipoPedido", "55"},
                             {"CodPedido", "PED1"},
                             {"CodCliente", "00000123"},
                             {"StatusPedido", "02"}}));
        Insere("OrcCabe", L({{"CodEmpresa", "01"}, {"codorc", "ORC1"}, {"CodigoFeed", "IMPORTADO"}}));
        Insere("Encefat", L({{"CodEmpresa", "01"}, {"TipoPedido", "56"}, {"CodPedido", "01000042"}}));
        Documento("0142-A", "5601000042");
        Documento("OUTRO-A", "5601000041");
        // The Movirec rows are given no origin, only the document code, so the way from the coupon
        // to them runs through DocuRec: 5601000042 leads to 0142-A, and 0142-A to this row.
        Insere("Movirec", L({{"IdMovirec", 1},
                             {"CodEmpresa", "01"},
                             {"TipoDocto", "01"},
                             {"CodDocto", "0142-A"},
                             {"CodCliente", "00000123"}}));
        Insere("Movirec", L({{"IdMovirec", 2},
                             {"CodEmpresa", "01"},
                             {"TipoDocto", "01"},
                             {"CodDocto", "OUTRO-A"},
                             {"CodCliente", "00000123"}}));
        Insere("Movimen", L({{"NumOrd", "000000000001"}, {"CodEmpresa", "01"}, {"NumDocOrig", "5601000042"}}));
        Insere("PreTerc", L({{"CODEMPRESA", "01"},
                             {"CODBANCO", "001"},
                             {"CODAGEN", "1"},
                             {"CONTA", "2"},
                             {"NUMCHEQUE", "3"},
                             {"NUMDOCORIG", "5601000042"}}));
        Insere("Financiamento", L({{"CODEMPRESA", "01"},
                                   {"CODVENDA", "01000042"},
                                   {"TIPOVENDA", "56"},
                                   {"CODFINANCEIRA", "01"},
                                   {"CODPLANO", "0001"}}));
        Insere("ConvEnceFat", L({{"CodEmpresa", "01"},
                                 {"TipoPedido", "56"},
                                 {"CodPedido", "01000042"},
                                 {"Convenio", "0001"},
                                 {"Matricula", "M1"}}));
        // The credit itself, 50 with 30 already used. Its document is another one, 01000007, so
        // cancelling 000042 must keep the row and only give the 30 back.
        Insere("Creditos", L({{"IdCredito", 1},
                              {"CodEmpresa", "01"},
                              {"TipoDocumento", "56"},
                              {"Documento", "01000007"},
                              {"CodCliente", "00000123"},
                              {"TipoRegistro", "C"},
                              {"DocumentoBaixa", "00000000"},
                              {"ValorMovimento", 50.0},
                              {"ValorAproveitado", 30.0}}));
        // The use of that credit by this coupon, which DocumentoBaixa names. Its 30 is what comes
        // off the ValorAproveitado above, 30 - 30 = 0, and this row is deleted.
        Insere("Creditos", L({{"IdCredito", 2},
                              {"CodEmpresa", "01"},
                              {"TipoDocumento", "56"},
                              {"Documento", "01000007"},
                              {"CodCliente", "00000123"},
                              {"TipoRegistro", "M"},
                              {"TipoDocumentoBaixa", "56"},
                              {"DocumentoBaixa", "01000042"},
                              {"ValorMovimento", 30.0},
                              {"ValorAproveitado", 0.0}}));
        Insere("LoteMovBaixa", L({{"CodEmpresa", "01"},
                                  {"TipoMov", "56"},
                                  {"Documento", "01000042"},
                                  {"CodProd", "P1"},
                                  {"CodLote", "L1"}}));
        Insere("MvCartaFrete", L({{"CodEmpresa", "01"},
                                  {"NumDocumento", "CF1"},
                                  {"CodCliente", "00000123"},
                                  {"NumDocOrig", "5601000042"}}));
        // This row is kept when the coupon is cancelled, with Emitido set to N and PDV and CUPOM
        // emptied, unlike the PreTerc row, which is deleted. Its PDV has four digits, 0001, where
        // the order keys use 01.
        Insere("ChequeTroco", L({{"CodEmpresa", "01"},
                                 {"CodBanco", "001"},
                                 {"CodAgencia", "1"},
                                 {"Conta", "2"},
                                 {"NumCheque", "9"},
                                 {"Emitido", "S"},
                                 {"PDV", "0001"},
                                 {"CUPOM", "000042"}}));
        Insere("comandaC", L({{"CodEmpresa", "01"}, {"CodVenda", 7}, {"fechamento", 1}, {"NumCupom", "000042"}}));
        Insere("comandaC", L({{"CodEmpresa", "02"}, {"CodVenda", 7}, {"fechamento", 1}, {"NumCupom", "000042"}}));
    }
    void Insere(const char* tabela, const Linha& linha) { v.banco.Insere(QString::fromLatin1(tabela), {linha}); }
    void Sql(const QString& comando) { v.banco.con().ExecutaDireto(comando); }
    // The two receivables share everything but the code and the origin, so the customer or the
    // company cannot tell the one to delete from the one to keep.
    void Documento(const char* codigo, const char* origem)
    {
        Insere("DocuRec", L({{"CodEmpresa", "01"},
                             {"TipoDocto", "01"},
                             {"CodDocto", codigo},
                             {"CodCliente", "00000123"},
                             {"Situacao", "1"},
                             {"NumDocOrig", origem}}));
    }
    // The caller's transaction around the cancellation, as the base module runs it.
    void Cancela()
    {
        // The cancellation runs inside a transaction that its caller opens. On a failure the
        // rollback comes before the rethrow, so a test that catches the error reads the tables as
        // they were before the first step.
        v.dm().IniciaTransacao(1);
        try {
            v.dm().CancelaCupomBanco();
        } catch (...) {
            v.dm().DesfazTransacao(1);
            throw;
        }
        v.dm().ConfirmaTransacao(1);
    }
    TestDatabase::Lidas Le(const char* tabela, const QStringList& colunas)
    {
        return v.Le(QString::fromLatin1(tabela), colunas);
    }
    qint64 Conta(const QString& tabela) { return v.Conta(tabela); }

    VendaTeste v;
};

TEST(CancelaCupom, CadaPassoDesfazOQueAVendaGravou)
{
    CupomVendido t;
    auto& v = t.v;
    auto Le = [&t](const char* tabela, const QStringList& colunas) { return t.Le(tabela, colunas); };
    auto Conta = [&t](const QString& tabela) { return t.Conta(tabela); };
    ASSERT_EQ(v.Estoque(QStringLiteral("P1")), 98);
    t.Cancela();
    EXPECT_EQ(v.Estoque(QStringLiteral("P1")), 100);
    EXPECT_EQ(Le("Encerra", {QStringLiteral("Cancelado")}), (TestDatabase::Lidas{{"S"}}));
    EXPECT_EQ(Le("VendPdv", {QStringLiteral("Cancelado")}), (TestDatabase::Lidas{{"S"}}));
    EXPECT_EQ(Le("PedidoC", {QStringLiteral("CodPedido"), QStringLiteral("StatusPedido"), QStringLiteral("NumCupom"),
                             QStringLiteral("Maquina")}),
              (TestDatabase::Lidas{{"PED1", "04", "000042", "001"}}))
        << "the sale order goes; the imported order is marked";
    // These tables held only rows of this coupon, so a count of zero is enough; where a row has to
    // stay, the test reads its values instead.
    for (const char* tabela : {"PedidoI", "ParcPedC", "prdncad", "Encefat", "Movimen", "PreTerc", "Financiamento",
                               "ConvEnceFat", "LoteMovBaixa", "MvCartaFrete"})
        EXPECT_EQ(Conta(QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_EQ(Le("DocuRec", {QStringLiteral("CodDocto")}), (TestDatabase::Lidas{{"OUTRO-A"}}));
    EXPECT_EQ(Le("Movirec", {QStringLiteral("CodDocto")}), (TestDatabase::Lidas{{"OUTRO-A"}}));
    // The M row is gone and the C row is back to 0 used, so the whole 50 is available again.
    EXPECT_EQ(Le("Creditos", {QStringLiteral("TipoRegistro"), QStringLiteral("ValorAproveitado")}),
              (TestDatabase::Lidas{{"C", "0"}}));
    EXPECT_EQ(Le("OrcCabe", {QStringLiteral("CodigoFeed")}), (TestDatabase::Lidas{{"FEEDECF"}}));
    EXPECT_EQ(Le("ChequeTroco", {QStringLiteral("Emitido"), QStringLiteral("PDV"), QStringLiteral("CUPOM")}),
              (TestDatabase::Lidas{{"N", "", ""}}));
    EXPECT_EQ(Le("comandaC", {QStringLiteral("CodEmpresa"), QStringLiteral("fechamento"), QStringLiteral("NumCupom")}),
              (TestDatabase::Lidas{{"01", "0", ""}, {"02", "1", "000042"}}))
        << "another company's comanda with the same number stays closed";
}

TEST(CancelaCupom, PassoRecusadoDizOPassoEADesfeitaNaoMudaNada)
{
    // One refused write: the table and event the trigger blocks, and a pattern for the message.
    // Each pattern starts with ^, so the message must open with the words of the failing step, and
    // ends in the text the trigger raised.
    struct Caso {
        const char* tabela;
        const char* evento;
        const char* mensagem;
    };
    // Creditos appears twice because two steps write it: an update gives the amount back and a
    // delete drops the record of its use. PedidoI and PedidoC expect the same opening words, since
    // the sale's order and the imported one are reported alike.
    const Caso casos[] = {
        {"comandaC", "UPDATE", "^Erro ao retornar Comandas\\n.*recusado"},
        {"Encerra", "UPDATE", "^Ocorreu um erro ao tentar cancelar o Encerra:\\n.*recusado"},
        {"PedidoI", "DELETE", "^Ocorreu um erro ao tentar cancelar o Pedido:\\n.*recusado"},
        {"Encefat", "DELETE", "^Ocorreu um erro ao tentar cancelar a Encefat:\\n.*recusado"},
        {"Movirec", "DELETE", "^Ocorreu um erro ao tentar excluir os Documentos a Receber gerados:\\n.*recusado"},
        {"Movimen", "DELETE", "^Ocorreu um erro ao tentar excluir o Caixa gerado:\\n.*recusado"},
        {"PreTerc", "DELETE", "^Ocorreu um erro ao tentar excluir os Cheques:\\n.*recusado"},
        {"Financiamento", "DELETE", "^Ocorreu um erro ao tentar excluir o Financiamento:\\n.*recusado"},
        {"ConvEnceFat", "DELETE",
         "^Ocorreu um erro ao tentar excluir o ConvEnceFat:'Ocorreu um erro ao excluir a ConvEnceFat: .*recusado"},
        {"Creditos", "UPDATE",
         "^Ocorreu um erro ao tentar cancelar o crédito aproveitado:\\nErro ao tentar atualizar crédito\\n.*recusado"},
        {"Creditos", "DELETE",
         "^Ocorreu um erro ao tentar cancelar o crédito aproveitado:\\nErro ao tentar deletar crédito aproveitado\\n"
         ".*recusado"},
        {"LoteMovBaixa", "DELETE",
         "^Ocorreu um erro ao tentar cancelar a movimentação de lotes:\\nErro ao tentar excluir movimentação de "
         "lote\\n.*recusado"},
        {"OrcCabe", "UPDATE", "^Ocorreu um erro ao tentar cancelar a importação do Orçamento:\\n.*recusado"},
        {"PedidoC", "UPDATE", "^Ocorreu um erro ao tentar cancelar o Pedido:\\n.*recusado"},
    };
    // Each case builds its own sale and database, so the trigger of one does not block the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " " + c.evento);
        CupomVendido t;
        t.Sql(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
        // The trigger is created only after the rows are in place; made earlier, the one on
        // Encerra would refuse the constructor's own update. It has no condition, so the first
        // such write on the table fails.
        t.Sql(QStringLiteral("CREATE TRIGGER RECUSA FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_RECUSA; END")
                  .arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.evento)));
        try {
            t.Cancela();
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and would end the test.
            ADD_FAILURE() << "no failure raised";
        } catch (const ErroBancoDados& e) {
            // DotMatchesEverythingOption lets .* cross line breaks, which matters because the
            // trigger's text may come several lines after the step's name.
            EXPECT_TRUE(
                QRegularExpression(QString::fromUtf8(c.mensagem), QRegularExpression::DotMatchesEverythingOption)
                    .match(e.Texto())
                    .hasMatch())
                << e.Texto().toStdString();
        }
        EXPECT_EQ(t.v.Estoque(QStringLiteral("P1")), 98);
        EXPECT_EQ(t.Le("Encerra", {QStringLiteral("Cancelado")}), (TestDatabase::Lidas{{"N"}}));
        EXPECT_EQ(t.Conta(QStringLiteral("Creditos")), 2);
    }
}

} // namespace

namespace {

// The expected rows of CupomSemLinhaGanhaLinhaCancelada follow this column order, so a change here
// has to be made in them too.
const QStringList kCabecalho{QStringLiteral("Cupom"),
                             QStringLiteral("Cancelado"),
                             QStringLiteral("Flag"),
                             QStringLiteral("CCF"),
                             QStringLiteral("CRO"),
                             QStringLiteral("Hora"),
                             QStringLiteral("CodigoOperador"),
                             QStringLiteral("Maquina"),
                             QStringLiteral("Dt_Movimento")};

// What a note kept of coupon 000041 while the printer was on it.
TCabecalhoCupom Anotado(const QString& cupom = QStringLiteral("000041"))
{
    // The values differ from what the printer shows, CCF 5 against 7, CRO 2 against 3, 09:30
    // against 10:00, so the row written tells which source it came from. No machine is set here,
    // yet 001 is expected in the row.
    TCabecalhoCupom c;
    c.cupom = cupom;
    c.ccf = 5;
    c.movimento = QDate(2024, 3, 14);
    c.cro = QStringLiteral("2");
    c.hora = QStringLiteral("09:30");
    c.operador = QStringLiteral("00002");
    return c;
}

// Commits if the step returns; rolls back and passes the exception on if it throws. Unlike
// CupomVendido::Cancela it takes any step, which lets a test record a note as well as cancel the
// current coupon.
void EmTransacao(sql::teste::VendaTeste& v, const std::function<void()>& passo)
{
    v.dm().IniciaTransacao(1);
    try {
        passo();
    } catch (...) {
        v.dm().DesfazTransacao(1);
        throw;
    }
    v.dm().ConfirmaTransacao(1);
}

} // namespace

// A coupon opened on the printer whose first item was never recorded (the printer or the
// database refused it) has no closing row: cancelled now, it gets one, cancelled, with the
// printer's counters (coupon 42, CCF 7, CRO 3 at 10:00); cancelled from a note once the
// database takes writes again, with what the note kept, whatever the printer shows by then.
TEST(CancelaCupom, CupomSemLinhaGanhaLinhaCancelada)
{
    struct Caso {
        const char* nome;
        bool anotado;
        std::vector<std::string> linha;
    };
    // The first row's date is left blank, as it is the printer's and is filled in at run time; the
    // second has the note's own date, 14/03/2024, and its operator, 00002 rather than 00001.
    const Caso casos[] = {
        {"cancelado agora", false, {"000042", "S", "N", "7", "3", "10:00", "00001", "001", ""}},
        {"gravado da anotação", true, {"000041", "S", "N", "5", "2", "09:30", "00002", "001", "14/03/2024"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        VendaTeste v;
        std::vector<std::string> esperada = c.linha;
        if (!c.anotado)
            esperada.back() = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        EmTransacao(v, [&] { c.anotado ? v.dm().GravaCupomCancelado(Anotado()) : v.dm().CancelaCupomBanco(); });
        EXPECT_EQ(v.Le(QStringLiteral("Encerra"), kCabecalho), TestDatabase::Lidas{esperada});
        // There is a closing row alone, since a coupon that never recorded an item has nothing to
        // mark in VendPdv.
        EXPECT_EQ(v.Conta(QStringLiteral("VendPdv")), 0);
    }
}

// A noted coupon that recorded its items before the database refused: its items' stock comes
// back and its rows are marked, once, however many times the note is recorded (its removal
// from the settings file may have failed after the commit).
TEST(CancelaCupom, AnotadoComItensDevolveOEstoqueUmaVez)
{
    VendaTeste v;
    v.Produto(QStringLiteral("P1"), 10, 100);
    v.Item(QStringLiteral("P1"), 2, 10);
    v.VendeItem(0);
    ASSERT_EQ(v.Estoque(QStringLiteral("P1")), 98);
    // The printer has moved on to another coupon.
    v.impressora().coo = 43;
    // CCF 8 differs from both the 7 written with the item and the 5 in the note, so the 7 read
    // below can only come from the row already there.
    v.impressora().ccf = 8;
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // Each pass commits by itself. The second finds the coupon already cancelled and must
        // return nothing: a stock of 102 would mean that the two units came back twice.
        EmTransacao(v, [&] { v.dm().GravaCupomCancelado(Anotado(QStringLiteral("000042"))); });
        EXPECT_EQ(v.Estoque(QStringLiteral("P1")), 100);
        EXPECT_EQ(v.Le(QStringLiteral("Encerra"),
                       {QStringLiteral("Cupom"), QStringLiteral("Cancelado"), QStringLiteral("CCF")}),
                  (TestDatabase::Lidas{{"000042", "S", "7"}}))
            << "the row the first item wrote, with its own counters";
        EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
                  (TestDatabase::Lidas{{"000042", "S"}}));
    }
}
