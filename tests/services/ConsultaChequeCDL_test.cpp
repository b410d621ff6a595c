// One consultation against the bureau peer on 127.0.0.1: accepted and refused replies, a
// reply in pieces, no reply, no server, garbage, telnet negotiation; the waits are counted
// through the timer and the peer's checks of the request hold in every scenario.
#include "services/ClassConsultaChequeCDL.h"

#include "EsperaServidorCDL.h"
#include "core/registros/classParametrosCDL.h"
#include "standins/bureaucdl/RespostasCDL.h"

#include <gtest/gtest.h>

#include <random>

using cdlsim::Passo;

namespace {

// Latin-1 gives one byte per character, so slices taken with left and mid on the text fall on the
// same offsets in the bytes sent.
QByteArray Bytes(const QString& texto)
{
    return texto.toLatin1();
}

// A complete request that the tests share. Fields not set here keep their defaults; the test of
// the length limit overwrites field 8.
TRequisicaoConsultaChequeCDL Requisicao()
{
    TRequisicaoConsultaChequeCDL r;
    r.Campo(1) = QStringLiteral("SPC100");
    r.Campo(2) = QStringLiteral("011");
    r.Campo(6) = QStringLiteral("segredo1");
    r.Campo(7) = QStringLiteral("1");
    r.Campo(8) = QStringLiteral("12345678909");
    r.Campo(10) = QStringLiteral("01");
    r.Campo(33) = QStringLiteral("A");
    return r;
}

// Keeps copies of everything worth checking, because the consultation and its wait object end with
// the Consulta helper.
struct Resultado {
    TRespostaConsultaChequeCDL resposta;
    std::vector<int> esperas;
    QString enviada;
    QString recebida;
};

// Runs one consultation against a peer playing `cenario` (none: a port nobody listens on).
Resultado Consulta(cdlsim::ServidorCDL* par, int timeOut = 10)
{
    TParametrosCDL params;
    params.IP = QStringLiteral("127.0.0.1");
    params.Porta = par ? par->Porta() : cdlsim::ServidorCDL::PortaLivre();
    params.TimeOut = timeOut;
    // The wait object must exist before the consultation that receives it, yet it needs that
    // consultation's connection. The pointer breaks the circle: it is null at first and set right
    // after construction, before any wait can happen.
    const TConsultaChequeCDL* atual = nullptr;
    EsperaServidorCDL espera(par, [&] { return atual ? atual->Conexao() : nullptr; });
    TConsultaChequeCDL consulta(espera);
    atual = &consulta;
    Resultado r;
    consulta.ConsultaCheque(Requisicao(), params, r.resposta);
    r.esperas = espera.esperas;
    r.enviada = consulta.LinhaEnviada();
    r.recebida = consulta.RespostaRecebida();
    if (par) {
        EXPECT_TRUE(par->Falhas().isEmpty()) << par->Falhas().join(QLatin1Char('\n')).toStdString();
    }
    return r;
}

// A scenario for the peer with the status and message expected from it; an accepted reply expects
// an empty message.
struct CasoPar {
    const char* nome;
    cdlsim::Cenario cenario;
    const char* status;
    const char* mensagem;
};

TEST(ConsultaChequeCdl, ScenariosAgainstThePeer)
{
    const QString aceita = cdlsim::RespostaAceita();
    // Only the first 300 characters of a good reply. The cases that use it end in the same
    // incomplete message whether the peer closes or just goes silent.
    const QString cortada = aceita.left(300);
    // The fixed seed yields the same 200 bytes on every run, so a failure can be repeated.
    std::mt19937 gerador(50);
    QByteArray lixo;
    for (int i = 0; i < 200; ++i)
        lixo.append(static_cast<char>(gerador() % 256));
    // With the first byte fixed, the garbage can begin neither with the telnet byte 255 nor with
    // the 99 that opens a refusal code.
    lixo[0] = 'X';
    const CasoPar casos[] = {
        {"accepted", {{1, Bytes(aceita)}}, "S", ""},
        {"accepted then closed", {{1, Bytes(aceita), true}}, "S", ""},
        {"99 with its code", {{1, "9902"}}, "N", "Acesso não permitido."},
        {"refused with 81",
         {{2, Bytes(cdlsim::Cabecalho({}, "N") + QStringLiteral("  81"))}},
         "N",
         "Conta corrente pertence a outro CPF/CNPJ."},
        {"guarantee refused",
         {{1, Bytes(cdlsim::Cabecalho({}) + cdlsim::BlocoGarantia("N", "04"))}},
         "N",
         "Registro de CCF."},
        {"three pieces",
         {{1, Bytes(aceita.left(200))}, {3, Bytes(aceita.mid(200, 400))}, {6, Bytes(aceita.mid(600))}},
         "S",
         ""},
        {"cut then closed", {{1, Bytes(cortada)}, {2, {}, true}}, "N", cdl::kRespostaIncompleta},
        {"cut then silent", {{1, Bytes(cortada)}}, "N", cdl::kRespostaIncompleta},
        {"closed without reply", {{2, {}, true}}, "N", cdl::kRespostaIncompleta},
        {"garbage", {{1, lixo}}, "N", cdl::kRespostaIncompleta},
        {"short of the header", {{1, "SPC100011   S"}, {2, {}, true}}, "N", cdl::kRespostaIncompleta},
        {"hash zero and NUL inside",
         {{1, Bytes(aceita.left(100)) + "#0" + QByteArray(1, '\0') + Bytes(aceita.mid(100))}},
         "S",
         ""},
    };
    for (const CasoPar& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new peer per case starts with no requests, so the count of exactly one below also
        // shows that no reply makes the client ask twice.
        cdlsim::ServidorCDL par(c.cenario);
        const Resultado r = Consulta(&par);
        EXPECT_EQ(r.resposta.Status, QLatin1String(c.status));
        EXPECT_EQ(r.resposta.Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(par.Requisicoes().size(), 1);
        // The line sent carries a final carriage return that the peer's record does not include,
        // hence the character added here.
        EXPECT_EQ(par.Requisicoes().value(0) + QLatin1Char('\r'), r.enviada);
        if (QLatin1String(c.status) == QLatin1String("S")) {
            EXPECT_EQ(r.resposta.Cliente, QStringLiteral("JOSE DA SILVA"));
            EXPECT_EQ(r.resposta.Protocolo, QStringLiteral("123456789012"));
            // The received text must equal the plain reply in every accepted case: the three
            // pieces are joined again, and the "#0" and the NUL byte inserted after the first 100
            // characters are gone.
            EXPECT_EQ(r.recebida, aceita);
        }
    }
}

TEST(ConsultaChequeCdl, NoReplyWaitsTwoSecondsThenTimeOutPolls)
{
    cdlsim::ServidorCDL par({});
    const Resultado r = Consulta(&par, 10);
    EXPECT_EQ(r.resposta.Status, QStringLiteral("N"));
    EXPECT_EQ(r.resposta.Mensagem, QStringLiteral("Tempo de resposta esgotado. Tente novamente"));
    // With TimeOut 10 the list is one wait of 2000 ms and then eleven of 500 ms, one more than
    // TimeOut, 7500 ms in all. The timer only records them, so changing the polling loop shows up
    // here.
    std::vector<int> esperado{2000};
    esperado.insert(esperado.end(), 11, 500);
    EXPECT_EQ(r.esperas, esperado);
}

TEST(ConsultaChequeCdl, NothingListeningIsNoConnection)
{
    const Resultado r = Consulta(nullptr);
    EXPECT_EQ(r.resposta.Mensagem, QStringLiteral("Não foi possível fazer a conexão. Tente novamente !"));
    // The failure comes before the first wait and before a line is sent.
    EXPECT_TRUE(r.esperas.empty());
    EXPECT_TRUE(r.enviada.isEmpty());
}

TEST(ConsultaChequeCdl, TelnetNegotiationIsRefusedAndLeftOutOfTheText)
{
    // Two telnet commands of three bytes, a DO for option 0x18 and a WILL for option 0x01, placed
    // ahead of the text.
    const QByteArray iac = QByteArray::fromHex("fffd18"
                                               "fffb01");
    const QString aceita = cdlsim::RespostaAceita();
    // A third command is split between the two steps: the first ends in ff and the second starts
    // with fb03. The client has to remember a half-read command from one read to the next.
    cdlsim::ServidorCDL par({{1, iac + Bytes(aceita.left(10)) + QByteArray::fromHex("ff")},
                             {2, QByteArray::fromHex("fb03") + Bytes(aceita.mid(10))}});
    const Resultado r = Consulta(&par);
    EXPECT_EQ(r.resposta.Status, QStringLiteral("S"));
    EXPECT_EQ(r.recebida, aceita);
    // Three refusals of three bytes make nine. They may reach the peer after the consultation has
    // returned, so the test waits for them before comparing.
    EXPECT_TRUE(AguardaCondicao([&] { return par.RecebidoDepois().size() >= 9; }));
    // DO is answered with WONT (fc) and each WILL with DONT (fe), in the order received.
    EXPECT_EQ(par.RecebidoDepois().toHex(), QByteArray("fffc18"
                                                       "fffe01"
                                                       "fffe03"));
}

TEST(ConsultaChequeCdl, EscapedIacIsTheByte255)
{
    QString aceita = cdlsim::RespostaAceita();
    // A name with "ÿ" (255 in code page 1252) travels as IAC IAC.
    QByteArray dados = aceita.toLatin1();
    // Offset 76 holds the J of JOSE. One byte becomes two on the wire, but the decoded text must
    // keep its length, with a single character 0xFF in that place.
    dados.replace(76, 1, QByteArray::fromHex("ffff"));
    cdlsim::ServidorCDL par({{1, dados}});
    const Resultado r = Consulta(&par);
    aceita[76] = QChar(0xFF);
    EXPECT_EQ(r.recebida, aceita);
    EXPECT_EQ(r.resposta.Cliente, QStringLiteral("ÿOSE DA SILVA"));
}

// Field 8 gets 15 digits where 14 fit. The peer is listening with a good reply ready, so zero
// connections proves that the length check comes first.
TEST(ConsultaChequeCdl, FieldTooLongIsRefusedBeforeConnecting)
{
    cdlsim::ServidorCDL par({{1, Bytes(cdlsim::RespostaAceita())}});
    TRequisicaoConsultaChequeCDL req = Requisicao();
    req.Campo(8) = QStringLiteral("123456789012345");
    TParametrosCDL params;
    params.IP = QStringLiteral("127.0.0.1");
    params.Porta = par.Porta();
    params.TimeOut = 10;
    // No wait is expected on this road, so the object gets neither a peer nor a connection.
    EsperaServidorCDL espera(nullptr, [] { return nullptr; });
    TConsultaChequeCDL consulta(espera);
    TRespostaConsultaChequeCDL resposta;
    consulta.ConsultaCheque(req, params, resposta);
    EXPECT_EQ(resposta.Mensagem, QStringLiteral("Campo 8 da consulta ao CDL excede 14 posições."));
    EXPECT_EQ(par.Conexoes(), 0);
}

} // namespace
