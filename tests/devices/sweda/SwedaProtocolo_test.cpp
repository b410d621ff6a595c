// The Sweda transport: loading, the exchange and its re-send rules, the reply handling with
// the printer's texts, and the two texts with their own handling.
#include "SwedaTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "harness/DriverContext.h"
#include "standins/simecf/RegistroChamadas.h"
#include "standins/swecf/RespostasSwecf.h"

#include <QtCore/QFile>

using teste_sweda::SwedaTeste;

namespace {

using InputBox = decltype(Dialogos::InputBox);

// The stand-in's number for one of its printer texts: what its injected refusal answers.
int NumeroDoTexto(const char* texto)
{
    // The numbers start at 1, one above the array index, which leaves 0 free to mean that the text
    // is not in the table.
    for (int i = 0; i < int(std::size(swecf::kTextos)); ++i)
        if (qstrcmp(swecf::kTextos[i], texto) == 0)
            return i + 1;
    return 0;
}

// An accepted query costs exactly one exchange: no other command goes before or after it, and the
// value arrives through the reference argument.
TEST_F(SwedaTeste, ConsultaAceitaNumaTroca)
{
    const qsizetype antes = NumeroChamadas();
    QString serie;
    driver().RetornaNumeroSerie(serie);
    EXPECT_EQ(serie, teste_sweda::kSerie);
    EXPECT_EQ(Sequencia(antes), QStringList{QStringLiteral(".273")});
}

// Each reply kind: how often the command went, what the operator saw, the answer.
TEST_F(SwedaTeste, RespostasDaImpressora)
{
    // "vezes" is how many times the printer gives the faulty answer, "envios" how many times the
    // driver should send the command in all. They differ when a repeat is accepted.
    struct Caso {
        const char* nome;
        int resposta;
        int vezes;
        int envios;
        bool resultado;
        const char* mensagem; // null: none
        int tipo;
    };
    // A refusal in text is sent once more, so two refusals fail and a single one ends in success
    // without a message. A text lacking its closing brace is repeated too and shown as it came.
    // Transport faults end the X reading at the first send, since the printer may have carried it
    // out. Low paper counts as done.
    const Caso casos[] = {
        {"recusa em texto, duas vezes", swecf::kComandoInvalido, 2, 2, false, "O comando enviado não existe.",
         mtAlerta},
        {"recusa em texto, depois aceito", swecf::kComandoInvalido, 1, 2, true, nullptr, 0},
        {"pouco papel: executado", swecf::kPoucoPapel, 1, 1, true, nullptr, 0},
        {"fora do protocolo", swecf::kForaDoProtocolo, 1, 1, false, "Erro na Configuração da COM", mtErro},
        {"sem a chave final", swecf::kSemChave, 2, 2, false, ".-0002ERRO-COMANDO INVALIDO", mtAlerta},
        {"fora de linha", swecf::kOffLine, 1, 1, false, "Impressora Off-line", mtInformacao},
        {"tampa aberta", swecf::kTampaAberta2, 1, 1, false, "Tampa da impressora aberta. Verifique!", mtConfirmacao},
        {"energia", swecf::kEnergia, 1, 1, false, "Falta de Energia ou Erro de comunicação física da impressora!",
         mtConfirmacao},
        {"tempo esgotado", swecf::kTempoEsgotado, 1, 1, false,
         "- Time-Out de Recepção!                     \r\n- Impressora Desligada ou em Processamento !", mtInformacao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Recusa(QStringLiteral(".13N"), c.resposta, c.vezes);
        if (c.mensagem)
            ctx.mensagens.Expect(QString::fromUtf8(c.mensagem), c.tipo);
        // The cases share one printer and its log, so each counts its own sends from here.
        const int antes = Quantas(QStringLiteral(".13N"));
        EXPECT_EQ(driver().LeituraX(), c.resultado);
        EXPECT_EQ(Quantas(QStringLiteral(".13N")) - antes, c.envios);
        ctx.mensagens.VerifyAndClear();
        // Removes whatever is left of this case's fault, which would otherwise meet the next
        // case's reading.
        Altera([](simecf::Estado& e) { e.falhas.clear(); });
    }
    EXPECT_TRUE(ctx.status.contains(4)) << "pouco papel na linha de estado";
}

// Queries register nothing, so unlike the X reading they may be repeated after a transport fault.
// One failure is overcome silently by the second send; a lasting one ends after three sends with
// one message.
TEST_F(SwedaTeste, ConsultaRepeteAposFalhaDeTransporteDentroDoLimite)
{
    Recusa(QStringLiteral(".273"), swecf::kOffLine);
    const int antes = Quantas(QStringLiteral(".273"));
    QString serie;
    driver().RetornaNumeroSerie(serie);
    EXPECT_EQ(serie, teste_sweda::kSerie) << "P111 e depois .+: sem mensagem";
    EXPECT_EQ(Quantas(QStringLiteral(".273")), antes + 2);

    Recusa(QStringLiteral(".273"), swecf::kTempoEsgotado, -1);
    ctx.mensagens.ExpectMatching(QStringLiteral("^- Time-Out de Recepção!"), mtInformacao);
    // Emptied first, because the number from the earlier query would otherwise hide that this one
    // brought nothing.
    serie.clear();
    driver().RetornaNumeroSerie(serie);
    EXPECT_TRUE(serie.isEmpty());
    EXPECT_EQ(Quantas(QStringLiteral(".273")), antes + 2 + 3) << "limitada a 3 envios";
}

// Turning the messages off changes what the operator sees, not the result: both sends are refused
// and the reading still returns false.
TEST_F(SwedaTeste, MensagensDesligadasFalhamEmSilencio)
{
    Recusa(QStringLiteral(".13N"), swecf::kComandoInvalido, 2);
    driver().ExibeMensagens = false;
    EXPECT_FALSE(driver().LeituraX());
    EXPECT_TRUE(ctx.mensagens.Shown().isEmpty());
}

// The fault is written straight into the printer's list. What the operator gets is a full sentence
// explaining the refusal, not the printer's own reply.
TEST_F(SwedaTeste, RecusaMostraAExplicacaoDaTabela)
{
    Altera([](simecf::Estado& e) { e.falhas.append({QStringLiteral(".13N"), 0, 2, QStringLiteral("recusa"), 1}); });
    ctx.mensagens.Expect(QStringLiteral("Comando não permitido no estado atual do ECF."), mtAlerta);
    EXPECT_FALSE(driver().LeituraX());
}

// Loading before any Sweda library was opened in this process.
TEST(SwedaCarga, BibliotecaAusenteEPorta)
{
    DriverContext ctx;
    // Points the library search at the context's own folder, which holds no library yet, so the
    // first attempt has to fail.
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    const QString caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
    qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
    // Uses a new driver for each attempt and turns the exception into its text; an empty string
    // means that loading succeeded.
    const auto falha = [] {
        TSweda driver;
        try {
            driver.CarregaDll();
        } catch (const ErroCarregaDll& e) {
            return e.Texto();
        }
        return QString();
    };
    EXPECT_EQ(
        falha(),
        QStringLiteral("Não foi possível carregar a biblioteca SWECF.DLL!\rO ECF pode não funcionar corretamente."));

    // From here on the library can be found, so the errors that follow are about the port setting.
    // This has to come after the missing-library check, as a library once loaded may stay in the
    // process.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_SWECF), ctx.pasta.Path(QStringLiteral("libSWECF.so"))));
    // The setting must be "COM" with a number above zero: letters after it, nothing at all,
    // another kind of port, no number and COM0 are each turned down.
    for (const char* porta : {"COMX", "", "LPT1", "COM", "COM0"}) {
        ctx.params().Impressora.PORTA = QString::fromLatin1(porta);
        EXPECT_TRUE(falha().contains(QStringLiteral("[IMPRESSORA] PORTA"))) << porta;
    }
    ctx.params().Impressora.PORTA = QStringLiteral("COM10");
    EXPECT_TRUE(falha().isEmpty());
    // The first recorded call is the opening of port 10, which also shows that none of the bad
    // settings got as far as the library. Two digits tell a full reading of the number from one
    // that stops at "1".
    const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
    ASSERT_FALSE(chamadas.isEmpty());
    EXPECT_EQ(chamadas.first().value(QStringLiteral("funcao")).toString(), QStringLiteral("AbrePorta"));
    EXPECT_EQ(chamadas.first().value(QStringLiteral("argumentos")).toArray().at(0).toInt(), 10) << "COM10 é a porta 10";
    // Environment variables belong to the whole process, so they are removed before other tests
    // run in it.
    qunsetenv("VORPANE_HOME");
    qunsetenv(simecf::kVariavelEstado);
}

// A coupon with an item and no payment, closed: the operator is asked for the cash amount.
class SwedaTotaliza : public SwedaTeste {
protected:
    void SetUp() override
    {
        SwedaTeste::SetUp();
        Item(QStringLiteral("1"), 1, 12.50);
        ASSERT_TRUE(Vende());
    }
    // Sends the closing directly, with no payment before it and one blank message line, which is
    // how the printer comes to answer that the coupon is not totalled.
    bool Fecha() { return driver().EnviaComando(QStringLiteral(".12NN0") + QString(40, u' ')); }
    void EsperaTotalizar() { ctx.mensagens.Expect(QStringLiteral("Falta totalizar o cupom."), mtAlerta); }
    QStringList digitado;
};

// The dialogue returns until it gets an amount above zero: "abc" and "0" are asked again, "12,50"
// with its decimal comma is taken as 1250 cents. The driver then pays that in cash and closes the
// coupon.
TEST_F(SwedaTotaliza, ValorDigitadoPagaEmDinheiroEFecha)
{
    QStringList respostas{QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("12,50")};
    TRegistroDialogo<InputBox> caixa(
        Dialogos::InputBox,
        [&](const QString& titulo, const QString& prompt, const QString& padrao) -> std::optional<QString> {
            EXPECT_EQ(titulo, QStringLiteral("Totalizar Cupom"));
            EXPECT_EQ(prompt, QStringLiteral("Digite o valor do cupom a ser Totalizado"));
            EXPECT_EQ(padrao, QStringLiteral("0"));
            // Each question uses up one answer, so an empty list afterwards proves that all three
            // were needed.
            return respostas.takeFirst();
        });
    EsperaTotalizar();
    // The command that was refused still counts as failed, even though the handling went on to pay
    // and close the coupon. Callers cannot take false to mean that the coupon is open.
    EXPECT_FALSE(Fecha());
    EXPECT_TRUE(respostas.isEmpty()) << "perguntado de novo até um valor acima de zero";
    EXPECT_EQ(Enviados(QStringLiteral(".10")), QStringList{Quadro(QStringLiteral(".1001000000001250"))});
    const simecf::Estado e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->Pago(), 1250);
}

// An empty optional stands for the dialogue being left with Esc. The driver stops there: no
// payment is sent and the coupon stays open for another try.
TEST_F(SwedaTotaliza, EscNaoPagaNada)
{
    TRegistroDialogo<InputBox> caixa(
        Dialogos::InputBox, [](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
    EsperaTotalizar();
    EXPECT_FALSE(Fecha());
    EXPECT_TRUE(Enviados(QStringLiteral(".10")).isEmpty());
    EXPECT_TRUE(Estado().cupom.has_value());
}

// The payment sent by the handling is itself refused with the text that started it. The driver
// must not enter the same handling again, or it would go on asking and warning.
TEST_F(SwedaTotaliza, AMesmaRecusaDentroDoTratamentoAvisaUmaVez)
{
    int perguntas = 0;
    TRegistroDialogo<InputBox> caixa(Dialogos::InputBox, [&](const QString&, const QString&, const QString&) {
        ++perguntas;
        return std::optional<QString>(QStringLiteral("12,50"));
    });
    // Refuses both the payment and its one repeat, so the inner command really ends in the
    // refusal.
    Recusa(QStringLiteral(".10"), NumeroDoTexto("ERRO-CUPOM NAO TOTALIZADO"), 2);
    EsperaTotalizar();
    EXPECT_FALSE(Fecha());
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(Quantas(QStringLiteral(".10")), 2) << "a recusa em texto vai uma segunda vez, não mais";
}

} // namespace
