// The consultation as the dialog runs it, without a window: the typed CPF/CNPJ, the
// guarantee refused before connecting, a failure with its diagnostics file, and an
// accepted reply handed to the reply dialog; the reply's numbers as the dialog shows them.
#include "services/ConsultaCDLOperador.h"

#include "EsperaServidorCDL.h"
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"
#include "platform/BaseFolder.h"
#include "standins/bureaucdl/RespostasCDL.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using namespace cdl;

namespace {

TEST(ConsultaCdlOperador, TypedDocumentBySize)
{
    // The number of digits decides the type, with punctuation ignored: 11 give "F", 14 give "J".
    // Other sizes, such as 12 or none, give an empty optional, which the loop turns into an empty
    // string.
    struct Caso {
        const char* texto;
        const char* tipo;
    } casos[] = {
        {"123.456.789-09", "F"}, {"12345678909", "F"}, {"11.222.333/0001-81", "J"}, {"123456789012", ""}, {"", ""}};
    for (const Caso& c : casos) {
        const auto d = ConfereCpfCnpjDigitado(QLatin1String(c.texto));
        EXPECT_EQ(d ? d->tipoPessoa : QString(), QLatin1String(c.tipo)) << c.texto;
    }
    EXPECT_EQ(ConfereCpfCnpjDigitado(QStringLiteral("12345678909"))->mascara, QStringLiteral("999.999.999-99;1;_"));
}

TEST(ConsultaCdlOperador, ReplyNumbersAsShown)
{
    // Twelve digits are split into groups of three; a text that is not such a number comes back as
    // it is.
    EXPECT_EQ(FormataProtocolo(QStringLiteral("123456789012")), QStringLiteral("123.456.789.012"));
    EXPECT_EQ(FormataProtocolo(QStringLiteral("AB12")), QStringLiteral("AB12"));
    // The last two digits are cents and the leading zeros go: 000000012345 becomes 123,45. A field
    // of blanks means no value and shows nothing, not 0,00.
    EXPECT_EQ(FormataValorGarantido(QStringLiteral("000000012345")), QStringLiteral("123,45"));
    EXPECT_EQ(FormataValorGarantido(QStringLiteral("    ")), QString());
    EXPECT_EQ(FormataContador(QStringLiteral("1234")), QStringLiteral("1.234"));
    EXPECT_EQ(FormataAutorizacao(QStringLiteral("000000000777")), QStringLiteral("777"));
    // The highlight needs a count above zero; "0000" and an empty field both leave it off.
    EXPECT_TRUE(SpcDestacado(QStringLiteral("0003")));
    EXPECT_FALSE(SpcDestacado(QStringLiteral("0000")));
    EXPECT_FALSE(SpcDestacado(QStringLiteral("")));
}

// Holds what each consultation needs: a temporary base folder, the parameters and a cheque with a
// valid-sized CPF. The tests differ only in the server's script, the service and the function that
// plays the reply dialog.
class ConsultaOperador : public ::testing::Test {
protected:
    void SetUp() override
    {
        params_.IP = QStringLiteral("127.0.0.1");
        params_.Operador = QStringLiteral("4321");
        params_.Senha = QStringLiteral("segredo1");
        params_.Acesso = QStringLiteral("7");
        params_.TimeOut = 10;
        cheque_.SetCnpjCpf(QStringLiteral("12345678909"));
        cheque_.SetTipoPessoa(QStringLiteral("F"));
    }
    // The timer factory is static and refers to the test's own server, which is gone once the test
    // body ends. It must be cleared here so that no later consultation uses it.
    void TearDown() override { TConsultaOperador::DefineTemporizador({}); }

    // The peer answers; the reply dialog is the given function.
    ResultadoConsultaCDL Consulta(cdlsim::ServidorCDL& par, const char* servico,
                                  const TConsultaOperador::MostraResposta& mostra, quint16 porta = 0)
    {
        // Zero means the port the simulated server is listening on. Another value sends the
        // consultation elsewhere, which is how the "nobody listens" case is made.
        params_.Porta = porta ? porta : par.Porta();
        TConsultaOperador::DefineTemporizador([&par] {
            return std::make_unique<EsperaServidorCDL>(&par, [] { return TConsultaChequeCDL::ConexaoEmCurso(); });
        });
        return TConsultaOperador::Consulta(cheque_, QLatin1String(servico), params_, false, QString(), QString(),
                                           mostra);
    }

