// Item validation without widgets: the quantity rules in thousandths, the weighing, the
// discount step in cents and the refusals with their messages.
#include "core/tela/ValidaProduto.h"

#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassBalanca.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classSerial.h"
#include "core/registros/classTipoOperacao.h"
#include "harness/VendaItemTeste.h"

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
    // Returns the flag and clears it in one step, so a second call gives false until a test sets
    // it again.
    bool TiraModoPercentual() override { return std::exchange(percentual, false); }
    void MostraDescricao(const QString& d) override { descricao = d; }
    void MostraItem(const TProduto& item) override { descricao = item.GetDescricao(); }
    void FocaQuantidade() override { ++focosQuantidade; }
    void FocaDesconto() override { ++focosDesconto; }
    void IniciaTimerFoto() override {}
    bool contrato = false;
    bool VendaContrato() const override { return contrato; }
};

// A scale whose reading is fixed when it is built, so a test knows exactly which weight the
// validation would get if it read it.
class BalancaFixa : public TBalanca {
public:
    explicit BalancaFixa(double peso) : peso_(peso) {}
    double LePeso() override { return peso_; }

private:
    double peso_;
};

// Each test starts with a fresh screen, validator and database. Two products are seeded: "1", sold
// by the UN at 2.50, and "KG1", sold by the KG at 10.0. The amounts in the tests are worked out
// from these prices.
class Validacao : public ::testing::Test {
protected:
    Validacao()
    {
        // The database has to be installed before the calls to Semeia, which reach it through
        // banco(). The members are already built when this body runs, so the validator exists
        // before the database does.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoTeste>());
        ambiente.GuardaIdentidadeImpressora();
        Semeia(QStringLiteral("1"), QStringLiteral("UN"), 2.50);
        Semeia(QStringLiteral("KG1"), QStringLiteral("KG"), 10.0);
    }
    // The cast holds as long as the installed module is a BancoTeste or derives from it. A test
    // that swaps the database must keep to that, as the one with BancoPosto does.
    BancoTeste& banco() { return static_cast<BancoTeste&>(*DmPdvFisc()); }
    // The extra step sets what a test's product has besides code, unit and price.
    void Semeia(const QString& codigo, const QString& unidade, double preco, std::function<void(TProduto&)> extra = {})
    {
        // Captures by copy because the function stays in the database after the arguments of
        // Semeia are gone. Seeding a code again replaces its earlier entry.
        banco().produtos[codigo] = [=](TProduto& p) {
            p.SetCodProd(codigo);
            p.SetDescricao(QStringLiteral("PRODUTO ") + codigo);
            p.SetUnidadeSaida(unidade);
            p.SetPreco(preco);
            if (extra)
                extra(p);
        };
    }

    SaleEnvironment ambiente;
    TelaItemFalsa tela;
    // Holds a reference to tela, so tela has to be declared first: members are built in
    // declaration order and destroyed in reverse.
    TValidaProduto validacao{tela};
};

} // namespace

// Calls the rule directly, with no product or screen. The limit itself passes and one thousandth
// more is refused, while 1.5 is refused or accepted depending on whether the product may be split.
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
    // The expected texts hold accented letters, so they are decoded as UTF-8 before the
    // comparison. The row's name tells which case failed.
    for (const Caso& c : casos)
        EXPECT_EQ(RecusaQuantidade(c.quantidade, c.fracionavel), QString::fromUtf8(c.recusa)) << c.nome;
}

// Takes the same limit through the whole validation: the message is shown, the focus goes to the
// quantity box once and the product is refused.
TEST_F(Validacao, QuantidadeAcimaDoLimiteRecusadaComFocoNaQuantidade)
{
    MessageScript script;
    script.Expect(QStringLiteral("Quantidade superior a 100.000"), mtAlerta);
    tela.quantidade = 100000.001;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_EQ(tela.focosQuantidade, 1);
    // The same validator is used again with exactly 100000.0, which shows that a refusal leaves
    // nothing behind that blocks the next try.
    tela.quantidade = 100000.0;
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
}

TEST_F(Validacao, ExigeImportacaoDavRecusaAntesDaBusca)
{
    MessageScript script;
    script.Expect(QStringLiteral("Vendas serão permitidas apenas via DAV."), mtAlerta);
    ambiente.params().ParamEcf.ExigeImportacaoDav = true;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    // A count of zero proves the order: the parameter is checked before the database is asked for
    // the product.
    EXPECT_EQ(banco().Chamadas(QStringLiteral("BuscaProduto")), 0);
}

