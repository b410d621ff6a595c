// A finalisation that fails at any step answers false after its message, and the
// closing screen's rollback leaves the database exactly as it was before the closing.
// The TEF cards of a sale are recorded whatever the closing mode.
#include "FinalizaTeste.h"

#include "core/registros/classCartaFrete.h"
#include "core/registros/classCheque.h"
#include "core/registros/classDAV.h"

#include "harness/MessageScript.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// This is a regular expression, anchored at the start, and each case's motivo is appended to it.
// The motivos are therefore patterns as well: a digit run stands for the exception number, and a
// closing "$" rules out further text.
const QString kTitulo = QStringLiteral("^Ocorreu um erro durante a finalização do cupom no banco!\n"
                                       "O Cupom não poderá ser encerrado corretamente:");

// Makes the database itself refuse one kind of write on one table. The names of the exception and
// of the trigger are fixed, so it can be called once per fixture; a second call would fail on the
// duplicate name.
void Falha(FinalizaTeste& v, const char* tabela, const char* momento)
{
    v.banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
    v.banco.con().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_FALHA FOR %1 %2 AS BEGIN EXCEPTION E_TESTE; END")
                                    .arg(QLatin1String(tabela), QLatin1String(momento)));
}

// The cases break the closing at different steps, some through the schema and some through data
// the finalisation has to reject. They share one demand: one message, a false answer and a
// database equal to the one before.
TEST(FinalizaFalha, QualquerPassoQueFalhaDaFalsoComAMensagemEORollbackNaoDeixaNada)
{
    struct Caso {
        const char* nome;
        // Runs after the sale and its payments are in place and before the snapshot, so what it
        // seeds counts as part of the state the rollback must bring back.
        std::function<void(FinalizaTeste&)> prepara;
        QString motivo; // what follows the finalisation's text
    };
    const Caso casos[] = {
        {"insert da EnceFat", [](FinalizaTeste& v) { Falha(v, "EnceFat", "BEFORE INSERT"); },
         QStringLiteral("exception \\d+\n-E_TESTE\n-falha de teste")},
        {"numero de ordem",
         [](FinalizaTeste& v) { v.banco.con().ExecutaDireto(QStringLiteral("DROP PROCEDURE PGERANUMORD")); },
         QStringLiteral("Ocorreu um erro ao gerar o número de ordem.\n")},
        {"marca do orcamento",
         [](FinalizaTeste& v) {
             // No OrcCabe row is inserted for this quote, so the update that marks it as imported
             // finds nothing to change.
             auto orc = std::make_unique<TOrcamento>(QDate(2024, 3, 15));
             orc->SetCodEmpresa(QStringLiteral("01"));
             orc->SetCodigo(QStringLiteral("00000099"));
             v.enc().SetOrcamento(std::move(orc));
         },
         QStringLiteral("Erro ao marcar o orçamento 00000099 como importado.$")},
        {"carta frete de outro caixa",
         [](FinalizaTeste& v) {
             v.enc().GetCliente()->SetUsaCartaFrete(true);
             // The row has the document and customer of the letter built below but belongs to till
             // 0002. The coupon's own insert then runs into the primary key, which the expected
             // message names.
             v.banco.Insere(QStringLiteral("MvCartaFrete"),
                            {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                              {QStringLiteral("NumDocumento"), QStringLiteral("CF1")},
                              {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                              {QStringLiteral("Pdv"), QStringLiteral("0002")}}});
             auto carta = std::make_unique<TCartaFrete>();
             carta->SetCodEmpresa(QStringLiteral("01"));
             carta->SetNumDocto(QStringLiteral("CF1"));
             carta->SetCodCliente(QStringLiteral("00000123"));
             carta->SetValor(10);
             v.enc().SetCartasFrete(std::make_unique<TColCartasFrete>());
             v.enc().GetCartasFrete()->Adiciona(std::move(carta));
         },
         QStringLiteral("Erro ao gravar MvCartaFrete. .*PK_MVCARTAFRETE")},
        {"exclusao do pedido importado",
         [](FinalizaTeste& v) {
             // The order's documents are deleted only under this priority; without it the closing
             // would never reach the trigger set below.
             v.params().ParamEcf.PrioridadeEstoqueECF = QStringLiteral("S");
             // A Firebird trigger of this kind fires per deleted row, so without a row belonging
             // to order 55/00000088 the deletion would go through and nothing would fail.
             v.banco.Insere(QStringLiteral("ConvEnceFat"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                             {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                             {QStringLiteral("CodPedido"), QStringLiteral("00000088")},
                                                             {QStringLiteral("Convenio"), QStringLiteral("0003")},
                                                             {QStringLiteral("Matricula"), QStringLiteral("1")}}});
             Falha(v, "ConvEnceFat", "BEFORE DELETE");
             auto pedido = std::make_unique<TPedido>();
             pedido->SetCodEmpresa(QStringLiteral("01"));
             pedido->SetTipoDav(QStringLiteral("55"));
             pedido->SetCodigo(QStringLiteral("00000088"));
             v.enc().SetPedido(std::move(pedido));
         },
         QStringLiteral("Erro ao tentar Cancelar o Movimento do Pedido Importado: \nOcorreu um erro ao excluir a "
                        "ConvEnceFat: exception \\d+\n-E_TESTE")},
        {"cheque troco ja entregue",
         [](FinalizaTeste& v) {
             // Bank, agency, account and number repeat those of the cheque handed to the closing
             // below. "S" in Emitido is what makes the finalisation refuse it as already given
             // out.
             v.banco.Insere(QStringLiteral("ChequeTroco"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                             {QStringLiteral("CodBanco"), QStringLiteral("001")},
                                                             {QStringLiteral("CodAgencia"), QStringLiteral("1234")},
                                                             {QStringLiteral("Conta"), QStringLiteral("99")},
                                                             {QStringLiteral("NumCheque"), QStringLiteral("000123")},
                                                             {QStringLiteral("Emitido"), QStringLiteral("S")}}});
             auto cheque = std::make_unique<TCheque>();
             cheque->SetBanco(QStringLiteral("001"));
             cheque->SetAgencia(QStringLiteral("1234"));
             cheque->SetConta(QStringLiteral("99"));
             cheque->SetNumCheque(QStringLiteral("000123"));
             v.enc().SetChequesTroco(std::make_unique<TColCheques>());
             v.enc().GetChequesTroco()->Adiciona(std::move(cheque));
         },
         QStringLiteral("Erro ao atualizar cheque troco. O cheque 000123 já foi entregue como troco.$")},
    };
    for (const Caso& c : casos) {
        // A new fixture per case keeps a trigger, a dropped procedure or a seeded row from
        // reaching the next case.
        FinalizaTeste v;
        v.Vende(QStringLiteral("000001"), 1, 10);
        // The sale of 10 is paid half in cash and half as a receivable due in one instalment, so
        // the closing has both kinds of payment to write, and a partial write would show in the
        // snapshot.
        v.enc().SetVlrDinheiro(5);
        v.Receber(5, {{"15/03/2024", 5}});
        c.prepara(v);
        // Has to come after prepara(): taken earlier, the snapshot would lack the rows a case
        // seeds and the comparison would fail for the wrong reason.
        const auto antes = v.Fotografia();
        {
            // The script must be alive while Finaliza() runs, since it answers the alert the
            // failure raises. The inner block ends it before the database is compared.
            MessageScript script;
            script.ExpectMatching(kTitulo + c.motivo, mtAlerta, mbOk);
            EXPECT_FALSE(v.Finaliza()) << c.nome;
        }
        // Comparing inside EXPECT_TRUE reports just the name of the case, not the two snapshots.
        // To find the table that differs, compare the maps entry by entry.
        EXPECT_TRUE(v.Fotografia() == antes) << c.nome;
        // The Encerra row comes from the item step, ahead of the closing's transaction, so it
        // survives the rollback and must still be flagged as not closed.
        EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Flag")}), (Linhas{{"N"}})) << c.nome;
    }
}