    // Under the temporary base folder, drives/c takes the place of C:\, so the path shown to the
    // operator and the file checked here are the same one.
    QString Arquivo() const { return pasta_.Path(QStringLiteral("drives/c/StringChequesCDL.txt")); }

    TempBaseFolder pasta_;
    TParametrosCDL params_;
    TCheque cheque_;
};

const QString kErroConsulta = QStringLiteral("Erro ao tentar consultar o cheque. \rMotivo: Acesso não permitido.");
const QString kPergunta =
    QStringLiteral("Deseja salvar as Strings de envio e retorno em arquivo \"C:\\StringChequesCDL.txt\"?");

TEST_F(ConsultaOperador, GuaranteeWithoutCmc7NeverConnects)
{
    cdlsim::ServidorCDL par({});
    MessageScript script;
    script.Expect(QStringLiteral("Para Garantia de Cheque é necessário utilizar a opção de captura de cheques."),
                  mtInformacao);
    // The fixture's cheque was given only a document, with no CMC7, so service "50" is turned
    // down. The result is Recusado, not NaoFeita, although the server saw no connection.
    EXPECT_EQ(Consulta(par, "50", [](auto&, auto&) { return true; }), ResultadoConsultaCDL::Recusado);
    EXPECT_EQ(par.Conexoes(), 0);
}

TEST_F(ConsultaOperador, FailureMaySaveTheStringsWithThePasswordCovered)
{
    {
        // First pass: the operator answers Não and no file may appear. It has its own block so
        // that its server and script are gone before the second pass begins.
        cdlsim::ServidorCDL par({{1, "9902"}});
        MessageScript script;
        script.Expect(kErroConsulta, mtAlerta).Expect(kPergunta, mtConfirmacao, mbSimNao, mrNao);
        EXPECT_EQ(Consulta(par, "01", [](auto&, auto&) { return true; }), ResultadoConsultaCDL::NaoFeita);
        EXPECT_FALSE(QFile::exists(Arquivo()));
    }
    cdlsim::ServidorCDL par({{1, "9902"}});
    MessageScript script;
    script.Expect(kErroConsulta, mtAlerta).Expect(kPergunta, mtConfirmacao, mbSimNao, mrSim);
    bool mostrou = false;
    // The assignment both records that the dialog was called and supplies its true result. A
    // failed consultation must not reach it.
    EXPECT_EQ(Consulta(par, "01", [&](auto&, auto&) { return mostrou = true; }), ResultadoConsultaCDL::NaoFeita);
    EXPECT_FALSE(mostrou);
    QString linha = par.Requisicoes().value(0);
    // The request really carries the password, in the 8 characters from position 37. Checking this
    // first shows that the asterisks in the file come from the saving step. The mask has the same
    // length, so the rest of the line stays in place.
    ASSERT_EQ(linha.mid(37, 8), QStringLiteral("segredo1"));
    linha.replace(37, 8, QStringLiteral("********"));
    const QByteArray esperado = QStringLiteral("***** STRING PARA VERIFICAÇÃO JUNTO AO CDL *****\r\n\r\n\r\n"
                                               "*****  String de Envio  *****\r\n%1\r\n\r\n"
                                               "***** String de Retorno *****\r\n9902\r\n")
                                    .arg(linha)
                                    .toLatin1();
    // The comparison is by bytes, so it also fixes the Latin-1 encoding and the CR LF line ends.
    EXPECT_EQ(pasta_.ReadBytes(QStringLiteral("drives/c/StringChequesCDL.txt")), esperado);
    const QFileDevice::Permissions permissoes = QFileInfo(Arquivo()).permissions();
    EXPECT_TRUE(permissoes & QFileDevice::ReadOwner);
    // The file holds the strings exchanged with the bureau, so nobody but its owner may read or
    // write it.
    EXPECT_FALSE(
        permissoes
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(ConsultaOperador, AcceptedReplyGoesToTheReplyDialog)
{
    // The bureau accepts both times. The operator has the last word: closing the reply dialog with
    // false turns the result into Recusado.
    for (const bool confirma : {true, false}) {
        cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
        MessageScript script;
        QString protocolo;
        const ResultadoConsultaCDL aceito = Consulta(par, "02", [&](const TRespostaConsultaChequeCDL& r, TCheque&) {
            protocolo = r.Protocolo;
            return confirma;
        });
        EXPECT_EQ(aceito, confirma ? ResultadoConsultaCDL::Aceito : ResultadoConsultaCDL::Recusado);
        EXPECT_EQ(protocolo, QStringLiteral("123456789012"));
        // The service used is recorded on the cheque itself, also when the operator does not
        // confirm.
        EXPECT_EQ(cheque_.GetServicoCDL(), QStringLiteral("02"));
    }
}

// The reply window shows the figures of a refusal; after it, whatever key closed it, the
// operator is told that the cheque was refused before it leaves the entry.
TEST_F(ConsultaOperador, RefusedHeaderShowsTheReplyAndThenSaysRefused)
{
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "F4" : "F5");
        // The header's "N" marks the refusal. With this code the consultation still opens the
        // reply window, unlike the "  81" case in the next test, which goes straight to an error
        // message.
        cdlsim::ServidorCDL par({{1, (cdlsim::Cabecalho({}, "N") + QStringLiteral("  15")).toLatin1()}});
        MessageScript script;
        script.Expect(QString::fromUtf8(kChequeRecusado), mtAlerta);
        bool mostrou = false;
        EXPECT_EQ(Consulta(par, "01",
                           [&](auto&, auto&) {
                               mostrou = true;
                               // Checked inside the dialog function because only there can the
                               // order be seen: no message may have been shown yet.
                               EXPECT_TRUE(script.Shown().isEmpty()) << "the reply window comes first";
                               return confirma;
                           }),
                  ResultadoConsultaCDL::Recusado);
        // Whatever the window returns, the result stays Recusado, so true cannot turn a refusal
        // into an acceptance.
        EXPECT_TRUE(mostrou);
    }
}

// A bureau that gave no verdict on the issuer made no consultation, whatever stopped it: the
// caller keeps the cheque for another try. One that answered about the issuer, refusing
// with a reason, judged it.
TEST_F(ConsultaOperador, ConsultationNotMadeIsToldFromARefusal)
{
    // One row per way of ending without an accepted cheque: the server's script, whether to call a
    // port where nobody listens, the reason shown, and the result the caller must get.
    struct Caso {
        const char* nome;
        cdlsim::Cenario cenario;
        bool ninguemOuve;
        const char* motivo;
        ResultadoConsultaCDL esperado;
    };
    const Caso casos[] = {
        {"nobody listens",
         {},
         true,
         "Não foi possível fazer a conexão. Tente novamente !",
         ResultadoConsultaCDL::NaoFeita},
        {"silent", {}, false, "Tempo de resposta esgotado. Tente novamente", ResultadoConsultaCDL::NaoFeita},
        {"cut short",
         {{1, cdlsim::RespostaAceita().left(300).toLatin1(), true}},
         false,
         "Resposta incompleta do CDL. Tente novamente",
         ResultadoConsultaCDL::NaoFeita},
        {"99", {{1, "9902"}}, false, "Acesso não permitido.", ResultadoConsultaCDL::NaoFeita},
        {"refused with a reason",
         {{1, (cdlsim::Cabecalho({}, "N") + QStringLiteral("  81")).toLatin1()}},
         false,
         "Conta corrente pertence a outro CPF/CNPJ.",
         ResultadoConsultaCDL::Recusado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        cdlsim::ServidorCDL par(c.cenario);
        MessageScript script;
        // All the cases show the same two messages and differ only in the reason, so the
        // operator's screen does not separate a refusal from a failure. The returned value does.
        script
            .Expect(QStringLiteral("Erro ao tentar consultar o cheque. \rMotivo: ") + QString::fromUtf8(c.motivo),
                    mtAlerta)
            .Expect(kPergunta, mtConfirmacao, mbSimNao, mrNao);
        // The dialog function would confirm if it were called, so a reply wrongly taken as
        // accepted would come out as Aceito and fail here.
        EXPECT_EQ(
            Consulta(
                par, "01", [](auto&, auto&) { return true; }, c.ninguemOuve ? cdlsim::ServidorCDL::PortaLivre() : 0),
            c.esperado);
    }
}

} // namespace
