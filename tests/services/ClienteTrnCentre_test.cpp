// The TrnCentre client against the stand-in libraries: what it sends (the libraries' log),
// what it shows (a strict message script) and the state it keeps.
#include "TrnCentreTeste.h"

#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

const QString kEan = QStringLiteral("7891000100103");
const QString kRecusada = QStringLiteral("Recusada. Deseja alterar o dados e tentar novamente?");

// The EAN goes into the manufacturer reference, and an empty one gives the product without EAN.
// The benefit flag starts false by default, so a test that finds it true knows the client set it.
std::unique_ptr<TProduto> Item(const QString& ean, double quantidade, double preco, bool beneficio = false)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(QStringLiteral("1"));
    p->SetRefFabricante(ean);
    p->SetQuantidade(quantidade);
    p->SetPreco(preco);
    p->SetVendidoNovartis(beneficio);
    return p;
}

// The network approves 2 units: 10,00 benefit price, 4,00 the customer's share, 1,50 off.
void AprovaValidacao(TrnCentreTeste& t, int chamada = -1)
{
    // Amounts travel as text in cents: "1000" is 10,00 and "150" is 1,50. Tests that script
    // several replies for this message pass chamada to choose which send gets this one, counted
    // from 0.
    t.Responde("0100", "800200",
               {{"009-000", "00"},
                {"902-000", kEan},
                {"905-000", "2"},
                {"909-000", "150"},
                {"910-000", "1200"},
                {"911-000", "1000"},
                {"912-000", "400"},
                {"919-000", "00"}},
               chamada);
}

// The text the operator sees for the approval above. The subsidy per item matches 10,00 - 4,00 =
// 6,00, and over 2 units gives 12,00. It must change together with the amounts in AprovaValidacao.
const QString kAprovado =
    QStringLiteral("Quantidade Solicitada: 2\rQuantidade Aprovada..: 2\rDesconto Concedido...: 1,50\r"
                   "Subsídio por item....: 6,00\rValor total Subsídio.: 12,00");

} // namespace

TEST(ClienteTrnCentre, AberturaPreencheOsCamposEGuardaONsu)
{
    TrnCentreTeste t;
    MessageScript script;
    // Replies are queued before the client is called. Field 012-000 brings the NSU, which the
    // client must keep, as the Nsu() check further down shows.
    t.Responde("0100", "800000", {{"009-000", "00"}, {"012-000", "000123"}});
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("CUIDAR"), kCartao, QStringLiteral("01S")});
    ASSERT_TRUE(t.cliente().VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7")));

    const QList<QJsonObject> envios = t.Envios();
    ASSERT_EQ(envios.size(), 1);
    const QJsonObject& e = envios[0];
    // The codes are compared as a list, so their order in the message counts as well as their
    // presence.
    EXPECT_EQ(TrnCentreTeste::Codigos(e),
              QStringList({"000-000", "011-000", "001-000", "040-000", "940-000", "942-000", "941-000", "023-000",
                           "022-000", "953-000", "004-000", "949-000"}));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "001-000"), QStringLiteral("111111"));
    // The first opening sends fixed-width fields: 20 characters for the operator, 8 for the
    // terminal, 200 for the card and 999 for the additional data. Later messages of the same
    // transaction carry these values unpadded.
    EXPECT_EQ(TrnCentreTeste::Campo(e, "040-000"), Preenche(QStringLiteral("CUIDAR"), 20));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "941-000"), QStringLiteral("7       "));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "953-000"), Preenche(kCartao, 200));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "949-000"), Preenche(QStringLiteral("01S"), 999));
    // This is not the CNPJ given to VerificaElegibilidade. That one does not travel in 942-000;
    // the client only has to remember it, as CnpjFilial() shows below.
    EXPECT_EQ(TrnCentreTeste::Campo(e, "942-000"), QStringLiteral("12345678000195"));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "023-000"), QStringLiteral("102030"));
    EXPECT_EQ(TrnCentreTeste::Campo(e, "022-000"), QStringLiteral("0310"));
    EXPECT_EQ(e.value("operadora").toString(), QStringLiteral("CUIDAR"));
    EXPECT_EQ(e.value("verificacao").toString(), QStringLiteral("CHK"));
    EXPECT_FALSE(e.contains("erro")) << "the length prefix does not count the padded text";

    TCartaoNovartisTrnCentre& c = t.cliente();
    EXPECT_TRUE(c.TransacaoAtiva());
    EXPECT_EQ(c.Nsu(), QStringLiteral("000123"));
    EXPECT_EQ(c.Identificacao(), QStringLiteral("111111"));
    // What the client keeps is the plain card data, without the padding added for sending.
    EXPECT_EQ(c.DadosCartao(), kCartao);
    EXPECT_EQ(c.DadosAdicionaisPortador(), QStringLiteral("01S"));
    EXPECT_EQ(c.NumeroPdv(), QStringLiteral("7"));
    EXPECT_EQ(c.CnpjFilial(), QStringLiteral("11222333000144"));
    EXPECT_EQ(c.Operadora().DescritorProduto.trimmed(), QStringLiteral("N0410Número da receita"));
}