TEST_F(Validacao, SemEstoqueRecusaEVoltaAQuantidadeAUm)
{
    MessageScript script;
    script.Expect(QStringLiteral("Estoque insuficiente!"), mtAlerta);
    banco().semEstoque.insert(QStringLiteral("1"));
    tela.quantidade = 3;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    // The refusal writes 1 back through DefineQuantidade, so the typed 3 does not carry over to
    // the next code.
    EXPECT_DOUBLE_EQ(tela.quantidade, 1.0);
}

TEST_F(Validacao, PesagemSoComUmNaCaixa)
{
    ambiente.params().Balanca.UsaBalancaCheckOut = QStringLiteral("S");
    // The fixed weight of 0.0 differs from the typed quantity, so an item that ends with 2.0
    // cannot have taken its quantity from the scale.
    BalancaFixa balanca(0.0);
    validacao.DefineBalanca(&balanca);
    tela.quantidade = 2;
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("KG1"))) << "a typed 2 is not weighed";
    EXPECT_DOUBLE_EQ(validacao.ProdutoAtual()->GetQuantidade(), 2.0);

    MessageScript script;
    script.Expect(QStringLiteral("Peso instável!"), mtInformacao);
    // With 1 in the box the KG product goes through the weighing, and the status "I" makes it
    // refuse with the unstable weight message. The status must still be "I" afterwards.
    ControlePDV()->SetStatusBalanca(QStringLiteral("I"));
    tela.quantidade = 1;
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("KG1")));
    EXPECT_EQ(ControlePDV()->GetStatusBalanca(), QStringLiteral("I")) << "kept so that the code comes back";
}

// Three units at 2.50 make 7.50. A discount of 7.50 would leave nothing to pay and is refused,
// while 7.49 leaves one cent and passes.
TEST_F(Validacao, DescontoIgualAoTotalRecusadoUmCentavoAMenosAceito)
{
    MessageScript script;
    script.Expect(QStringLiteral("O Desconto precisa ser menor que o valor do item!"), mtAlerta);
    tela.quantidade = 3;
    // ConfereDesconto works on the product that this call has loaded, so the validation must come
    // first. ASSERT stops the test here, since the checks below mean nothing without a product.
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    tela.desconto = 7.50;
    EXPECT_FALSE(validacao.ConfereDesconto());
    EXPECT_EQ(tela.focosDesconto, 1);
    // A refused discount must not put the item into the sale; the count rises to 1 when the
    // discount is accepted.
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    tela.desconto = 7.49;
    // Tried again without another FValidaProduto: the pending product survives the refusal, so the
    // operator can correct the discount alone.
    EXPECT_TRUE(validacao.ConfereDesconto());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 1);
}

TEST_F(Validacao, DescontoMaximoZeroNaoLimita)
{
    tela.quantidade = 1;
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    // 2.00 off 2.50 is 80 percent, far above any usual limit, and it still passes while the
    // maximum is 0.
    tela.desconto = 2.00;
    EXPECT_TRUE(validacao.ConfereDesconto()) << "PercDescontoMaximo 0";

    MessageScript script;
    script.Expect(QStringLiteral("O desconto dado é maior que o desconto máximo permitido."), mtInformacao);
    // Ten percent of 2.50 is 0.25, so 0.26 is one cent too much and 0.25 is exactly the limit,
    // which is accepted.
    ambiente.params().ParamEcf.PercDescontoMaximo = 10;
    // The accepted discount above has already closed the previous item, so a new one is validated
    // before the limit is tried.
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    tela.desconto = 0.26;
    EXPECT_FALSE(validacao.ConfereDesconto()) << "no supervisor release";
    tela.desconto = 0.25;
    EXPECT_TRUE(validacao.ConfereDesconto());
}

namespace {

// A fuel station's database: an open shift, and the customer's promotional price.
class BancoPosto : public BancoTeste {
public:
    double precoPromocional = 0.0;
    // Fills the output argument for any request, so the station's tests run as if a shift were
    // open.
    void BuscaTurnoAtual(const QString&, QString& turno) override { turno = QStringLiteral("TURNO ABERTO"); }
    // Ignores both arguments: one price serves for every customer and product, and the test
    // changes it between cases.
    double BuscaPrecoPromocional(const QString&, const QString&) override { return precoPromocional; }
};

} // namespace

