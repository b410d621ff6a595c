/*
 * Checks the price-table adjustment, the search for a customer by document and the posting of the
 * benefit agreement, with no real database. Each test builds an Ambiente, which installs a
 * BancoPrecos in the context and keeps a pointer to it, fills the maps that serve as tables and
 * calls the function under test with that same object. Prices go in as decimal amounts, while the
 * adjustment and the posted agreement come back in centavos.
 */
#include "closing/PdvEncBeneficio.h"

#include "core/ColunasPermitidas.h"
#include "core/Contexto.h"
#include "core/classConvenio.h"
#include "core/classEncerramento.h"
#include "core/classProduto.h"
#include "core/classZuvImp.h"
#include "harness/FakeDatabase.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Answers from maps the test fills, so each lookup has a known result. temConvenio set to false
// imitates an agreement that is not registered.
class BancoPrecos : public FakeDatabase {
public:
    QMap<QString, double> precos; // "PRECO3:1" → price
    QMap<QString, QString> porDocumento;
    bool temConvenio = true;

    double BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd) override
    {
        // Logged so that a test can prove no price was looked up, not merely that the result was
        // empty.
        diario << QStringLiteral("BuscaValorCampoProduto(%1, %2)").arg(coluna.Texto(), codProd);
        // The key is the column text, a colon and the product code. A price that was not filled in
        // comes back as 0.0, not as an error.
        return precos.value(coluna.Texto() + u':' + codProd);
    }
    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codConvenio) override
    {
        if (!temConvenio)
            return nullptr;
        auto c = std::make_unique<TConvenio>();
        c->SetCodConvenio(codConvenio);
        return c;
    }
    void BuscaClientePorCpf(const QString& cpf, QString& codCliente) override
    {
        // An unknown document yields eight zeros, which the tests treat as the code for no
        // customer found.
        codCliente = porDocumento.value(cpf, QStringLiteral("00000000"));
    }
};

std::unique_ptr<TProduto> Item(const QString& cod, double qtd, double preco, bool cancelado = false)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(cod);
    p->SetQuantidade(qtd);
    p->SetPreco(preco);
    p->SetCancelado(cancelado);
    return p;
}

// The programme's share is the card price less what the customer pays: 30,00 and 12,00 leave 18,00
// for the agreement.
std::unique_ptr<TProduto> ItemBeneficio(double precoCartao, double cliente)
{
    auto p = Item(QStringLiteral("9"), 1, precoCartao);
    p->SetPrecoNovartis(precoCartao);
    p->SetClienteNovartis(cliente);
    return p;
}

struct Ambiente {
    SaleEnvironment ambiente;
    BancoPrecos* banco;
    TColProdutos itens;
    Ambiente()
    {
        // The raw pointer is taken before ownership goes to the context, so the test can keep
        // filling the maps. The ambiente member is declared first and is therefore already built
        // when this replaces the context's database.
        auto b = std::make_unique<BancoPrecos>();
        banco = b.get();
        Contexto().InstalaDmPdvFisc(std::move(b));
    }
};

} // namespace

TEST(AjusteTabelaPreco, DiferencaParaATabelaDosItensNaoCancelados)
{
    Ambiente a;
    a.banco->precos = {{"PRECO3:1", 9.0}, {"PRECO3:2", 4.5}};
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 2, 10.0));
    // Two units at 9,00 in the table against 10,00 sold: 2 x (9 - 10) = -2,00. The last item below
    // adds 4,50 - 4,00 = 0,50 and brings the total to -1,50.
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -200);
    a.itens.AdicionaItem(Item(QStringLiteral("2"), 3, 5.0, true));
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -200) << "a cancelled item counts neither side";
    a.itens.AdicionaItem(Item(QStringLiteral("2"), 1, 4.0));
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -150);
}

TEST(AjusteTabelaPreco, SemAjusteParaATabelaUmOuForaDaLista)
{
    Ambiente a;
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 2, 10.0));
    // Table 1 and numbers outside the list must give up before touching the database. A lookup
    // would have found no price and turned the item into a difference of -20,00.
    for (int tabela : {1, 0, -1, 100}) {
        EXPECT_FALSE(AjusteTabelaPreco(tabela, a.itens, *a.banco)) << tabela;
    }
    EXPECT_EQ(a.banco->Chamadas(QStringLiteral("BuscaValorCampoProduto")), 0);
}

