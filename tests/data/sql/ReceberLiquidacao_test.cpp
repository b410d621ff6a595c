// Settlement of receivable documents at the till: the write-off of each document, the
// means of payment once, and nothing at all when one document was settled meanwhile.
#include "core/registros/classDocuRec.h"

#include "ReceberTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::ReceberTeste;

// Fixture for settling receivables: it holds one overdue document, D1, with 30 of its 100 already
// paid, and one untouched document, D2, not yet due. D2 is the control row: a settlement aimed at
// D1 must leave it alone.
class Liquidacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two settings come back in the rows written by the settlement: LIQ as CodOper in
        // Movirec, 1010 as ContaCxa there and as ContaCx in Movimen.
        t.params().ParamEcf.CdOperLiqEcf = QStringLiteral("LIQ");
        t.params().ParamEcf.ContaCxaLiq = QStringLiteral("1010");
        t.Documento(t.local, QStringLiteral("D1"), -5, {{QStringLiteral("ValorPago"), 30.0}});
        t.Documento(t.local, QStringLiteral("D2"), 5);
    }
    // The open document as the settlement dialog hands it over.
    void Atual(const QString& codigo, double saldo, double juros = 0)
    {
        // Each call replaces the closing's current document, so BaixaDocumentoReceber works on
        // whichever was set last. The due date is five days before the movement date whatever the
        // code, which is the date of D1's row.
        auto d = std::make_unique<TDocuRec>();
        d->SetTipoDocto(QStringLiteral("01"));
        d->SetCodDocto(codigo);
        d->SetValorDocto(saldo);
        d->SetDtVencimento(t.movimento.addDays(-5));
        d->SetJurosMulta(juros);
        t.encerramento().SetDocuRec(std::move(d));
    }
    TestDatabase::Lidas Documentos()
    {
        return t.local.Le(QStringLiteral("DocuRec"),
                          {QStringLiteral("CodDocto"), QStringLiteral("ValorPago"), QStringLiteral("Situacao")});
    }
    ReceberTeste t;
};

TEST_F(Liquidacao, DocumentoPagoEmParteQuitadoComMovimentoECaixa)
{
    // The balance of 70 plus 2.5 of interest makes 72.5 due, and 100 in cash less 27.5 of change
    // leaves the same 72.5.
    Atual(QStringLiteral("D1"), 70, 2.5);
    t.encerramento().SetVlrDinheiro(100);
    t.encerramento().SetVlrTroco(27.5);
    t.dm.IniciaTransacao(1);
    t.dm.BaixaDocumentoReceber();
    t.dm.GravaPagamentoLiquidacao();
    t.dm.ConfirmaTransacao(1);
    // ValorPago goes from 30 to 100 by the balance alone; the interest appears in Movirec's
    // JurosMulta and in the till entry.
    EXPECT_EQ(Documentos(), (TestDatabase::Lidas{{"D1", "100", "2"}, {"D2", "0", "1"}}));
    EXPECT_EQ(t.local.Le(QStringLiteral("Movirec"),
                         {QStringLiteral("CodDocto"), QStringLiteral("Dt_Vencimento"), QStringLiteral("ValorMov"),
                          QStringLiteral("ValorDesc"), QStringLiteral("JurosMulta"), QStringLiteral("TipoMov"),
                          QStringLiteral("CodEmpresa"), QStringLiteral("CodCliente"), QStringLiteral("Dt_Movimento"),
                          QStringLiteral("TipoDocto"), QStringLiteral("DataHora"), QStringLiteral("Usuario"),
                          QStringLiteral("CodOper"), QStringLiteral("CodCartAnt"), QStringLiteral("CodBancoAt"),
                          QStringLiteral("ContaCxa")}),
              (TestDatabase::Lidas{{"D1", "10/03/2024", "70", "0", "2,5", "04", "01", "00000123", "15/03/2024", "01",
                                    "150324100000", "CAIXA1", "LIQ", "999", "9999", "1010"}}));
    const auto caixa = t.local.Le(QStringLiteral("Movimen"), {QStringLiteral("ContaCx"), QStringLiteral("DC"),
                                                              QStringLiteral("ValorMov"), QStringLiteral("Historico")});
    // One till entry carries the whole 72.5, interest included, with the customer's code and name
    // in its history.
    EXPECT_EQ(caixa, (TestDatabase::Lidas{{"1010", "C", "72,5", "Recebimento ECF - Cliente 00000123-JOSÉ DA SILVA"}}));
}

TEST_F(Liquidacao, DocumentoQuitadoPorOutroCaixaDesfazTudo)
{
    // Done before the module's transaction starts, so the later rollback leaves this change
    // standing.
    t.local.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '2' where CodDocto = 'D1'"));
    t.dm.IniciaTransacao(1);
    // D2 goes first so that the failure on D1 finds a write-off already made in the same
    // transaction; otherwise there would be nothing to undo.
    Atual(QStringLiteral("D2"), 100);
    t.dm.BaixaDocumentoReceber();
    Atual(QStringLiteral("D1"), 70);
    try {
        t.dm.BaixaDocumentoReceber();
        ADD_FAILURE() << "a settled document was settled again";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Ocorreu um erro durante a gravação da DocuRec\nO documento "
                                                        "D1")))
            << e.Texto().toStdString();
    }
    t.dm.DesfazTransacao(1);
    // D1 keeps the situation 2 set directly and its 30 paid, while D2 is back to 0 paid and open.
    EXPECT_EQ(Documentos(), (TestDatabase::Lidas{{"D1", "30", "2"}, {"D2", "0", "1"}}));
    EXPECT_TRUE(t.local.Le(QStringLiteral("Movirec"), {QStringLiteral("CodDocto")}).empty());
}

} // namespace
