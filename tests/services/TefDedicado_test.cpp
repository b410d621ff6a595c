// The SiTef client against the stand-in library, headless: the dialogs answer from the
// test's queue, messages follow a strict script, and what the library was called with is
// read from its call log.
#include "TefDedicadoTeste.h"

#include "harness/MessageScript.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The names are keys of the library's call log, and `Chamadas` joins their values with '|' in this
// order. The expected strings below depend on it, so a field added or moved here changes each of
// them.
const QStringList kInicia{"modalidade", "valor", "cupom", "data", "hora", "operador", "restricoes"};
const QStringList kFinaliza{"confirma", "cupom", "data", "hora", "pendente"};

} // namespace

TEST(TefDedicado, ConfiguracaoEMotivos)
{
    // A null reason and an empty one are different cases. Null means configuration succeeds and no
    // message is expected, while the empty text of result 99 still expects the alert, ending right
    // after "Motivo: ".
    const struct {
        int resultado;
        const char* motivo; // null: configured
    } casos[] = {{0, nullptr},
                 {1, "Endereço IP inválido ou não resolvido !"},
                 {2, "Código da loja inválido !"},
                 {3, "Código de terminal inválido !"},
                 {6, "Erro na inicialização do TCP/IP !"},
                 {7, "Falta de memória !"},
                 {8, "Não encontrou a CliSiTef ou ela está com problemas !"},
                 {10, "O PinPad não está devidamente configurado no arquivo CliSiTef.ini !"},
                 {99, ""}};
    for (const auto& c : casos) {
        TefDedicadoTeste t;
        t.Define("configura", c.resultado);
        MessageScript script;
        if (c.motivo)
            script.Expect(QStringLiteral("Configuração inválida para o SiTef !\rMotivo: ")
                              + QString::fromUtf8(c.motivo),
                          mtAlerta);
        EXPECT_EQ(t.tef.GerenciadorAtivo(0), !c.motivo) << c.resultado;
        // One configuration call is expected for each result, refused or not. The address, store
        // and terminal are those the fixture wrote to VorpaneTEF.Ini, which shows that the client
        // read them from there.
        EXPECT_EQ(t.Chamadas("ConfiguraIntSiTefInterativo", {"endereco", "loja", "terminal", "reservado"}),
                  QStringList{"10.0.0.1|00000001|SE000001|0"});
    }
}

// Configuration succeeds here because the scenario keeps "configura" at 0, so the refusal comes
// from the start call alone. The fixture's normal start result is 10000; each value in the table
// replaces it and must end the operation with an alert. Results 0 and -6 share the same general
// text.
TEST(TefDedicado, InicioRecusadoMostraOMotivo)
{
    const struct {
        int resultado;
        const char* motivo;
    } casos[] = {{5, "Negada pelo autorizador !"},
                 {-1, "Módulo não inicializado !"},
                 {-2, "Operação cancelada pelo operador !"},
                 {-3, "Fornecida uma modalidade inválida !"},
                 {-4, "Falta de memória para rodar a função !"},
                 {-5, "Sem comunicação com o SiTef !"},
                 {0, "Erro detectado internamente na rotina !"},
                 {-6, "Erro detectado internamente na rotina !"}};
    for (const auto& c : casos) {
        TefDedicadoTeste t;
        t.Define("inicia", c.resultado);
        MessageScript script;
        script.Expect(QStringLiteral("Inicialização do TEF não concluída.\rMotivo: ") + QString::fromUtf8(c.motivo),
                      mtAlerta);
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        EXPECT_FALSE(t.tef.RecargaCelularTef()) << c.resultado;
        // `Funcoes` strips "SiTefInterativo" from the names, hence the short form. A refused start
        // must not be followed by a continue call.
        EXPECT_FALSE(t.Funcoes().contains(QStringLiteral("ContinuaFuncao"))) << c.resultado;
    }
}