TEST(ClienteTrnCentre, SegundoF7ComProdutosValidadosDesfazAVenda)
{
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    AprovaValidacao(t);
    t.Responde("0420", "800300", {{"009-000", "00"}});
    // The message appears while ValidaProduto runs, so it has to be in the script before the call.
    script.Expect(kAprovado, mtInformacao);
    std::unique_ptr<TProduto> item = Item(kEan, 2, 12.0);
    ASSERT_TRUE(t.cliente().ValidaProduto(*item));

    // With a validated product on hand, a second request does not open a new transaction. It sends
    // the undo message and returns false, although the network accepted the undo.
    EXPECT_FALSE(t.cliente().VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7")));
    EXPECT_EQ(t.Chaves(), QStringList({"0100/800000", "0100/800200", "0420/800300"}));
    const QJsonObject desfaz = t.Envios().last();
    // Compared with the opening, the undo adds the NSU in 012-000 and leaves out the card and its
    // additional data.
    EXPECT_EQ(TrnCentreTeste::Codigos(desfaz), QStringList({"000-000", "011-000", "001-000", "040-000", "012-000",
                                                            "940-000", "942-000", "941-000", "023-000", "022-000"}));
    // Operator and terminal go out without padding here, unlike in the opening.
    EXPECT_EQ(TrnCentreTeste::Campo(desfaz, "040-000"), QStringLiteral("SAUDEMAIS"));
    EXPECT_EQ(TrnCentreTeste::Campo(desfaz, "012-000"), QStringLiteral("000123"));
    EXPECT_EQ(TrnCentreTeste::Campo(desfaz, "941-000"), QStringLiteral("7"));
    EXPECT_EQ(t.pedidos, QStringList({"cartao"})) << "the second F7 asks for no card";
}

TEST(ClienteTrnCentre, ValidacaoAprovadaMarcaOItemEGuardaALinha)
{
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    AprovaValidacao(t);
    script.Expect(kAprovado, mtInformacao);
    std::unique_ptr<TProduto> item = Item(kEan, 2, 12.0);
    ASSERT_TRUE(t.cliente().ValidaProduto(*item));

    const QJsonObject v = t.Envios().last();
    // The first ten codes are skipped; the comparison covers the card and the product fields that
    // follow them.
    EXPECT_EQ(TrnCentreTeste::Codigos(v).mid(10),
              QStringList({"953-000", "900-000", "901-000", "902-000", "906-000", "905-000", "910-000", "911-000"}));
    EXPECT_EQ(TrnCentreTeste::Campo(v, "953-000"), kCartao);
    EXPECT_EQ(TrnCentreTeste::Campo(v, "901-000"), QStringLiteral("01"));
    EXPECT_EQ(TrnCentreTeste::Campo(v, "905-000"), QStringLiteral("2"));
    // The item's price of 12.0 is sent in cents, as "1200".
    EXPECT_EQ(TrnCentreTeste::Campo(v, "910-000"), QStringLiteral("1200"));
    EXPECT_TRUE(item->GetVendidoNovartis());
    ASSERT_EQ(t.cliente().ProdutosValidados()->Count(), 1);
    // TransacaoEmAndamento() asks for more than an open transaction: it is true here with one
    // validated product, and false in the next but one test, where the operator drops the only
    // item.
    EXPECT_TRUE(t.cliente().TransacaoEmAndamento());

    // the release gives the item the authorised quantity and amounts
    EXPECT_TRUE(AplicaProdutoValidado(*item, *t.cliente().ProdutosValidados()));
    // Each figure comes from the network's reply, not from the item: 905-000 "2" gives the
    // quantity, 909-000 "150" gives 1.5, 911-000 "1000" gives 10.0 and 912-000 "400" gives 4.0.
    EXPECT_DOUBLE_EQ(item->GetQuantidade(), 2);
    EXPECT_DOUBLE_EQ(item->GetQtdeAutorizadaNovartis(), 2);
    EXPECT_DOUBLE_EQ(item->GetValor909Novartis(), 1.5);
    EXPECT_DOUBLE_EQ(item->GetPrecoNovartis(), 10.0);
    EXPECT_DOUBLE_EQ(item->GetClienteNovartis(), 4.0);
    EXPECT_DOUBLE_EQ(item->GetVlrDesc(), 4.0);
    // An item whose EAN was not validated finds no line in the list, so the function returns false
    // and the item keeps a zero discount.
    std::unique_ptr<TProduto> outro = Item(QStringLiteral("7890000000000"), 1, 5.0);
    EXPECT_FALSE(AplicaProdutoValidado(*outro, *t.cliente().ProdutosValidados()));
    EXPECT_DOUBLE_EQ(outro->GetVlrDesc(), 0);
}

TEST(ClienteTrnCentre, ValidacaoSemEanPerguntaENadaEnvia)
{
    // Both answers run against a fresh client and script, so no log or transaction carries over
    // from one to the other.
    for (int resposta : {mrSim, mrNao}) {
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        script.Expect(QStringLiteral("O código EAN do produto não está cadastrado.\rA validação do produto pelo cartão "
                                     "novartis não será feita. Deseja continuar?"),
                      mtConfirmacao, mbSimNao, resposta);
        std::unique_ptr<TProduto> item = Item(QString(), 1, 5.0);
        // Without an EAN there is nothing to validate, so the result is simply the operator's
        // choice: Sim keeps the product in the sale without the benefit, Não refuses it.
        EXPECT_EQ(t.cliente().ValidaProduto(*item), resposta == mrSim);
        // The single send is the opening made by AbreTransacao; the validation itself sent
        // nothing.
        EXPECT_EQ(t.Envios().size(), 1);
        EXPECT_FALSE(item->GetVendidoNovartis());
    }
}

TEST(ClienteTrnCentre, ValidacaoSemBeneficioOuComDadosAdicionais)
{
    {
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        // The message as a whole succeeds (009-000 is "00"), but the product has its own status in
        // 919-000. The client must look at both, or this item would pass as approved.
        t.Responde("0100", "800200", {{"009-000", "00"}, {"919-000", "45"}});
        script.Expect(QStringLiteral("Produto sem benefícios.\rMantém produto?"), mtConfirmacao, mbSimNao, mrNao);
        std::unique_ptr<TProduto> item = Item(kEan, 1, 5.0);
        EXPECT_FALSE(t.cliente().ValidaProduto(*item));
        EXPECT_FALSE(t.cliente().TransacaoEmAndamento());
    }
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    // Here too the request for more data comes in the product's status, 919-000 "21", while
    // 009-000 says "00". The descriptor in 948-000 goes unchanged to the prompt. Indexes 0 and 1
    // separate this reply from the approval of the resend.
    t.Responde("0100", "800200", {{"009-000", "00"}, {"948-000", "N0410Receita"}, {"919-000", "21"}}, 0);
    AprovaValidacao(t, 1);
    t.complementos.push_back(QStringLiteral("041234"));
    script.Expect(kAprovado, mtInformacao);
    std::unique_ptr<TProduto> item = Item(kEan, 2, 12.0);
    ASSERT_TRUE(t.cliente().ValidaProduto(*item));
    EXPECT_EQ(t.pedidos, QStringList({"cartao", "complementares|N0410Receita"}));
    const QList<QJsonObject> envios = t.Envios();
    ASSERT_EQ(envios.size(), 3);
    // envios[0] is the opening, envios[1] the first validation and envios[2] its resend. A null
    // string means that the field was absent, which is different from sent empty.
    EXPECT_TRUE(TrnCentreTeste::Campo(envios[1], "914-000").isNull());
    EXPECT_EQ(TrnCentreTeste::Campo(envios[2], "914-000"), QStringLiteral("041234"));
}

TEST(ClienteTrnCentre, ResultadosDaBiblioteca)
{
    // One row per result code returned by the library: the message and buttons expected, the
    // operator's answer, whether the transaction ends up open, and how many sends are logged,
    // retry included.
    struct Caso {
        const char* nome;
        int resultado;
        QString mensagem;
        int tipo, botoes, resposta;
        bool aberta;
        int chamadas;
    } casos[] = {
        {"157, Sim", 157, QStringLiteral("157 – Autorizador não responde.Tentar novamente SIM/NAO?"), mtConfirmacao,
         mbSimNao, mrSim, true, 2},
        {"-157, Sim", -157, QStringLiteral("157 – Autorizador não responde.Tentar novamente SIM/NAO?"), mtConfirmacao,
         mbSimNao, mrSim, true, 2},
        {"163, Não", 163,
         QStringLiteral("163-Não foi possível acessar a Rede de Comunicação.\rTentar Novamente SIM/NAO?"),
         mtConfirmacao, mbSimNao, mrNao, false, 1},
        {"158", 158,
         QStringLiteral("158 – Impossível acessar Módulo TC32_CLI – Acione Suporte Local para reinstalação."), mtAlerta,
         mbOk, mrOk, false, 1},
        {"-164", -164, QStringLiteral("164-Serviço Fora do Ar – Favor aguardar 3 minutos e reiniciar o processo."),
         mtAlerta, mbOk, mrOk, false, 1},
    };
    // The codes fall into two groups. 157 and 163 offer a retry, while 158 and 164 only alert and
    // give up. The rows with -157 and -164 show that the sign makes no difference to the message.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TrnCentreTeste t;
        MessageScript script;
        // Only the first send fails. The success queued at index 1 is used only when the operator
        // accepts the retry, so "157, Sim" makes 2 sends and opens, and "163, Não" makes 1 and
        // stays closed.
        t.RespondeResultado("0100", "800000", c.resultado, 0);
        t.Responde("0100", "800000", {{"009-000", "00"}}, 1);
        t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, {}});
        script.Expect(c.mensagem, c.tipo, c.botoes, c.resposta);
        EXPECT_EQ(t.cliente().VerificaElegibilidade(QStringLiteral("1"), QStringLiteral("7")), c.aberta);
        EXPECT_EQ(t.Envios().size(), c.chamadas);
        // The returned value and the client's state must agree, so a failed opening leaves no
        // active transaction behind.
        EXPECT_EQ(t.cliente().TransacaoAtiva(), c.aberta);
    }
}

