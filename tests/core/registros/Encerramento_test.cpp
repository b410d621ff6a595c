/*
 * Checks the record that gathers the figures of a sale being closed. The tests fill amounts
 * through setters and read back derived results: the sum of payments net of change, the adjustment
 * split into a type and a positive value, the change due on a cheque, and the code of the imported
 * document. The first test also fixes which parts exist from construction and which stay null
 * until they are handed over. Records are built inside the tests, so no state passes from one to
 * another.
 */
#include "core/registros/classEncerramento.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistroEncerramento, CriaTudoQueGuardaMenosFormaDePagtoEDavs)
{
    // The operation type is moved into the record, which then owns it; reading "S" back shows that
    // the given object is kept, not replaced by a blank one.
    auto tipo = std::make_unique<TTipoOperacao>();
    tipo->SetAtualEst("S");
    TEncerramento e(std::move(tipo));
    EXPECT_EQ(e.GetTipoOperacao()->GetAtualEst(), "S");
    EXPECT_NE(e.GetCliente(), nullptr);
    EXPECT_NE(e.GetCheques(), nullptr);
    EXPECT_NE(e.GetChequesTroco(), nullptr);
    EXPECT_NE(e.GetReceber(), nullptr);
    EXPECT_NE(e.GetCartoes2(), nullptr);
    EXPECT_NE(e.GetBicos(), nullptr);
    // The payment form starts out null, so TemFormaPagto has to be asked before the pointer is
    // used.
    EXPECT_EQ(e.GetFormaPagto(), nullptr);
    EXPECT_FALSE(e.TemFormaPagto());
    EXPECT_EQ(e.GetDAVsImportados(), nullptr);
    e.SetFormaPagto(std::make_unique<TFormaPagto>());
    EXPECT_TRUE(e.TemFormaPagto());
    EXPECT_EQ(e.GetFormaPagto()->GetPrecoUtilizar(), 1);

    // Built without an operation type, the record makes a blank one, so this getter needs no null
    // check.
    TEncerramento semTipo;
    ASSERT_NE(semTipo.GetTipoOperacao(), nullptr);
    EXPECT_EQ(semTipo.GetTipoOperacao()->GetAtualEst(), "");
}

TEST(RegistroEncerramento, TotalPagamentosDescontaOTroco)
{
    TEncerramento e;
    e.SetVlrTotalVenda(40);
    e.SetVlrDinheiro(50);
    e.SetVlrTroco(10);
    EXPECT_DOUBLE_EQ(e.TotalPagamentos(), 40);
    e.SetVlrCartao(1);
    e.SetVlrCartaFrete(2);
    e.SetVlrChPreDatado(3);
    // 50 in cash + 1 + 2 + 3 - 10 of change = 46.
    EXPECT_DOUBLE_EQ(e.TotalPagamentos(), 46);
}

// A sale paid by a finance company totals what the company pays of it, not what the
// customer owes the company with its fees.
TEST(RegistroEncerramento, TotalPagamentosContaOFinanciado)
{
    TEncerramento e;
    e.SetVlrFinanceira(17.90);
    e.SetVlrFinLiq(32.90);
    EXPECT_DOUBLE_EQ(e.TotalPagamentos(), 17.90);
    e.SetVlrDinheiro(5);
    EXPECT_DOUBLE_EQ(e.TotalPagamentos(), 22.90);
}

TEST(RegistroEncerramento, AjusteAcrescimoOuDescontoEmValorAbsoluto)
{
    TEncerramento e;
    // Zero falls on the surcharge side, "A"; the sign survives in the type alone, so -5 is read
    // back as "D" with 5.
    e.SetAjuste(0);
    EXPECT_EQ(e.GetTipoAjuste(), "A");
    e.SetAjuste(-5);
    EXPECT_EQ(e.GetTipoAjuste(), "D");
    EXPECT_EQ(e.GetUnidadeAjuste(), "$");
    EXPECT_DOUBLE_EQ(e.GetVlrAjuste(), 5);
}

TEST(RegistroEncerramento, TrocoDoChequeNuncaNegativo)
{
    struct Caso {
        const char* nome;
        double cheque;
        double dinheiro;
        double ajuste;
        double esperado;
    };
    const Caso casos[] = {
        {"cheque paga o resto", 100, 10, 0, 10},
        {"com desconto", 100, 10, -5, 5},
        {"com acrescimo", 100, 10, 2, 12},
        {"cheque menor que o resto", 50, 10, 0, 0},
        {"diferenca negativa minima", 69.999999, 10, 0, 0},
        {"diferenca positiva minima", 70.000001, 10, 0, 0},
        {"resto exato", 70, 10, 0, 0},
    };
    // The cheque and the pre-dated cheque have separate calculations but share one expected value,
    // so a change to one has to be made in the other.
    for (const Caso& c : casos) {
        TEncerramento e;
        e.SetVlrTotalVenda(80);
        e.SetVlrDinheiro(c.dinheiro);
        e.SetAjuste(c.ajuste);
        e.SetVlrCheque(c.cheque);
        e.SetVlrChPreDatado(c.cheque);
        EXPECT_DOUBLE_EQ(e.CalculaTrocoCheque(), c.esperado) << c.nome;
        EXPECT_DOUBLE_EQ(e.CalculaTrocoChPreDatado(), c.esperado) << c.nome;
    }
}

TEST(RegistroEncerramento, CodigoDoDavImportado)
{
    TEncerramento e;
    EXPECT_EQ(e.GetCodDav(), "");
    // A code of blanks counts as no code, so the order's P123 is reported although the quote's
    // code is not an empty string.
    e.GetOrcamento()->SetCodigo("      ");
    e.GetOrcamento()->SetCodEmpresa("01");
    e.GetPedido()->SetCodigo("P123");
    e.GetPedido()->SetCodEmpresa("02");
    EXPECT_EQ(e.GetCodDav(), "P123");
    EXPECT_EQ(e.GetCodEmpresaDav(), "02");
    // Once both have a code the quote wins, and the company code comes from the same document as
    // the code: "01", no longer "02".
    e.GetOrcamento()->SetCodigo("O9");
    EXPECT_EQ(e.GetCodDav(), "O9");
    EXPECT_EQ(e.GetCodEmpresaDav(), "01");
}

} // namespace