// A card sale: the pending file is written before the library is called, the reply fields
// come from the dialogue, and the message window ends with the PIN pad's own message.
TEST(TefDedicado, VendaNoCartao)
{
    TefDedicadoTeste t;
    // Command 3 shows text in the message window, while the command 0 steps carry typed fields
    // without opening a dialog. Field 134 becomes the document number, 105 is a date and time from
    // which 10:20:30 is taken, and 121 is the receipt text.
    t.Modalidade(0, {Passo(3, 0, QStringLiteral("PASSE O CARTAO")), Passo(0, 131, QStringLiteral("4")),
                     Passo(0, 132, QStringLiteral("2")), Passo(0, 134, QStringLiteral("000123456")),
                     Passo(0, 105, QStringLiteral("20260310102030")),
                     Passo(0, 121, QStringLiteral("COMPROVANTE\nVALOR 12,34\n"))});
    // The script is left empty on purpose: it is strict, so a message box raised during this sale
    // would fail the test.
    MessageScript script;
    ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
    ASSERT_TRUE(t.tef.ExecutaTransacaoTef(0, QStringLiteral("0000000041"), QStringLiteral("000042"), 12.34));
    // The amount reaches the library in cents without a separator, 12.34 as 1234, and the date and
    // time come from the fixture's fixed clock. The last field, "true", records that the pending
    // file was there at the moment of the call.
    EXPECT_EQ(t.Chamadas("IniciaFuncaoSiTefInterativo", kInicia + QStringList{"pendente"}),
              QStringList{"0|1234|000042|20260310|102030|CAIXA1|[10;11;12;13;14]|true"});
    EXPECT_EQ(t.tef.NomeRede, QStringLiteral("Visanet - Mastercard"));
    EXPECT_EQ(t.tef.NumeroDocumento, QStringLiteral("000123456"));
    EXPECT_EQ(t.tef.Identificacao, QStringLiteral("000123456"));
    EXPECT_EQ(t.tef.Hora, QStringLiteral("10:20:30"));
    // The receipt is split at line breaks, and the break at the end of the buffer adds no third,
    // empty line.
    EXPECT_EQ(t.tef.Comprovante, (QStringList{"COMPROVANTE", "VALOR 12,34"}));
    EXPECT_EQ(t.tef.Cupom, QStringLiteral("000042"));
    EXPECT_DOUBLE_EQ(t.tef.Valor, 12.34);
    // Approval does not settle the sale. It stays pending until `ConfirmaTransacaoTef` or
    // `NaoConfirmaTransacaoTef` finalises it.
    EXPECT_TRUE(t.tef.TransacaoPendente());
    EXPECT_EQ(t.Chamadas("ContinuaFuncaoSiTefInterativo", {"tamanho"}).value(0), QStringLiteral("20001"));
    // Entries are "title|text". The title is empty because no step with command 4 set one, and
    // "fechada" is written by the fake window's destructor, so it also proves that the client
    // released the window.
    EXPECT_EQ(t.janelas, (QStringList{"|PASSE O CARTAO", "fechada"}));
    EXPECT_EQ(t.Funcoes().last(), QStringLiteral("EscreveMensagemPermanentePinPad"));
    EXPECT_EQ(t.Chamadas("EscreveMensagemPermanentePinPad", {"mensagem"}), QStringList{"VORPANE"});

    // Moving the clock tells the two moments apart: the finalisation must carry 102035, the time
    // of the confirmation, and not the 102030 sent when the sale started.
    t.relogio.clock().AdvanceSeconds(5);
    ASSERT_TRUE(t.tef.ConfirmaTransacaoTef(0));
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", kFinaliza), QStringList{"1|000042|20260310|102035|true"})
        << "finalised while the pending file still names the coupon";
    EXPECT_FALSE(t.Pendente());
}

