// The Epson stand-ins, loaded with dlopen as the driver loads them: the port handed between
// the two libraries, the owner-substitution exchange of the message layer, the fixed reply
// fields of the status queries, and a refusal or a lost answer as the status query tells it.
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives two libraries, one for fiscal commands and one for raw messages, through function
// pointers looked up by name. SetUp names a fresh state file, fixes the clock and the printer's
// identity and opens the fiscal port, so each test starts with that library holding it. Tests then
// change the state with AlteraEstado, make their calls, and check return codes or fixed positions
// of the reply. The library handles last for the whole process, so TearDown closes both ports to
// keep one test's open port from reaching the next.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(10, 20, 30));

void* Interface()
{
    static void* h = dlopen(VORPANE_PASTA_LIB "/libInterfaceEpson.so", RTLD_NOW | RTLD_LOCAL);
    return h;
}

void* Protocolo()
{
    static void* h = dlopen(VORPANE_PASTA_LIB "/libEpsonFiscalProtocol.so", RTLD_NOW | RTLD_LOCAL);
    return h;
}

template <class F> F Funcao(void* biblioteca, const char* nome)
{
    // The cast checks nothing: F has to spell the exported signature exactly, including the order
    // of two ints.
    return reinterpret_cast<F>(dlsym(biblioteca, nome));
}

class EpsonTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_NE(Interface(), nullptr) << dlerror();
        ASSERT_NE(Protocolo(), nullptr) << dlerror();
        caminho = pasta.filePath(QStringLiteral("simecf.json"));
        // Must come before AlteraEstado, which gets no path here, and before the port is opened,
        // so that the test and both libraries work on the same file.
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        simecf::AlteraEstado([](simecf::Estado& e) {
            e.relogio.fixo = kAgora;
            e.identidade.serie = QStringLiteral("EP0123456789AB123");
            e.identidade.firmware = QStringLiteral("01.02.03");
            e.identidade.numeroEcf = QStringLiteral("007");
        });
        ASSERT_EQ(AbrePortaFiscal(), 0);
    }
    // Either port may already be closed, or never have been opened, so both return codes are
    // ignored. The variable is removed last, while the close calls still have this test's state
    // file named.
    void TearDown() override
    {
        (void)Funcao<int (*)()>(Interface(), "EPSON_Serial_Fechar_Porta")();
        (void)Funcao<int (*)()>(Protocolo(), "CloseSerialPort")();
        qunsetenv(simecf::kVariavelEstado);
    }

    static int AbrePortaFiscal()
    {
        // Speed first, then port; OpenSerialPort in the other library takes the port first.
        return Funcao<int (*)(int, int)>(Interface(), "EPSON_Serial_Abrir_Porta")(38400, 1);
    }
    // A query's reply into a buffer of `tamanho` blanks, guard bytes after it.
    static QString Consulta(const char* funcao, int tamanho, int* codigo = nullptr)
    {
        // The blanks up to the NUL tell the library how much room it has. The guard bytes after
        // the NUL then show whether it wrote past that room.
        QByteArray buffer(tamanho, ' ');
        buffer.append('\0').append("GUARDA");
        const int r = Funcao<int (*)(char*)>(Interface(), funcao)(buffer.data());
        // Without codigo the return code is dropped unchecked, so a caller that depends on it must
        // pass one.
        if (codigo)
            *codigo = r;
        EXPECT_EQ(buffer.mid(tamanho + 1), QByteArray("GUARDA")) << funcao << ": escreveu além do buffer";
        return QString::fromLatin1(buffer.left(tamanho));
    }
    // Positions count from 1 and include both ends: Campo(r, 7, 12) is r.mid(6, 6).
    static QString Campo(const QString& resposta, int de, int ate) { return resposta.mid(de - 1, ate - de + 1); }

    QTemporaryDir pasta;
    QString caminho;
};

