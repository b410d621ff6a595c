// The TrnCentre client's sale, confirmation, payment, card reader and loading against the
// stand-in libraries.
#include "TrnCentreTeste.h"

#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

// Appends items that differ only in code and EAN, both taken from the queue's length before the
// item goes in. The item at index 2 gets code 3 and EAN 7890000000002, so a test can tell by the
// EAN which queue position was sent.
void Enfileira(TColProdutos& fila, int quantos, bool beneficio, bool cancelado = false)
{
    for (int i = 0; i < quantos; ++i) {
        auto p = std::make_unique<TProduto>();
        p->SetCodProd(QString::number(fila.NumeroItens() + 1));
        p->SetRefFabricante(QStringLiteral("789%1").arg(fila.NumeroItens(), 10, 10, QLatin1Char('0')));
        p->SetQuantidade(1);
        p->SetPreco(12.0);
        p->SetPrecoLiquido(10.0);
        p->SetVendidoNovartis(beneficio);
        p->SetCancelado(cancelado);
        // The queue takes ownership here, so everything about the item has to be set before this
        // line.
        fila.AdicionaItem(std::move(p));
    }
}

// The sale's reply for one item sent as 000, approved.
QJsonArray VendaAprovada(const QString& ean, CamposTrn extra = {})
{
    // Amounts are in cents: 1200 and 1000 repeat the prices 12.00 and 10.00 that Enfileira sets.
    // The text in kUmItem follows from these numbers, its 6,00 being the 1000 of 911 less the 400
    // of 912.
    QJsonArray campos = CamposJson({{"009-000", "00"},
                                    {"901-000", "1"},
                                    {"902-000", ean},
                                    {"905-000", "1"},
                                    {"909-000", "0"},
                                    {"910-000", "1200"},
                                    {"911-000", "1000"},
                                    {"912-000", "400"},
                                    {"919-000", "00"}});
    // Extra fields are appended and replace nothing, so a caller can add receipt lines but cannot
    // override a field of the base reply.
    for (const QJsonValue& v : CamposJson(extra))
        campos.append(v);
    return campos;
}

const QString kUmItem =
    QStringLiteral("Quantidade Solicitada: 1\rQuantidade Aprovada..: 1\rDesconto Concedido...: 0,00\r"
                   "Subsídio por item....: 6,00\rValor total Subsídio.: 6,00");

} // namespace

// Queues an item outside the benefit, a cancelled one and a good one, so both filters must work
// for the message to carry a single item.
TEST(VendaTrnCentre, SoItensDoBeneficioNaoCanceladosComComprovante)
{
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    TColProdutos fila;
    Enfileira(fila, 1, false);
    Enfileira(fila, 1, true, true);
    Enfileira(fila, 1, true);
    // The good item is third in the queue but must travel as item 000, so its EAN is what ties the
    // message to it.
    const QString ean = fila.GetItem(2)->GetRefFabricante();
    t.Responde("0200", "800300",
               VendaAprovada(ean, {{"028-000", "2"}, {"029-000", "CARTAO BENEFICIO"}, {"029-001", "SUBSIDIO 6,00"}}));
    script.Expect(kUmItem, mtInformacao);
    ASSERT_TRUE(t.cliente().EnviaVenda(fila));

    const QJsonObject venda = t.Envios().last();
    // Skips the ten fields that open the message and compares the rest in order, so moving a field
    // in the client breaks this check even when its value is right.
    EXPECT_EQ(TrnCentreTeste::Codigos(venda).mid(10),
              QStringList(
                  {"953-000", "002-000", "900-000", "901-000", "902-000", "906-000", "905-000", "910-000", "911-000"}));
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "901-000"), QStringLiteral("1"));
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "902-000"), ean);
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "910-000"), QStringLiteral("1200"));
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "911-000"), QStringLiteral("1000"));
    EXPECT_EQ(t.cliente().LinhasComprovante(), QStringList({"CARTAO BENEFICIO", "SUBSIDIO 6,00"}));
    EXPECT_EQ(t.cliente().Vendidos().Count(), 1);
}