TEST(ClienteTrnCentre, CodigosDeResultadoDoAutorizador)
{
    {
        SCOPED_TRACE("30 ends the transaction");
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        // The text in 030-000 is what the operator reads, so the script expects the network's own
        // words.
        t.Responde("0420", "800300", {{"009-000", "30"}, {"030-000", "Transação expirada"}});
        script.Expect(QStringLiteral("Transação expirada"), mtInformacao);
        EXPECT_FALSE(t.cliente().DesfazVenda());
        // Code 30 closes the transaction even though the request was an undo and the call itself
        // returns false.
        EXPECT_FALSE(t.cliente().TransacaoAtiva());
        EXPECT_EQ(t.cliente().Nsu(), QStringLiteral("000123")) << "the NSU stays for a later cancellation";
    }
    {
        SCOPED_TRACE("41 with validated products: the refused flag, silently");
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        // FinalizaValidacao goes out under the same key as a product validation, 0100/800200. The
        // indexes are needed so that the first send is approved and the second is refused.
        AprovaValidacao(t, 0);
        t.Responde("0100", "800200", {{"009-000", "41"}}, 1);
        script.Expect(kAprovado, mtInformacao);
        std::unique_ptr<TProduto> item = Item(kEan, 2, 12.0);
        ASSERT_TRUE(t.cliente().ValidaProduto(*item));
        // The script expects only the approval message, so the refusal must show nothing. It
        // leaves the transaction active and only raises the refused flag, which the caller has to
        // check.
        EXPECT_FALSE(t.cliente().FinalizaValidacao());
        EXPECT_TRUE(t.cliente().VendaRecusada());
        EXPECT_TRUE(t.cliente().TransacaoAtiva());
    }
    SCOPED_TRACE("41 without: asked, new card data sent again");
    TrnCentreTeste t;
    MessageScript script;
    t.Responde("0100", "800000", {{"009-000", "41"}}, 0);
    t.Responde("0100", "800000", {{"009-000", "00"}}, 1);
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, {}});
    // The second card differs in operator, number and additional data, so each field of the resend
    // shows which card it was taken from.
    t.cartoes.push_back(
        TDadosCartaoNovartis{QStringLiteral("VIVERBEM"), QStringLiteral("5555"), QStringLiteral("06123456")});
    script.Expect(kRecusada, mtConfirmacao, mbSimNao, mrSim);
    ASSERT_TRUE(t.cliente().VerificaElegibilidade(QStringLiteral("1"), QStringLiteral("7")));
    const QList<QJsonObject> envios = t.Envios();
    ASSERT_EQ(envios.size(), 2);
    // The resend carries the new values at their own length, without the padding used in the first
    // opening.
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "953-000"), QStringLiteral("5555"));
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "040-000"), QStringLiteral("VIVERBEM"));
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "949-000"), QStringLiteral("06123456"));
    EXPECT_EQ(envios[1].value("operadora").toString(), QStringLiteral("VIVERBEM"));
    // The client's own state must follow the new card as well, or later messages would go out with
    // the refused one.
    EXPECT_EQ(t.cliente().CodigoOperadora(), QStringLiteral("VIVERBEM"));
    EXPECT_EQ(t.cliente().DadosCartao(), QStringLiteral("5555"));

    // Não ends it
    TrnCentreTeste n;
    MessageScript s2;
    n.Responde("0100", "800000", {{"009-000", "41"}});
    n.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, {}});
    // With Não, the client gives up: no second card is asked for and the log keeps a single send.
    s2.Expect(kRecusada, mtConfirmacao, mbSimNao, mrNao);
    EXPECT_FALSE(n.cliente().VerificaElegibilidade(QStringLiteral("1"), QStringLiteral("7")));
    EXPECT_EQ(n.Envios().size(), 1);
}

