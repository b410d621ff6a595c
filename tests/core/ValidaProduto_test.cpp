// Item validation without widgets: the quantity rules in thousandths, the weighing, the
// discount step in cents and the refusals with their messages.
#include "core/ValidaProduto.h"

#include "VendaItemTeste.h"
#include "core/ClassBalanca.h"
#include "core/classControlePDV.h"

#include <gtest/gtest.h>

namespace {

// The sale screen's boxes as plain values.
class TelaItemFalsa : public ITelaItem {
public:
    double quantidade = 1.0;
    double desconto = 0.0;
    bool percentual = false;
    QString descricao;
    int focosQuantidade = 0;
    int focosDesconto = 0;
    double Quantidade() const override { return quantidade; }
    void DefineQuantidade(double q) override { quantidade = q; }
    double Desconto() const override { return desconto; }
    void DefineDesconto(double d) override { desconto = d; }
    bool TiraModoPercentual() override { return std::exchange(percentual, false); }
    void MostraDescricao(const QString& d) override { descricao = d; }
    void MostraItem(const TProduto& item) override { descricao = item.GetDescricao(); }
    void FocaQuantidade() override { ++focosQuantidade; }
    void FocaDesconto() override { ++focosDesconto; }
    void IniciaTimerFoto() override {}
};

class BalancaFixa : public TBalanca {
public:
    explicit BalancaFixa(double peso) : peso_(peso) {}
    double LePeso() override { return peso_; }

private:
    double peso_;
};

class Validacao : public ::testing::Test {
protected:
    Validacao()
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoTeste>());
        ambiente.GuardaIdentidadeImpressora();
        Semeia(QStringLiteral("1"), QStringLiteral("UN"), 2.50);
        Semeia(QStringLiteral("KG1"), QStringLiteral("KG"), 10.0);
    }
    BancoTeste& banco() { return static_cast<BancoTeste&>(*DmPdvFisc()); }
    void Semeia(const QString& codigo, const QString& unidade, double preco)
    {
        banco().produtos[codigo] = [=](TProduto& p) {
            p.SetCodProd(codigo);
            p.SetDescricao(QStringLiteral("PRODUTO ") + codigo);
            p.SetUnidadeSaida(unidade);
            p.SetPreco(preco);
        };
    }

    SaleEnvironment ambiente;
    TelaItemFalsa tela;
    TValidaProduto validacao{tela};
};

} // namespace

TEST(RecusaQuantidade, LimitesEmMilesimos)
{
    struct Caso {
        const char* nome;
        double quantidade;
        bool fracionavel;
        const char* recusa;
    } casos[] = {
        {"cem mil passa", 100000.0, true, ""},
        {"um milesimo acima", 100000.001, true, "Quantidade superior a 100.000"},
        {"zero", 0.0, true, "Quantidade tem que ser maior que zero."},
        {"negativa", -1.0, true, "Quantidade tem que ser maior que zero."},
        {"fracao de produto inteiro", 1.5, false, "Esse produto não pode ser fracionado !"},
        {"inteiro de produto inteiro", 2.0, false, ""},
        {"fracao permitida", 1.5, true, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaQuantidade(c.quantidade, c.fracionavel), QString::fromUtf8(c.recusa)) << c.nome;
}

TEST_F(Validacao, QuantidadeAcimaDoLimiteRecusadaComFocoNaQuantidade)
{
    MessageScript script;
    script.Expect(QStringLiteral("Quantidade superior a 100.000"), mtAlerta);
    tela.quantidade = 100000.001;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_EQ(tela.focosQuantidade, 1);
    tela.quantidade = 100000.0;
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
}

TEST_F(Validacao, ExigeImportacaoDavRecusaAntesDaBusca)
{
    MessageScript script;
    script.Expect(QStringLiteral("Vendas serão permitidas apenas via DAV."), mtAlerta);
    ambiente.params().ParamEcf.ExigeImportacaoDav = true;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_EQ(banco().Chamadas(QStringLiteral("BuscaProduto")), 0);
}

TEST_F(Validacao, SemEstoqueRecusaEVoltaAQuantidadeAUm)
{
    MessageScript script;
    script.Expect(QStringLiteral("Estoque insuficiente!"), mtAlerta);
    banco().semEstoque.insert(QStringLiteral("1"));
    tela.quantidade = 3;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(tela.quantidade, 1.0);
}

TEST_F(Validacao, PesagemSoComUmNaCaixa)
{
    ambiente.params().Balanca.UsaBalancaCheckOut = QStringLiteral("S");
    BalancaFixa balanca(0.0);
    validacao.DefineBalanca(&balanca);
    tela.quantidade = 2;
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("KG1"))) << "a typed 2 is not weighed";
    EXPECT_DOUBLE_EQ(validacao.ProdutoAtual()->GetQuantidade(), 2.0);

    MessageScript script;
    script.Expect(QStringLiteral("Peso instável!"), mtInformacao);
    ControlePDV()->SetStatusBalanca(QStringLiteral("I"));
    tela.quantidade = 1;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("KG1")));
    EXPECT_EQ(ControlePDV()->GetStatusBalanca(), QStringLiteral("I")) << "kept so that the code comes back";
}


TEST_F(Validacao, DescontoIgualAoTotalRecusadoUmCentavoAMenosAceito)
{
    MessageScript script;
    script.Expect(QStringLiteral("O Desconto precisa ser menor que o valor do item!"), mtAlerta);
    tela.quantidade = 3;
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    tela.desconto = 7.50;
    EXPECT_FALSE(validacao.ConfereDesconto());
    EXPECT_EQ(tela.focosDesconto, 1);
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    tela.desconto = 7.49;
    EXPECT_TRUE(validacao.ConfereDesconto());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 1);
}

TEST_F(Validacao, DescontoMaximoZeroNaoLimita)
{
    tela.quantidade = 1;
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    tela.desconto = 2.00;
    EXPECT_TRUE(validacao.ConfereDesconto()) << "PercDescontoMaximo 0";

    MessageScript script;
    script.Expect(QStringLiteral("O desconto dado é maior que o desconto máximo permitido."), mtInformacao);
    ambiente.params().ParamEcf.PercDescontoMaximo = 10;
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    tela.desconto = 0.26;
    EXPECT_FALSE(validacao.ConfereDesconto()) << "no supervisor release";
    tela.desconto = 0.25;
    EXPECT_TRUE(validacao.ConfereDesconto());
}