// Both queues succeed, but differently: an empty one sends nothing, while one with no benefit
// items still sends a sale that declares zero items and carries no item fields.
TEST(VendaTrnCentre, FilaVaziaOuSemItensDoBeneficio)
{
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    TColProdutos vazia;
    EXPECT_TRUE(t.cliente().EnviaVenda(vazia));
    // The one message counted is the eligibility request that AbreTransacao sent.
    EXPECT_EQ(t.Envios().size(), 1) << "an empty queue sends nothing";

    TColProdutos fila;
    Enfileira(fila, 2, false);
    t.Responde("0200", "800300", {{"009-000", "00"}, {"901-000", "0"}});
    EXPECT_TRUE(t.cliente().EnviaVenda(fila));
    const QJsonObject venda = t.Envios().last();
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "901-000"), QStringLiteral("0"));
    EXPECT_EQ(TrnCentreTeste::Campo(venda, "900-000"), QStringLiteral("0"));
    EXPECT_FALSE(TrnCentreTeste::Codigos(venda).contains("902-000"));
}

// A message holds at most twelve items, so 25 split into 12, 12 and 1. Field 900-000 is 1 while
// another message follows and 0 on the last.
TEST(VendaTrnCentre, VinteECincoItensEmTresMensagens)
{
    TrnCentreTeste t;
    MessageScript script;
    t.AbreTransacao();
    TColProdutos fila;
    Enfileira(fila, 25, true);
    // The same reply serves all three messages. It lists no items, so there is no result box to
    // expect for any of them.
    t.Responde("0200", "800300", {{"009-000", "00"}, {"901-000", "0"}});
    ASSERT_TRUE(t.cliente().EnviaVenda(fila));
    // Drops the eligibility message, so index 0 is the first part of the sale.
    QList<QJsonObject> envios = t.Envios().mid(1);
    ASSERT_EQ(envios.size(), 3);
    QStringList contagens, continuacoes;
    for (const QJsonObject& e : envios) {
        contagens << TrnCentreTeste::Campo(e, "901-000");
        continuacoes << TrnCentreTeste::Campo(e, "900-000");
    }
    EXPECT_EQ(contagens, QStringList({"12", "12", "1"}));
    EXPECT_EQ(continuacoes, QStringList({"1", "1", "0"}));
    // each message numbers its own group from 000
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "902-000"), fila.GetItem(12)->GetRefFabricante());
    // Queue index 23 is 12 + 11, the last place in the second message; a field 902-012 there would
    // mean that a thirteenth item had slipped in.
    EXPECT_EQ(TrnCentreTeste::Campo(envios[1], "902-011"), fila.GetItem(23)->GetRefFabricante());
    EXPECT_TRUE(TrnCentreTeste::Campo(envios[1], "902-012").isNull());
    EXPECT_EQ(TrnCentreTeste::Campo(envios[2], "902-000"), fila.GetItem(24)->GetRefFabricante());
}