TEST(TefDedicado, ModalidadesECupons)
{
    const struct {
        const char* nome;
        std::function<bool(TTefDedicado&)> operacao;
        const char* inicia;
    } casos[] = {
        {"consulta de cheque",
         [](TTefDedicado& tef) {
             // The cheque query starts modality 0, the same as a card sale, so the restriction
             // list is what separates the two: 15;20;25 and so on here against 10;11;12;13;14 for
             // a card.
             return tef.ConsultaChequeTef(0, QStringLiteral("1"), QStringLiteral("000042"), 50.0, QStringLiteral("F"),
                                          QStringLiteral("123"), QDate(2026, 3, 10), QStringLiteral("237"),
                                          QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                          QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
         },
         "0|5000|000042|20260310|102030|CAIXA1|[15;20;25;31;32;33;34;35;36;40]"},
        {"administrativo",
         [](TTefDedicado& tef) { return tef.ModuloAdministrativoTef(0, QStringLiteral("0000000041")); },
         "110|0|0000000041|20260310|102030|CAIXA1|[10;11;12;13;14]"},
        {"cancelamento de cheque",
         [](TTefDedicado& tef) {
             // The text "CHEQUE" in the second argument selects the cheque restriction list. A
             // cancellation sends the date and time it was given, not the clock's, and the time
             // goes through unchanged, colons included.
             return tef.CancelaTransacaoTef(0, QStringLiteral("CHEQUE"), 0.0, QString(), QStringLiteral("0"),
                                            QDate(2026, 3, 1), QStringLiteral("11:12:13"));
         },
         "200|0|0|20260301|11:12:13|CAIXA1|[15;20;25;31;32;33;34;35;36;40]"},
        {"cancelamento de cartão",
         [](TTefDedicado& tef) {
             // The document number travels in the coupon field, and the amount is in cents again,
             // 12.34 as 1234.
             return tef.CancelaTransacaoTef(0, QStringLiteral("0000000041"), 12.34, QStringLiteral("REDE"),
                                            QStringLiteral("000123456"), QDate(2026, 3, 1), QStringLiteral("111213"));
         },
         "200|1234|000123456|20260301|111213|CAIXA1|[10;11;12;13;14]"},
        {"recarga", [](TTefDedicado& tef) { return tef.RecargaCelularTef(); },
         "300|0||20260310|102030|CAIXA1|[10;11;12;13;14]"},
    };
    for (const auto& c : casos) {
        // A new fixture for each case gives an empty call log, so the comparison below can demand
        // exactly one start call.
        TefDedicadoTeste t;
        MessageScript script;
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        EXPECT_TRUE(c.operacao(t.tef)) << c.nome;
        EXPECT_EQ(t.Chamadas("IniciaFuncaoSiTefInterativo", kInicia), QStringList{QString::fromUtf8(c.inicia)})
            << c.nome;
        EXPECT_FALSE(t.Pendente()) << c.nome << ": only a card sale is pending";
    }
    // An empty identification is refused before the library is touched. `GerenciadorAtivo` is not
    // called on this fixture, so the empty log shows that the refusals did not even configure the
    // library.
    TefDedicadoTeste t;
    EXPECT_FALSE(t.tef.ExecutaTransacaoTef(0, QString(), QStringLiteral("1"), 1.0));
    EXPECT_FALSE(t.tef.ModuloAdministrativoTef(0, QString()));
    EXPECT_TRUE(t.Chamadas().isEmpty());
}

TEST(TefDedicado, AutenticacaoDoCheque)
{
    TefDedicadoTeste t;
    // Command 31 opens the cheque dialog, which takes its answer from the queue filled below. The
    // answer has 31 characters with its "0:" prefix, between the step's minimum of 10 and maximum
    // of 40. Field 120 is then shown to the operator as the authentication number.
    t.Modalidade(0, {Passo(31, 0, QStringLiteral("DADOS DO CHEQUE"), 10, 40), Passo(0, 120, QStringLiteral("AUT77"))});
    t.respostas.push_back({TRespostaTef::Fim::Confirmado, QStringLiteral("0:23700010000000123456789012345")});
    MessageScript script;
    script.Expect(QStringLiteral("Número da Autenticação: \rAUT77"), mtInformacao);
    ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
    // The identification is empty and the query still runs, unlike the card sale and the
    // administrative module, which refuse an empty one.
    EXPECT_TRUE(t.tef.ConsultaChequeTef(0, {}, QStringLiteral("7"), 1.0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_EQ(t.pedidos, QStringList{"cheque|DADOS DO CHEQUE"});
    // An answer goes back with the call after the one that asked for it: call 0 receives the
    // cheque step and call 1 carries the reply.
    EXPECT_EQ(t.Chamadas("ContinuaFuncaoSiTefInterativo", {"resposta", "dentroDosLimites"}).value(1),
              QStringLiteral("0:23700010000000123456789012345|true"));
}

TEST(TefDedicado, PerguntaEMensagemLonga)
{
    for (const int resposta : {mrSim, mrNao}) {
        TefDedicadoTeste t;
        // The two command 22 texts sit on either side of a limit. With 150 characters the text
        // goes to an ordinary message box, with 151 it goes to the CDC query dialog. Command 4
        // only sets a title, and command 14 shows nothing.
        t.Modalidade(300, {Passo(4, 0, QStringLiteral("RECARGA")), Passo(20, 0, QStringLiteral("CONFIRMA?")),
                           Passo(22, 0, QString(150, u'a')), Passo(22, 0, QString(151, u'b')), Passo(14, 0)});
        MessageScript script;
        script.Expect(QStringLiteral("CONFIRMA?"), mtConfirmacao, mbSimNao, resposta)
            .Expect(QString(150, u'a'), mtInformacao);
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        EXPECT_TRUE(t.tef.RecargaCelularTef());
        EXPECT_EQ(t.pedidos, QStringList{QStringLiteral("cdc|") + QString(151, u'b')});
        // Yes is sent as "0" and No as "1". Index 2 is right because call 0 fetched the title,
        // call 1 fetched the question and call 2 returns the reply.
        EXPECT_EQ(t.Chamadas("ContinuaFuncaoSiTefInterativo", {"resposta"}).value(2),
                  resposta == mrSim ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

// "Voltar" sends the continue flag 1 on every call until a dialog sets it again; the answer
// is cut to the maximum length the library gave.
TEST(TefDedicado, VoltarMantemOIndicadorAteONovoDialogo)
{
    TefDedicadoTeste t;
    // The last argument lists the steps the library plays after "Voltar", in place of the rest of
    // the normal ones.
    t.Modalidade(110,
                 {Passo(4, 0, QStringLiteral("ADMINISTRATIVO")), Passo(21, 0, QStringLiteral("1-Reimpressao"), 1, 1)},
                 0, {Passo(3, 0, QStringLiteral("VOLTANDO")), Passo(34, 500, QStringLiteral("VALOR"), 1, 4)});
    t.respostas = {{TRespostaTef::Fim::Voltar, {}}, {TRespostaTef::Fim::Confirmado, QStringLiteral("123456")}};
    MessageScript script;
    ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
    EXPECT_TRUE(t.tef.ModuloAdministrativoTef(0, QStringLiteral("0000000041")));
    // The title set by command 4 is kept for later dialogs and for the message window, even after
    // going back. The numbers after the text are field type, command, minimum and maximum.
    EXPECT_EQ(t.pedidos, (QStringList{"ADMINISTRATIVO|1-Reimpressao|0|21|1|1", "ADMINISTRATIVO|VALOR|500|34|1|4"}));
    EXPECT_EQ(t.janelas, (QStringList{"ADMINISTRATIVO|VOLTANDO", "fechada"}));
    // Calls 1 and 2 fetch the title and the menu. "Voltar" makes calls 3 and 4 send 1, since the
    // message step between them opens no dialog. The confirmed answer puts the flag back to 0 in
    // call 5 and is cut from 123456 to 1234 by the maximum of 4.
    EXPECT_EQ(t.Chamadas("ContinuaFuncaoSiTefInterativo", {"continua", "resposta"}),
              (QStringList{"0|", "0|", "1|", "1|", "0|1234"}));
}

TEST(TefDedicado, DialogoCanceladoDesfaz)
{
    TefDedicadoTeste t;
    // No answer is queued, so the fixture returns a default `TRespostaTef`, which the client
    // treats as the operator cancelling.
    t.Modalidade(0, {Passo(30, 0, QStringLiteral("DIGITE O CPF"), 11, 11)});
    MessageScript script;
    script.Expect(QStringLiteral("Cancelado pelo operador."), mtInformacao);
    ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
    EXPECT_FALSE(t.tef.ExecutaTransacaoTef(0, QStringLiteral("41"), QStringLiteral("000042"), 12.34));
    EXPECT_DOUBLE_EQ(t.tef.Valor, 0.0);
    // The cancelled sale is finalised with "confirma" 0 while its pending file still exists. The
    // file must be gone only afterwards.
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", kFinaliza), QStringList{"0|000042|20260310|102030|true"});
    EXPECT_FALSE(t.Pendente());
}

// A negative end undoes the transaction; a positive refusal undoes nothing and leaves the
// pending file for the next confirmation or undo.
TEST(TefDedicado, FimNegativoDesfazPositivoNao)
{
    const struct {
        int final;
        bool desfeita;
    } casos[] = {{-3, true}, {7, false}};
    for (const auto& c : casos) {
        TefDedicadoTeste t;
        // There are no steps, so the dialogue goes straight to its final result. The empty script
        // also requires both endings to be silent.
        t.Modalidade(0, {}, c.final);
        MessageScript script;
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        EXPECT_FALSE(t.tef.ExecutaTransacaoTef(0, QStringLiteral("41"), QStringLiteral("000042"), 12.34));
        EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma", "cupom"}),
                  c.desfeita ? QStringList{"0|000042"} : QStringList{})
            << c.final;
        EXPECT_EQ(t.Pendente(), !c.desfeita) << c.final;
    }
}

TEST(TefDedicado, DesfazPeloArquivoPendente)
{
    {
        TefDedicadoTeste t;
        // Each non-empty line names one coupon. The blank line must be skipped, otherwise a third
        // finalisation with an empty coupon would be logged.
        t.GravaPendente("000041\r\n\r\n000042\r\n");
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        EXPECT_TRUE(t.tef.TransacaoPendente());
        EXPECT_TRUE(t.tef.NaoConfirmaTransacaoTef(-1));
        EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", kFinaliza),
                  (QStringList{"0|000041|20260310|102030|true", "0|000042|20260310|102030|true"}));
        EXPECT_FALSE(t.Pendente());
    }
    {
        TefDedicadoTeste t;
        ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
        // With no pending file, the coupon to undo comes from the client's own `Cupom`.
        t.tef.Cupom = QStringLiteral("000050");
        EXPECT_TRUE(t.tef.NaoConfirmaTransacaoTef(0));
        EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma", "cupom"}), QStringList{"0|000050"});
    }
}

// A card sale the pending file still names is undone before the cancellation starts.
TEST(TefDedicado, CancelamentoDesfazOPendenteAntes)
{
    TefDedicadoTeste t;
    t.GravaPendente("000123\r\n");
    MessageScript script;
    ASSERT_TRUE(t.tef.GerenciadorAtivo(0));
    EXPECT_TRUE(t.tef.CancelaTransacaoTef(0, QStringLiteral("41"), 1.0, QStringLiteral("REDE"), QStringLiteral("999"),
                                          QDate(2026, 3, 1), QStringLiteral("101010")));
    EXPECT_EQ(t.Funcoes(), (QStringList{"ConfiguraInt", "FinalizaTransacao", "IniciaFuncao", "ContinuaFuncao"}));
    // The coupon undone is the one named in the file, 000123, not the 999 being cancelled.
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma", "cupom"}), QStringList{"0|000123"});
    EXPECT_FALSE(t.Pendente());
}

TEST(TefDedicado, BibliotecaAusenteOuIncompleta)
{
    {
        TefDedicadoTeste t(false);
        MessageScript script;
        script.Expect(QStringLiteral("Não foi possível carregar a biblioteca CliSiTef32I.DLL !\rEssa biblioteca "
                                     "pertence ao TEF Dedicado.\rO sistema será finalizado !"),
                      mtAlerta);
        EXPECT_FALSE(t.tef.GerenciadorAtivo(0));
    }
    {
        // The fixture copies this partial library under the usual file name, so it is found and
        // loaded. The missing function must be noticed before configuration, which is why the log
        // stays empty.
        TefDedicadoTeste t(true, VORPANE_CLISITEF_PARCIAL);
        MessageScript script;
        script.ExpectMatching(QStringLiteral("libCliSiTef32I\\.so.*EscreveMensagemPermanentePinPad"), mtAlerta);
        EXPECT_FALSE(t.tef.GerenciadorAtivo(0));
        EXPECT_TRUE(t.Chamadas().isEmpty());
    }
}

// Without the library nothing is settled: the caller learns it and the pending file stays
// for the next start to undo.
TEST(TefDedicado, FinalizacaoSemBibliotecaLevantaOErroEGuardaOPendente)
{
    const QString naoCarrega = QStringLiteral("Não foi possível carregar a biblioteca CliSiTef32I.DLL !\rEssa "
                                              "biblioteca pertence ao TEF Dedicado.\rO sistema será finalizado !");
    const struct {
        const char* nome;
        std::function<bool(TTefDedicado&)> chama;
        const char* erro;
    } casos[] = {
        {"confirmação", [](TTefDedicado& tef) { return tef.ConfirmaTransacaoTef(0); },
         "Erro ao tentar confirmar a transação TEF."},
        {"desfazimento", [](TTefDedicado& tef) { return tef.NaoConfirmaTransacaoTef(0); },
         "Erro ao não confirmar a transação TEF."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // `GerenciadorAtivo` is not called first: the finalisation itself tries to load the
        // library, shows the alert and then raises the error.
        TefDedicadoTeste t(false);
        t.GravaPendente("000077\r\n");
        t.tef.Cupom = QStringLiteral("000077");
        MessageScript script;
        script.Expect(naoCarrega, mtAlerta);
        try {
            c.chama(t.tef);
            // Reached only when the call returns normally. A plain false would not be enough,
            // because the caller has to be stopped by the exception.
            ADD_FAILURE() << "no error raised";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.erro);
        }
        EXPECT_TRUE(t.Pendente());
    }
}