// The sale of 30 is split over two cards of the same network, 20 with identification "77" and 10
// with none. Only the identified card gets an EncCartao row, and the quick closing, which skips
// the payment documents, still has to write it.
TEST(FinalizaCartoesTef, UmaLinhaPorCartaoComIdentificacaoMesmoNoEncerramentoRapido)
{
    FinalizaTeste v;
    v.params().ParamEcf.EncerramentoRapido = QStringLiteral("S");
    v.banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), QStringLiteral("0009")},
                                                {QStringLiteral("Nome"), QStringLiteral("VISA")}}});
    v.Vende(QStringLiteral("000001"), 1, 30);
    v.Cartao("0009", 20, "77");
    v.Cartao("0009", 10);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cupom"), QStringLiteral("Identificacao"),
                                                 QStringLiteral("Valor"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "77", "20", "N"}}));
    // Reads the same row back through the data module, by the six-digit coupon number, to show
    // that the stored form is one the search can find.
    auto cartoes = v.dm().BuscaCartoesCupom(QStringLiteral("000042"));
    ASSERT_EQ(cartoes->Count(), 1);
    EXPECT_EQ(cartoes->GetCartao(0)->GetIdentificacao(), QStringLiteral("77"));
    EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), 0) << "the quick closing writes no payment documents";
}

} // namespace