// The map holds bare digits, so the masked cases pass once the punctuation is removed. A valid
// document with no customer still counts as used; one with a wrong check digit, or an empty one,
// does not.
TEST(ClienteDoDocumento, DocumentoValidoEncontraOClienteEoConsome)
{
    Ambiente a;
    a.banco->porDocumento = {{"52998224725", "123"}, {"11222333000181", "77"}};
    const struct {
        const char* nome;
        const char* documento;
        const char* codigo;
        bool usado;
    } casos[] = {
        {"cpf_com_mascara", "529.982.247-25", "123", true},
        {"cnpj_com_mascara", "11.222.333/0001-81", "77", true},
        {"cpf_valido_sem_cadastro", "11144477735", "00000000", true},
        {"cpf_invalido", "529.982.247-24", "00000000", false},
        {"vazio", "", "00000000", false},
    };
    for (const auto& c : casos) {
        const ClienteDoDocumento r = BuscaClienteDoDocumento(QString::fromLatin1(c.documento), *a.banco);
        EXPECT_EQ(r.codigo, QLatin1String(c.codigo)) << c.nome;
        EXPECT_EQ(r.documentoUsado, c.usado) << c.nome;
    }
}

TEST(ConvenioBeneficio, LancadoUmaVezESubstituidoQuandoChamadoDeNovo)
{
    Ambiente a;
    TEncerramento enc;
    const DadosConvenioBeneficio dados{QStringLiteral("0042"), QStringLiteral("01"), QStringLiteral("000123"),
                                       QDate(2024, 3, 15)};
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 1, 10.0));
    EXPECT_FALSE(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados)) << "no programme item: nothing";
    EXPECT_TRUE(enc.GetConvenios()->Vazia());

    auto outro = std::make_unique<TConvenio>();
    outro->SetCodConvenio(QStringLiteral("0007"));
    // The same 18,00 as the programme's agreement on purpose: a replacement that went by amount
    // alone would remove this one.
    outro->SetVlrConvenio(18.0);
    enc.GetConvenios()->Add(std::move(outro));
    a.itens.AdicionaItem(ItemBeneficio(30.0, 12.0));
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_EQ(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados), 1800) << vez;
        ASSERT_EQ(enc.GetConvenios()->Count(), 2) << "replaced, not added: " << vez;
    }
    const TConvenio& c = *enc.GetConvenios()->GetItem(1);
    EXPECT_EQ(c.GetCodConvenio(), QStringLiteral("0042"));
    EXPECT_DOUBLE_EQ(c.GetVlrConvenio(), 18.0);
    EXPECT_DOUBLE_EQ(c.GetValor(), 18.0);
    // The number joins a prefix with the 01 and 000123 of the data. One agreement comes before it,
    // so the prefix is 1; as the first of the sale, further down, it has none and reads 01000123.
    EXPECT_EQ(c.GetDocumento(), QStringLiteral("101000123")) << "after the agreement already paid";
    EXPECT_EQ(enc.GetConvenios()->GetItem(0)->GetCodConvenio(), QStringLiteral("0007"))
        << "another agreement of the same amount stays";

    // A clearing that emptied the list and the amounts: added afresh, first of the sale.
    enc.GetConvenios()->Limpa();
    // The recorded amount is cleared along with the list, so the next call has no earlier posting
    // to replace and adds a new one.
    enc.SetVlrConvenioBeneficio(0);
    EXPECT_EQ(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados), 1800);
    ASSERT_EQ(enc.GetConvenios()->Count(), 1);
    EXPECT_EQ(enc.GetConvenios()->GetItem(0)->GetDocumento(), QStringLiteral("01000123"));

    // The programme item is still in the sale, so the empty result here comes from the missing
    // agreement alone, and nothing is left half posted in the list.
    a.banco->temConvenio = false;
    TEncerramento semRegistro;
    EXPECT_FALSE(LancaConvenioBeneficio(semRegistro, a.itens, *a.banco, dados));
    EXPECT_TRUE(semRegistro.GetConvenios()->Vazia());
}
