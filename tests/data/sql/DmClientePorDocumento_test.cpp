// Customers found by their CPF or CNPJ: the duplicate check with its message, and the
// code of a CPF's customer with the cash-sale code when there is none.
#include "data/sql/uDmFireBird.h"

#include "CadastroTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

TEST(DmClientePorDocumento, DuplicadoMostraCodigoENomeEPorCpfDaZerosSemCliente)
{
    sql::teste::CadastroTeste m;
    m.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000012")},
                                                {QStringLiteral("Nome"), QStringLiteral("JOÃO")},
                                                {QStringLiteral("CGCCPF"), QStringLiteral("123.456.789-09")}}});
    {
        MessageScript script;
        script.Expect(QStringLiteral("Cliente já cadastrado !\rCódigo: 00000012\rNome : JOÃO"), mtAlerta);
        EXPECT_TRUE(m.dm.VerificaClienteDuplicado(QStringLiteral("123.456.789-09")));
        EXPECT_FALSE(m.dm.VerificaClienteDuplicado(QStringLiteral("987.654.321-00")));
    }
    QString codigo;
    m.dm.BuscaClientePorCpf(QStringLiteral("123.456.789-09"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000012"));
    m.dm.BuscaClientePorCpf(QStringLiteral("987.654.321-00"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000000"));
}

} // namespace