// A cancellation's refusal (or its "transaction ended") is about the cancelled sale: the
// sale in progress, holding the client's transaction, keeps it and is not flagged refused.
TEST(ClienteTrnCentre, CancelamentoRecusadoNaoMexeNaVendaEmAndamento)
{
    // parcial decides whether a product list is handed to the cancellation. Without one (nullptr)
    // the whole sale is cancelled.
    struct Caso {
        const char* nome;
        const char* codigo;
        bool parcial;
    };
    // Codes 30 and 41 are the ones that, in the test above, end the transaction or mark the sale
    // as refused. In a cancellation they must do neither.
    for (const Caso& c : {Caso{"30, total", "30", false}, Caso{"35, parcial", "35", true},
                          Caso{"41, total", "41", false}, Caso{"50, parcial", "50", true}}) {
        SCOPED_TRACE(c.nome);
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        AprovaValidacao(t);
        // The two messages are expected in this order: the approval from ValidaProduto, then the
        // refusal text sent by the network.
        script.Expect(kAprovado, mtInformacao).Expect(QStringLiteral("Cancelamento negado"), mtInformacao);
        std::unique_ptr<TProduto> item = Item(kEan, 2, 12.0);
        ASSERT_TRUE(t.cliente().ValidaProduto(*item));
        t.Responde("0200", "800400", {{"009-000", c.codigo}, {"030-000", "Cancelamento negado"}});
        TColProdutos produtos;
        produtos.AdicionaItem(Item(kEan, 1, 12.0));
        // The cancelled sale has NSU 000555, while the sale in progress holds 000123. The client
        // must still report 000123 afterwards, so the other number may be used only for the
        // duration of the call.
        EXPECT_FALSE(CancelaBeneficioNovartis(t.cliente(), QStringLiteral("000555"), QStringLiteral("7"),
                                              c.parcial ? &produtos : nullptr, QStringLiteral("SAUDEMAIS")));
        EXPECT_EQ(t.Chaves().last(), QStringLiteral("0200/800400"));
        EXPECT_TRUE(t.cliente().TransacaoAtiva());
        EXPECT_FALSE(t.cliente().VendaRecusada());
        // Cancellation mode has to be off again after a refusal too; otherwise the sale in
        // progress would continue in it.
        EXPECT_FALSE(t.cliente().ModoCancelamento());
        EXPECT_FALSE(t.cliente().ProdutosValidados()->Vazia());
        EXPECT_EQ(t.cliente().Nsu(), QStringLiteral("000123"));
        EXPECT_EQ(t.pedidos, QStringList({"cartao"})) << "a refused cancellation asks for no new card";
    }
}

