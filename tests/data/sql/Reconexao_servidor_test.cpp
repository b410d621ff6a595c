// The till's database on the server goes away under it (shut down with every attachment
// forced off, as a server stop or restart leaves it) and comes back: the item in hand fails
// with the lost-connection message and writes nothing, the status panel shows off-line,
// and the next item after the return sells on a new attachment, shown on-line again.
#include "VendaTeste.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include "core/controle/PortaTelaVenda.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::VendaTeste;

class PortaConexao : public IPortaTelaVenda {
public:
    QList<int> imagens;
    void MostraCOO(bool, const QString&) override {}
    void MostraFotoPadrao() override {}
    void LimpaEntrada() override {}
    void MostraConexao(int imagem) override { imagens << imagem; }
    void HabilitaEntrada() override {}
    void DesabilitaEntrada() override {}
    void TrazParaFrente() override {}
};

void Gfix(const sql::ParametrosConexao& p, const QStringList& argumentos)
{
    QString saida;
    ASSERT_TRUE(sql::teste::ServidorPrivado::Gfix(p, argumentos, saida)) << saida.toStdString();
}

TEST(ReconexaoServidor, BancoDesligadoFalhaOItemEAVoltaVendeDeNovo)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    VendaTeste v(p);
    p.caminho = v.banco.Caminho();
    v.params().Conexao.USER = p.usuario; // what the next attach is made with
    v.params().Conexao.PASSWORD = p.senha;
    PortaConexao porta;
    v.env.controle().DefinePorta(&porta);
    v.Produto(QStringLiteral("P1"), 10, 100);
    v.Item(QStringLiteral("P1"), 1, 10);
    v.VendeItem(0);

    Gfix(p, {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")});
    v.Item(QStringLiteral("P1"), 1, 10);
    for (const char* tentativa : {"the item in hand", "the next item, the server still down"}) {
        SCOPED_TRACE(tentativa);
        try {
            v.VendeItem(1);
            ADD_FAILURE() << "the item sold on a database that is down";
        } catch (const std::exception& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.startsWith(QStringLiteral("O Sistema Não conseguiu abrir a transação\n")))
                << texto.toStdString();
            // The cause on a line of its own after the item, the engine's text (if any) after it.
            EXPECT_TRUE(texto.contains(QStringLiteral("\nConexão com o banco de dados perdida. A operação em andamento "
                                                      "não foi concluída; a próxima tentará conectar de novo.")))
                << texto.toStdString();
        }
    }
    EXPECT_EQ(porta.imagens, (QList<int>{0}));
    // The fixture's own attachment was forced off too: it learns so at its next statement.
    EXPECT_THROW(v.Conta(QStringLiteral("VendPdv")), sql::ErroBanco);

    Gfix(p, {QStringLiteral("-online")});
    ASSERT_NO_THROW(v.VendeItem(1));
    EXPECT_EQ(porta.imagens, (QList<int>{0, 1}));
    EXPECT_EQ(v.Conta(QStringLiteral("VendPdv")), 2) << "each item once: nothing of the failed tries";
    EXPECT_EQ(v.Estoque(QStringLiteral("P1")), 98);
    v.env.controle().DefinePorta(nullptr);
}

// The server restarted while the till stood idle (every attachment forced off and the
// database back on line before anything was typed): the first code typed is found, on a new
// attachment, instead of failing once with the lost-connection message.
TEST(ReconexaoServidor, PrimeiroCodigoAposAVoltaEAchado)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    VendaTeste v(p);
    p.caminho = v.banco.Caminho();
    v.params().Conexao.USER = p.usuario;
    v.params().Conexao.PASSWORD = p.senha;
    PortaConexao porta;
    v.env.controle().DefinePorta(&porta);
    v.Produto(QStringLiteral("P1"), 10, 100);
    ASSERT_NE(v.dm().BuscaProduto(QStringLiteral("P1")), nullptr);

    Gfix(p, {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")});
    Gfix(p, {QStringLiteral("-online")});

    std::unique_ptr<TProduto> produto;
    EXPECT_NO_THROW(produto = v.dm().BuscaProduto(QStringLiteral("P1")));
    ASSERT_NE(produto, nullptr);
    EXPECT_EQ(produto->GetCodProd(), QStringLiteral("P1"));
    EXPECT_EQ(porta.imagens, (QList<int>{0, 1})) << "off-line, then on-line again";
    EXPECT_NO_THROW(v.Conta(QStringLiteral("Produto"))) << "the fixture's own attachment comes back the same way";
    v.env.controle().DefinePorta(nullptr);
}

} // namespace
