// A server restarted while the attachment stood idle (its process killed and started again on
// the same files, as a crash or an update of the server leaves it; or every attachment forced
// off and the database put back on line): nothing tells the till until its next call. The
// first call of each kind that begins outside a unit then attaches anew and works, once,
// instead of failing with the lost-connection message, and a write is made exactly once. A
// unit begun before the restart is its owner's: its statement fails and nothing of it is kept.
#include "BancoItemServidor.h"

#include "data/firebird/Transacao.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::Conexao;
using sql::teste::ServidorPrivado;

// Long enough that a call which fails at once is never taken for one that waited it out.
constexpr int kLimiteReligacao = 10;

class Religacao : public BancoItemServidor {
protected:
    Religacao() : BancoItemServidor("religa", kLimiteReligacao) {}

    // An attachment that has worked, told of each loss and return.
    std::unique_ptr<Conexao> Conecta()
    {
        auto con = Conexao::Conecta(p);
        con->DefineReligacao([this] { return p; });
        con->DefineAvisoConexao([this](bool conectada) { avisos << conectada; });
        sql::teste::Escalar(*con, QStringLiteral("select count(*) from ITEM"));
        avisos.clear();
        return con;
    }

    void Reinicia(bool mataOProcesso)
    {
        if (mataOProcesso) {
            servidor.Derruba();
            ASSERT_TRUE(servidor.Religa());
            return;
        }
        for (const QStringList& argumentos : {QStringList{QStringLiteral("-shut"), QStringLiteral("full"),
                                                          QStringLiteral("-force"), QStringLiteral("0")},
                                              QStringList{QStringLiteral("-online")}}) {
            QString saida;
            ASSERT_TRUE(ServidorPrivado::Gfix(p, argumentos, saida)) << saida.toStdString();
        }
    }

    QList<bool> avisos;
};

TEST_F(Religacao, PrimeiraChamadaDeCadaTipoAposOReinicioFunciona)
{
    struct Caso {
        const char* nome;
        bool grava;
        std::function<void(Conexao&, int)> chamada;
    };
    const Caso casos[] = {
        {"leitura", false,
         [](Conexao& c, int) { sql::teste::Escalar(c, QStringLiteral("select count(*) from ITEM")); }},
        {"gravação fora de unidade", true, [](Conexao& c, int id) { GravaItem(c, id); }},
        {"unidade nova", true,
         [](Conexao& c, int id) {
             c.IniciaTransacao();
             GravaItem(c, id);
             c.ConfirmaTransacao();
         }},
        {"transação de leitura de uma pesquisa", false, [](Conexao& c, int) { EXPECT_TRUE(c.IniciaLeitura()); }},
    };
    int id = 0;
    int gravados = 0;
    for (const bool mata : {true, false}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(mata ? "processo morto e religado: " : "conexões derrubadas: ") + caso.nome);
            auto con = Conecta();
            ASSERT_NO_FATAL_FAILURE(Reinicia(mata));
            try {
                caso.chamada(*con, ++id);
            } catch (const sql::ErroBanco& e) {
                ADD_FAILURE() << "the first call failed: " << e.detalhe().toStdString();
            }
            gravados += caso.grava;
            EXPECT_EQ(avisos, (QList<bool>{false, true})) << "lost, and attached again, once";
            EXPECT_TRUE(con->Conectada());
        }
    }
    EXPECT_EQ(Itens(), gravados) << "each write made once";
}

TEST_F(Religacao, UnidadeAbertaAntesDoReinicioFalhaENadaGrava)
{
    auto con = Conecta();
    con->IniciaTransacao();
    GravaItem(*con, 1);
    ASSERT_NO_FATAL_FAILURE(Reinicia(true));
    try {
        GravaItem(*con, 2);
        ADD_FAILURE() << "a unit begun on the lost attachment went on";
    } catch (const sql::ErroBanco& e) {
        EXPECT_TRUE(e.falhaRede()) << e.detalhe().toStdString();
        EXPECT_TRUE(e.mensagem().startsWith(Conexao::kConexaoPerdida)) << e.mensagem().toStdString();
    }
    con->DesfazTransacao();
    EXPECT_EQ(Itens(), 0) << "nothing of the unit";
    ASSERT_NO_THROW(GravaItem(*con, 3)) << "the next call attaches again";
    EXPECT_EQ(Itens(), 1);
}

} // namespace