TEST(ClienteTrnCentre, Codigo21PedeOsDadosEReenviaUmaVez)
{
    TrnCentreTeste t;
    MessageScript script;
    // No index is given, so the resend is also answered with 21. If the client asked for data each
    // time, it would never stop, so it asks once and goes on.
    t.Responde("0100", "800000", {{"009-000", "21"}, {"948-000", "N0611Matricula"}});
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, {}});
    t.complementos.push_back(QStringLiteral("06123456"));
    ASSERT_TRUE(t.cliente().VerificaElegibilidade(QStringLiteral("1"), QStringLiteral("7")));
    const QList<QJsonObject> envios = t.Envios();
    ASSERT_EQ(envios.size(), 2) << "a second 21 counts as accepted";
    // In an opening the extra data goes back in 949-000. When a product validation asks for it,
    // the answer goes in 914-000 instead.
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "949-000"), QStringLiteral("06123456"));
    EXPECT_EQ(t.pedidos, QStringList({"cartao", "complementares|N0611Matricula"}));
}

TEST(ClienteTrnCentre, PreAutorizacao)
{
    TrnCentreTeste t;
    MessageScript script;
    // Builds the seven fields of one product. The suffix n is the product's position within a
    // single reply, so it starts again at "000" in the next one.
    const auto linha = [](const char* n, const QString& ean) {
        return std::vector<std::pair<QString, QString>>{
            {QStringLiteral("902-") + n, ean},   {QStringLiteral("905-") + n, "1"},
            {QStringLiteral("910-") + n, "500"}, {QStringLiteral("911-") + n, "400"},
            {QStringLiteral("912-") + n, "100"}, {QStringLiteral("909-") + n, "0"},
            {QStringLiteral("919-") + n, "00"}};
    };
    // The list arrives in two replies. This one has 900-000 "1" and the client asks again; the
    // next has "0" and it stops. 901-000 holds the number of products in each reply, 1 and then 2.
    QJsonArray primeira = CamposJson({{"009-000", "00"}, {"900-000", "1"}, {"901-000", "1"}});
    for (const auto& [c, v] : linha("000", QStringLiteral("111")))
        primeira.append(QJsonArray{c, v});
    // Only the second reply brings an NSU. It must be the one kept, and it differs from the number
    // 987654 that was asked for.
    QJsonArray segunda = CamposJson({{"009-000", "00"}, {"900-000", "0"}, {"901-000", "2"}, {"012-000", "555"}});
    for (const auto& [c, v] : linha("000", QStringLiteral("222")))
        segunda.append(QJsonArray{c, v});
    for (const auto& [c, v] : linha("001", QStringLiteral("333")))
        segunda.append(QJsonArray{c, v});
    t.Responde("0100", "800500", primeira, 0);
    t.Responde("0100", "800500", segunda, 1);
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, QStringLiteral("01S")});

    ASSERT_TRUE(t.cliente().ConsultaPreAutorizacao(QStringLiteral("987654"), QStringLiteral("7")));
    const QList<QJsonObject> envios = t.Envios();
    ASSERT_EQ(envios.size(), 2);
    // The code 900-000 occurs twice in each request, so all its values are read, in order.
    EXPECT_EQ(TrnCentreTeste::Valores(envios[0], "900-000"), QStringList({"1", "0"}));
    EXPECT_EQ(TrnCentreTeste::Valores(envios[1], "900-000"), QStringList({"1", "0"}));
    EXPECT_EQ(TrnCentreTeste::Campo(envios[0], "012-000"), QStringLiteral("987654"));
    // In this query the card's additional data travels in 914-000, not in 949-000 as in an
    // opening.
    EXPECT_EQ(TrnCentreTeste::Campo(envios[0], "914-000"), QStringLiteral("01S"));
    EXPECT_FALSE(TrnCentreTeste::Codigos(envios[0]).contains("001-000"));
    const TProdutosNovartis& lista = t.cliente().PreAutorizados();
    // 1 product from the first reply and 2 from the second. They are appended in order of arrival,
    // so EAN 333 is at index 2 although its suffix was "001".
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.LocalizaProduto(QStringLiteral("333")), 2);
    EXPECT_DOUBLE_EQ(lista.GetItem(0).PrecoBeneficio, 4.0);
    EXPECT_TRUE(t.cliente().TransacaoAtiva());
    EXPECT_TRUE(t.cliente().TemPreAutorizados());
    EXPECT_EQ(t.cliente().Nsu(), QStringLiteral("555"));
    // The query opens the transaction without sending or keeping an identification, so an active
    // transaction does not imply that Identificacao() has a value.
    EXPECT_TRUE(t.cliente().Identificacao().isEmpty());
}