// A reply that cannot be read in full must change nothing: no item sold, no receipt, the
// transaction still open. VendaRecusada stays false, since an unreadable answer is not a refusal
// by the authoriser.
TEST(VendaTrnCentre, RespostasMalFormadasNadaAplicam)
{
    // The first four characters give the length of what follows: 0010 before 901-000=0; is right,
    // as that text has ten characters, while 0099 before eleven is not. The other rows carry a
    // correct length, so they get past that check and fail on their fields.
    struct Caso {
        const char* nome;
        QString bruto;
        QString mensagem;
    } casos[] = {
        {"a length that lies", QStringLiteral("0099009-000=00;"),
         QStringLiteral("Não foi possível verificar o tamanho do retorno.")},
        {"length not a number", QStringLiteral("12ab009-000=00;"),
         QStringLiteral("Não foi possível verificar o tamanho do retorno.")},
        {"a field without '='", QStringLiteral("0019009-000=00;9010001;"),
         QStringLiteral("Resposta inválida do autorizador TrnCentre: campo 901-000 ausente.")},
        {"no 009", QStringLiteral("0010901-000=0;"),
         QStringLiteral("Resposta inválida do autorizador TrnCentre: campo 009-000 ausente.")},
        {"an item without its EAN", QStringLiteral("0021009-000=00;901-000=1;"),
         QStringLiteral("Resposta inválida do autorizador TrnCentre: campo 902-000 ausente.")},
        {"more items than were sent", QStringLiteral("0021009-000=00;901-000=3;"),
         QStringLiteral("Resposta inválida do autorizador TrnCentre: campo 901-000 inválido.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        TColProdutos fila;
        Enfileira(fila, 1, true);
        // The text is given raw because the length prefix is itself under test.
        t.RespondeBruto("0200", "800300", c.bruto);
        script.Expect(c.mensagem, mtAlerta);
        EXPECT_FALSE(t.cliente().EnviaVenda(fila));
        EXPECT_EQ(t.cliente().Vendidos().Count(), 0);
        EXPECT_TRUE(t.cliente().LinhasComprovante().isEmpty());
        EXPECT_TRUE(t.cliente().TransacaoAtiva());
        EXPECT_FALSE(t.cliente().VendaRecusada());
    }
}

// With no transaction open, confirming and undoing both report success without sending, so a
// caller need not ask first. With one open, only a 009 of 00 counts as confirmed.
TEST(VendaTrnCentre, ConfirmacaoExigeResultadoAceito)
{
    {
        TrnCentreTeste t;
        MessageScript script;
        EXPECT_TRUE(t.cliente().ConfirmaVenda());
        EXPECT_TRUE(t.cliente().DesfazVenda());
        EXPECT_TRUE(t.Envios().isEmpty()) << "no transaction, nothing sent";
    }
    for (const char* codigo : {"50", "00"}) {
        SCOPED_TRACE(codigo);
        TrnCentreTeste t;
        MessageScript script;
        t.AbreTransacao();
        t.Responde("0202", "800300", {{"009-000", QString::fromLatin1(codigo)}});
        EXPECT_EQ(t.cliente().ConfirmaVenda(), QLatin1String(codigo) == QLatin1String("00"));
        // The confirmation was sent in both cases, so the false for code 50 comes from the
        // authoriser's answer and not from a check made before sending.
        EXPECT_EQ(t.Chaves().last(), QStringLiteral("0202/800300"));
    }
}

// The reply dates the payment without a year, so the client takes it from the clock. On 10 March
// 2026 a 0102 is this year's 2 January; on 3 January 2026 a 1230 would lie in the future, so it
// belongs to 2025.
TEST(VendaTrnCentre, PagamentoComOCartao)
{
    struct Caso {
        const char* nome;
        QDateTime agora;
        QString data;
    } casos[] = {
        {"this year", TrnCentreTeste::kAgora, QStringLiteral("02/01/2026")},
        {"December read in January", QDateTime(QDate(2026, 1, 3), QTime(8, 0)), QStringLiteral("30/12/2025")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TrnCentreTeste t;
        MessageScript script;
        // The clock has to be set before the payment, because the year is worked out while the
        // reply is read.
        t.relogio.clock().Define(c.agora);
        // Turns the expected date back into the reply's month, day and time: 30/12/2025 gives
        // 1230103045.
        const QString quando = c.data.mid(3, 2) + c.data.left(2) + QStringLiteral("103045");
        t.Responde("0200", "900300",
                   {{"009-000", "00"},
                    {"012-000", "778899"},
                    {"015-000", quando},
                    {"028-000", "1"},
                    {"029-000", "COMPROVANTE"}});
        t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("VIVERBEM"), kCartao, QStringLiteral("06123456")});
        ASSERT_TRUE(t.cliente().PagamentoCartao(QStringLiteral("000042"), QStringLiteral("1999"), QStringLiteral("7")));
        const QJsonObject e = t.Envios().last();
        EXPECT_EQ(TrnCentreTeste::Campo(e, "003-000"), QStringLiteral("1999"));
        EXPECT_EQ(TrnCentreTeste::Campo(e, "002-000"), QStringLiteral("000042"));
        EXPECT_EQ(TrnCentreTeste::Campo(e, "001-000"), QStringLiteral("222222"));
        // The additional data typed in the card dialog travels padded to a fixed 999 characters,
        // however short it is.
        EXPECT_EQ(TrnCentreTeste::Campo(e, "949-000"), Preenche(QStringLiteral("06123456"), 999));
        TCartaoNovartisTrnCentre& cl = t.cliente();
        EXPECT_EQ(cl.DataPagamento, c.data);
        EXPECT_EQ(cl.HoraPagamento, QStringLiteral("10:30:45"));
        EXPECT_EQ(cl.OperadorPagamento, QStringLiteral("VIVERBEM"));
        EXPECT_EQ(cl.NumeroCartao, kCartao);
        EXPECT_EQ(cl.LinhasComprovante(), QStringList({"COMPROVANTE"}));
        EXPECT_FALSE(cl.TransacaoAtiva()) << "the payment opens no transaction";
        EXPECT_TRUE(cl.Identificacao().isEmpty());
    }
}

// The 3000 digits alone are under the limit of 3072, so it is the whole message that is measured.
// The check comes before the library is called, hence no recorded message.
TEST(VendaTrnCentre, MensagemGrandeDemaisNaoEEnviada)
{
    TrnCentreTeste t;
    MessageScript script;
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), QString(3000, u'9'), {}});
    script.Expect(QStringLiteral("A mensagem para o autorizador TrnCentre excede 3072 caracteres."), mtAlerta);
    EXPECT_FALSE(t.cliente().PagamentoCartao(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("7")));
    EXPECT_TRUE(t.Envios().isEmpty());
}