// While a quote is being imported, its price of 1.99 replaces the product's own 2.50, and a
// product that is not in the quote is refused even though the database knows it.
TEST_F(Validacao, OrcamentoDaOPrecoERecusaOQueNaoConsta)
{
    auto orcamento = std::make_unique<TOrcamento>(QDate(2026, 1, 5));
    orcamento->SetCodigo(QStringLiteral("000123"));
    auto itens = std::make_unique<TColProdutos>();
    auto item = std::make_unique<TProduto>();
    item->SetCodProd(QStringLiteral("1"));
    item->SetPreco(1.99);
    // Ownership moves inward step by step: the item to the list, the list to the quote and the
    // quote to the closing. The local pointers are empty after each move and must not be used
    // again.
    itens->AdicionaItem(std::move(item));
    orcamento->SetItens(std::move(itens));
    // The closing has to be defined first, because the next line reaches through Encerramento() to
    // give it the quote.
    ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
    ImpressoraFiscal()->Encerramento()->SetOrcamento(std::move(orcamento));
    MessageScript script;
    ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(validacao.ProdutoAtual()->GetPreco(), 1.99);
    script.Expect(QStringLiteral("Produto KG1 - PRODUTO KG1\rnão consta no orçamento que está sendo importado."),
                  mtAlerta);
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("KG1")));
}

// The lot is asked for when the product keeps lots, the store parameter is "S" and the operation
// moves stock. The test then takes away the product's control and the operation's stock movement
// in turn, and the validation passes without a lot.
TEST_F(Validacao, LoteSoComOsDoisControlesEOperacaoQueMovimentaEstoque)
{
    Semeia(QStringLiteral("L1"), QStringLiteral("UN"), 3.0,
           [](TProduto& p) { p.SetControleLote(QStringLiteral("S")); });
    ambiente.params().ParaFat.ControleLote = QStringLiteral("S");
    auto operacao = std::make_unique<TTipoOperacao>();
    operacao->SetAtualEst(QStringLiteral("S"));
    ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>(std::move(operacao)));
    MessageScript script;
    // No lot dialog is registered yet, so no lot can be chosen and the product is refused.
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("L1"))) << "no lot chosen";
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("1"))) << "the product keeps no lots";
    int aberturas = 0;
    // Stands in for the dialog: it counts each opening and accepts, since the count is already
    // above zero when it is compared.
    TRegistroDialogo lotes(Dialogos::SelecionaLotes, [&](TProduto&) { return ++aberturas > 0; });
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("L1")));
    EXPECT_EQ(aberturas, 1);
    // Changes the operation inside the closing that is already installed. The count staying at 1
    // shows that the dialog was skipped, not opened and accepted again.
    ImpressoraFiscal()->Encerramento()->GetTipoOperacao()->SetAtualEst(QStringLiteral("N"));
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("L1")));
    EXPECT_EQ(aberturas, 1) << "an operation that moves no stock takes no lots";
}

// The product belongs to the group named in GrupoProdCel and has no operator price, which is
// refused while VendaSubsidio is on. Allowing sales without a plan lets the same product through
// with nothing else changed.
TEST_F(Validacao, SubsidioSemPrecoDaOperadoraRecusaSemPlanoPassa)
{
    Semeia(QStringLiteral("CEL1"), QStringLiteral("UN"), 300.0, [](TProduto& p) {
        p.SetCodGrupo(QStringLiteral("CEL"));
        p.SetControleSerie(QStringLiteral("S"));
    });
    ambiente.params().ParamEcf.VendaSubsidio = true;
    ambiente.params().ParaWEB.GrupoProdCel = QStringLiteral("CEL");
    MessageScript script;
    script.Expect(QStringLiteral("O produto está sem informação na tabela de preço operadora"), mtInformacao);
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("CEL1")));
    ambiente.params().ParaTlm.PermiteVendaSemPlano = true;
    EXPECT_TRUE(validacao.FValidaProduto(QStringLiteral("CEL1")));
}

