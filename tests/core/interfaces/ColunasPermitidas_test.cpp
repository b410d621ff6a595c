/*
 * Passes column names through the customer and product lists and checks that an accepted name
 * comes back in one fixed form while any other gives no value.
 */
#include "core/interfaces/ColunasPermitidas.h"

#include <gtest/gtest.h>

TEST(ColunasPermitidas, SoNomesDaListaChegamAoBanco)
{
    struct Caso {
        const char* nome;
        const char* coluna;
        bool cliente;
        const char* esperado; // nullptr: refused
    };
    // Accepted names are trimmed and upper-cased, so " cgccpf " gives CGCCPF. PRECO takes no
    // number or a table number: 99 passes, while 0 and 100 are refused, as is anything following
    // the digits.
    const Caso casos[] = {
        {"nome em minusculas", "nome", true, "NOME"},
        {"cpf com brancos", " cgccpf ", true, "CGCCPF"},
        {"coluna fora da lista", "SENHA", true, nullptr},
        {"injecao", "NOME = '' OR 1=1 --", true, nullptr},
        {"vazio", "", true, nullptr},
        {"preco simples", "preco", false, "PRECO"},
        {"tabela de preco 2", "Preco2", false, "PRECO2"},
        {"tabela 99", "PRECO99", false, "PRECO99"},
        {"tabela 0", "PRECO0", false, nullptr},
        {"tabela 100", "PRECO100", false, nullptr},
        {"outra coluna numerica", "CUSTO", false, nullptr},
        {"preco com sufixo", "PRECO1;DROP", false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stays empty when the name is refused, which is what a null esperado asks for.
        std::optional<QString> obtido;
        if (c.cliente) {
            if (auto col = TColunaCliente::De(QString::fromUtf8(c.coluna)))
                obtido = col->Texto();
        } else if (auto col = TColunaProduto::De(QString::fromUtf8(c.coluna))) {
            obtido = col->Texto();
        }
        if (c.esperado)
            EXPECT_EQ(obtido, std::optional<QString>(QString::fromUtf8(c.esperado)));
        else
            EXPECT_FALSE(obtido.has_value());
    }
}