// A negative result gives the operator an error with its number and the caller a blank track; a
// good reading returns the track unchanged, separator included.
TEST(VendaTrnCentre, LeituraDoCartao)
{
    TrnCentreTeste t;
    {
        MessageScript script;
        t.Trilha(QJsonObject{{"resultado", -3}});
        script.Expect(QStringLiteral("Erro de Conexão -3"), mtErro);
        // Trimmed because the rule is only that no track data comes back, whether the text is
        // empty or blank.
        EXPECT_EQ(t.cliente().LeTrilhaCartao().trimmed(), QString());
    }
    MessageScript script;
    t.Trilha(QJsonObject{{"texto", "6034000011112222=2812"}});
    script.Expect(QStringLiteral("Leitura efetuada com sucesso!\r6034000011112222=2812"), mtInformacao);
    EXPECT_EQ(t.cliente().LeTrilhaCartao(), QStringLiteral("6034000011112222=2812"));
}

// Loading needs both libraries, the client's and the card reader's, and each failure names the one
// at fault. The fixture is built without them, so each block decides which files are present
// before it loads.
TEST(VendaTrnCentre, BibliotecasQueNaoCarregam)
{
    const QString cliente = QStringLiteral("Não foi possível carregar a biblioteca TC32_CLI.dll!\r"
                                           "A comunicação com o cartão novartis não será feita.");
    {
        TrnCentreTeste t(false);
        // Caught by hand and not with EXPECT_THROW, because the text has to be compared; the
        // ADD_FAILURE line is reached only when nothing was thrown.
        try {
            t.cliente().CarregaBibliotecas();
            ADD_FAILURE() << "loaded without its libraries";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), cliente);
        }
    }
    {
        TrnCentreTeste t(false);
        QFile::copy(QStringLiteral(VORPANE_TC32_CLI_PARCIAL), t.pasta + QStringLiteral("/libTC32_CLI.so"));
        QFile::copy(QStringLiteral(VORPANE_TC32_PIN), t.pasta + QStringLiteral("/libTC32_PIN.so"));
        EXPECT_THROW(t.cliente().CarregaBibliotecas(), std::runtime_error) << "a library without Process";
    }
    // Here the client library is present and only the reader's is missing, so the error has to
    // name the second one.
    TrnCentreTeste t(false);
    QFile::copy(QStringLiteral(VORPANE_TC32_CLI), t.pasta + QStringLiteral("/libTC32_CLI.so"));
    try {
        t.cliente().CarregaBibliotecas();
        ADD_FAILURE() << "loaded without the card reader's library";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Não foi possível carregar a biblioteca TC32_PIN.dll!\r"
                                 "A leitura da trilha do cartão novartis não será feita."));
    }
    // After that failed load the client library does not count as loaded either. The operation
    // shows the client library's message as an alert and returns false, where CarregaBibliotecas
    // itself throws.
    MessageScript script;
    script.Expect(cliente, mtAlerta);
    t.cartoes.push_back(TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), kCartao, {}});
    EXPECT_FALSE(t.cliente().VerificaElegibilidade(QStringLiteral("1"), QStringLiteral("7")));
}