TEST_F(Validacao, ChipDoAparelhoComChipGratisSaiPorUmCentavoSoNaClaro)
{
    ambiente.params().ParaWEB.GrupoProdCel = QStringLiteral("CEL");
    ambiente.params().ParaWEB.ProdutosChip = QStringLiteral("CHIP");
    ambiente.params().ParaFat.ControleSerie = QStringLiteral("S");
    // Builds a new object on each call because every receiver takes ownership of its own. The
    // handset and the chip thus get separate serials with the same contract and telephone.
    const auto serial = [] {
        auto s = std::make_unique<TSerial>();
        s->SetNumSerie(QStringLiteral("89550000000000000001"));
        s->SetContrato(QStringLiteral("C-77"));
        s->SetTelefone(QStringLiteral("11999990000"));
        return s;
    };
    // The handset is already in the sale, with its free chip mark and serial, before the chip is
    // validated. The chip's price depends on it.
    TProduto& aparelho = ambiente.Enfileira(QStringLiteral("CEL1"), 1, 300.0);
    aparelho.SetCodGrupo(QStringLiteral("CEL"));
    aparelho.SetChipGratis(QStringLiteral("S"));
    aparelho.SetSerial(serial());
    Semeia(QStringLiteral("CHIP"), QStringLiteral("UN"), 10.0,
           [](TProduto& p) { p.SetControleSerie(QStringLiteral("S")); });
    TRegistroDialogo series(Dialogos::InformaSerial, [&](TProduto&) { return serial(); });
    MessageScript script;
    // The same chip is validated under two operators: the first keeps the seeded price of 10.0,
    // the second brings it down to 0.01.
    struct Caso {
        const char* operadora;
        double preco;
    } casos[] = {{"VIVO", 10.0}, {"claro", 0.01}};
    for (const Caso& c : casos) {
        ambiente.params().ParaWEB.NomeOperadora = QLatin1String(c.operadora);
        ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("CHIP"))) << c.operadora;
        EXPECT_DOUBLE_EQ(validacao.ProdutoAtual()->GetPreco(), c.preco) << c.operadora;
    }
}

TEST_F(Validacao, PostoRecusaCombustivelDigitadoEAplicaOPrecoDoContrato)
{
    auto posto = std::make_unique<BancoPosto>();
    // The products are copied before the fixture's database is replaced; otherwise the new one
    // would not know "1" or "KG1".
    posto->produtos = banco().produtos;
    // Taken before the move below. The move hands over the pointer but the object stays where it
    // is, so the reference remains good for changing the price.
    BancoPosto& banco = *posto;
    Contexto().InstalaDmPdvFisc(std::move(posto));
    // Seeded after the swap, so that banco() puts the fuel into the station's database.
    Semeia(QStringLiteral("GAS"), QStringLiteral("LT"), 5.0,
           [](TProduto& p) { p.SetCodGrupo(QStringLiteral("COMB")); });
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    ambiente.params().ParamEcf.GrupoCombustivel = QStringLiteral("COMB");
    MessageScript script;
    script.Expect(QStringLiteral("Não é permitido vender produto combustível fora da sala de espera."), mtAlerta);
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("GAS")));

    // With a contract and two units, a promotional 2.00 keeps the price at 2.50 and gives (2.50 -
    // 2.00) x 2 = 1.00 of discount. A promotional 3.00 becomes the price, with no discount.
    // Without a contract the promotional price is ignored.
    struct Caso {
        const char* nome;
        bool contrato;
        double promocional;
        double preco;
        double desconto;
    } casos[] = {
        {"sem contrato", false, 2.00, 2.50, 0.0},
        {"promocional menor vira desconto", true, 2.00, 2.50, 1.00},
        {"promocional maior vira preco", true, 3.00, 3.00, 0.0},
    };
    for (const Caso& c : casos) {
        tela.contrato = c.contrato;
        banco.precoPromocional = c.promocional;
        tela.quantidade = 2;
        ASSERT_TRUE(validacao.FValidaProduto(QStringLiteral("1"))) << c.nome;
        // Clears the typed discount, so that what the item ends up with comes from the promotional
        // price alone.
        tela.desconto = 0;
        ASSERT_TRUE(validacao.LiberaProduto()) << c.nome;
        // The released items pile up in the same collection over the cases, so the last one
        // belongs to the current case.
        const TProduto& item = *ColProdutos()->GetItem(ColProdutos()->NumeroItens() - 1);
        EXPECT_DOUBLE_EQ(item.GetPreco(), c.preco) << c.nome;
        EXPECT_DOUBLE_EQ(item.GetVlrDesc(), c.desconto) << c.nome;
    }
}