TEST_F(EpsonTeste, CamposDasConsultasPorPosicao)
{
    simecf::AlteraEstado([](simecf::Estado& e) {
        // Different values for each counter, so a field read from the wrong position cannot match
        // by chance.
        e.coo = 123, e.crz = 4, e.identidade.cro = 2, e.gnf = 56, e.cdc = 7, e.grg = 8, e.ccf = 90;
        e.grandeTotal = 1234567;
        e.gavetaAberta = true;
        e.movimento = QDate(2026, 3, 9); // yesterday's movement: a Z is pending
    });
    // Each row checks one slice of a reply. A crz of 4 must appear as "000004" in positions 7 to
    // 12, and the 17-character serial must be filled with blanks up to 20.
    const struct {
        const char* funcao;
        int tamanho, de, ate;
        const char* valor;
    } casos[] = {
        {"EPSON_Obter_Contadores", 84, 1, 6, "000123"},
        {"EPSON_Obter_Contadores", 84, 7, 12, "000004"},
        {"EPSON_Obter_Contadores", 84, 15, 18, "0002"},
        {"EPSON_Obter_Contadores", 84, 19, 24, "000056"},
        {"EPSON_Obter_Contadores", 84, 25, 30, "000007"},
        {"EPSON_Obter_Contadores", 84, 37, 42, "000008"},
        {"EPSON_Obter_Contadores", 84, 43, 48, "000090"},
        {"EPSON_Obter_Dados_Jornada", 67, 1, 8, "09032026"},
        {"EPSON_Obter_Dados_Jornada", 67, 66, 66, "1"},
        {"EPSON_Obter_Dados_Impressora", 108, 1, 20, "EP0123456789AB123   "},
        {"EPSON_Obter_Dados_Impressora", 108, 101, 108, "01.02.03"},
        {"EPSON_Obter_Numero_ECF_Loja", 7, 1, 3, "007"},
        {"EPSON_Obter_Hora_Relogio", 14, 1, 14, "10032026102030"},
        {"EPSON_Obter_Estado_Cupom", 58, 1, 2, "00"},
        {"EPSON_Obter_GT", 18, 1, 18, "000000000001234567"},
        {"EPSON_Obter_Estado_Impressora", 20, 9, 12, "1000"}, // the drawer sensor
        {"EPSON_Obter_Estado_Impressora", 20, 17, 20, "0000"},
    };
    for (const auto& c : casos) {
        // Starts at -1 so that 0 can only come from the call.
        int codigo = -1;
        const QString resposta = Consulta(c.funcao, c.tamanho, &codigo);
        EXPECT_EQ(codigo, 0) << c.funcao;
        EXPECT_EQ(Campo(resposta, c.de, c.ate), QLatin1String(c.valor)) << c.funcao << " " << c.de << "-" << c.ate;
    }
    int codigo = -1;
    (void)Consulta("EPSON_Obter_Contadores", 40, &codigo);
    EXPECT_NE(codigo, 0) << "a buffer shorter than the reply is refused, not overrun";
}

TEST_F(EpsonTeste, RecusaDeixaOCodigoDaImpressoraESeuTexto)
{
    const auto log = Funcao<int (*)(const char*, int)>(Interface(), "EPSON_Sys_Log");
    EXPECT_NE(log("", 1), 0);
    // Positions 17 to 20 of the status reply hold the code of the last refusal, which the next
    // call turns into text.
    const QString erro = Campo(Consulta("EPSON_Obter_Estado_Impressora", 20), 17, 20);
    EXPECT_EQ(erro, QStringLiteral("0102"));
    QByteArray mensagem(100, ' ');
    ASSERT_EQ(Funcao<int (*)(const char*, char*)>(Interface(), "EPSON_Obter_Mensagem_Erro")(erro.toLatin1().constData(),
                                                                                            mensagem.data()),
              0);
    // Reading the bytes as Latin-1 is enough here, because the accented letter has the same value
    // in code page 1252.
    EXPECT_EQ(QString::fromLatin1(mensagem).trimmed(), QStringLiteral("Parâmetro inválido.")) << "code page 1252";
    EXPECT_EQ(log("/tmp/Log_EPSON", 1), 0);
    EXPECT_EQ(Campo(Consulta("EPSON_Obter_Estado_Impressora", 20), 17, 20), QStringLiteral("0000"))
        << "a command carried out clears it";
}

// A lost answer and no answer both leave the line down for the status query that follows,
// so the caller learns the outcome only from the printer's counters.
TEST_F(EpsonTeste, RespostaPerdidaDerrubaTambemAConsultaDeEstado)
{
    const auto log = Funcao<int (*)(const char*, int)>(Interface(), "EPSON_Sys_Log");
    const struct {
        const char* caso;
        std::function<void(simecf::Estado&)> falha;
    } casos[] = {
        {"resposta perdida",
         [](simecf::Estado& e) {
             // Skips no call and fails once, so the very next EPSON_Sys_Log is the one affected.
             e.falhas.append({QStringLiteral("EPSON_Sys_Log"), 0, 1, QStringLiteral("respostaPerdida"), -1});
         }},
        {"sem resposta", [](simecf::Estado& e) { e.ocupado = 1; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        simecf::AlteraEstado(c.falha);
        // Both cases return the same code. The failure is set for a single call, yet the first
        // status query after it fails too and only the second succeeds. That recovery also leaves
        // the line working for the next row.
        EXPECT_EQ(log("/tmp/Log_EPSON", 1), 0x0001);
        int codigo = -1;
        (void)Consulta("EPSON_Obter_Estado_Impressora", 20, &codigo);
        EXPECT_EQ(codigo, 0x0001);
        (void)Consulta("EPSON_Obter_Estado_Impressora", 20, &codigo);
        EXPECT_EQ(codigo, 0) << "the line is back for the next query";
    }
}

TEST_F(EpsonTeste, PortaPassaDeUmaBibliotecaParaOutra)
{
    const auto abre = Funcao<int (*)(int, int)>(Protocolo(), "OpenSerialPort");
    const auto fecha = Funcao<int (*)()>(Protocolo(), "CloseSerialPort");
    const auto fechaFiscal = Funcao<int (*)()>(Interface(), "EPSON_Serial_Fechar_Porta");
    // SetUp left the fiscal library holding the port, so the first attempt must be turned away.
    EXPECT_EQ(abre(1, 38400), 2) << "in use while the fiscal library holds it";
    ASSERT_EQ(fechaFiscal(), 0);
    int codigo = -1;
    (void)Consulta("EPSON_Obter_Contadores", 84, &codigo);
    EXPECT_EQ(codigo, 0x0001) << "the fiscal library answers nothing on a closed port";
    const struct {
        // The rows run in order and share the port's state: port 0 gives 4, speed 1234 gives 5,
        // the valid pair opens it with 0, and repeating that pair gives 1 because it is already
        // open.
        int porta, velocidade, codigo;
    } aberturas[] = {{0, 38400, 4}, {1, 1234, 5}, {1, 38400, 0}, {1, 38400, 1}};
    for (const auto& a : aberturas)
        EXPECT_EQ(abre(a.porta, a.velocidade), a.codigo) << a.porta << " " << a.velocidade;
    EXPECT_NE(AbrePortaFiscal(), 0) << "the message layer holds it now";
    EXPECT_EQ(fecha(), 0);
    EXPECT_EQ(fecha(), 3) << "not open";
    // Works only after the message layer has let go, which completes the hand-over in both
    // directions.
    EXPECT_EQ(AbrePortaFiscal(), 0);
}

TEST_F(EpsonTeste, SubstituicoesDoProprietarioNoCampo17)
{
    simecf::AlteraEstado([](simecf::Estado& e) { e.identidade.substituicoes = 3; });
    // The port opened by SetUp has to be released first, or OpenSerialPort would answer 2.
    ASSERT_EQ(Funcao<int (*)()>(Interface(), "EPSON_Serial_Fechar_Porta")(), 0);
    ASSERT_EQ(Funcao<int (*)(int, int)>(Protocolo(), "OpenSerialPort")(1, 38400), 0);
    ASSERT_EQ(Funcao<int (*)()>(Protocolo(), "PurgeMessage")(), 0);
    // The fields read below come from the reply to this send, so it must succeed before any of
    // them is asked for.
    ASSERT_EQ(Funcao<int (*)()>(Protocolo(), "SendSerialMessage")(), 0);
    EXPECT_EQ(Funcao<int (*)()>(Protocolo(), "GetCommunicationState")(), 1);
    EXPECT_EQ(Funcao<int (*)()>(Protocolo(), "GetLastCommError")(), 0);
    EXPECT_GT(Funcao<int (*)()>(Protocolo(), "GetFieldCounter")(), 5);
    const auto campo = Funcao<int (*)(char*, int*, int)>(Protocolo(), "GetMessageField");
    QByteArray buffer(40, ' ');
    int tamanho = 0;
    // tamanho brings back the field's length, so only that many bytes of the 40 are compared.
    ASSERT_EQ(campo(buffer.data(), &tamanho, 17), 0);
    EXPECT_EQ(buffer.left(tamanho), QByteArray("3"));
    // The caller's blanks bound the copy.
    QByteArray curto("    \0GUARDA", 11);
    // The literal is 4 blanks, a NUL and 6 guard letters, 11 bytes in all; the length is given
    // because a NUL would otherwise end it. Only 4 characters fit, so the field is cut to "EP01"
    // and the NUL and guard stay as they were.
    ASSERT_EQ(campo(curto.data(), &tamanho, 1), 0);
    EXPECT_EQ(tamanho, 4);
    EXPECT_EQ(curto, QByteArray("EP01\0GUARDA", 11));
    EXPECT_NE(campo(buffer.data(), &tamanho, 40), 0) << "no such field";

    simecf::AlteraEstado([](simecf::Estado& e) { e.desligada = true; });
    // With the printer off the send fails and the field counter falls to 0, so fields of the
    // earlier reply are no longer offered as if they were new.
    EXPECT_NE(Funcao<int (*)()>(Protocolo(), "SendSerialMessage")(), 0);
    EXPECT_EQ(Funcao<int (*)()>(Protocolo(), "GetCommunicationState")(), 0);
    EXPECT_EQ(Funcao<int (*)()>(Protocolo(), "GetFieldCounter")(), 0);
}

} // namespace
