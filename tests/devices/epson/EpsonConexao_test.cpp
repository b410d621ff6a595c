// The Epson connection over libInterfaceEpson.so, libEpsonFiscalProtocol.so and the
// simulated printer: loading and the port, a failed call shown in the printer's words, the
// status queries, and the owner-substitution count read through the message layer.
#include "devices/epson/ComponenteEpson.h"

#include "core/config/classParamEcf.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <gtest/gtest.h>

namespace {

const QDateTime kAgora(QDate(2024, 3, 15), QTime(10, 0));

// The simulated printer is steered and inspected through a JSON state file in the test's own
// folder: SetUp writes its identity and clock, Falha adds failures, Chamadas reads back the call
// log. Nothing is loaded until a test calls CopiaBibliotecas and then Carrega, so each test picks
// which libraries exist and what the settings hold at loading.
class EpsonConexao : public ::testing::Test {
protected:
    void SetUp() override
    {
        caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
        // AlteraEstado and LeChamadas get the path as an argument here; the variable carries the
        // same path to code that is not handed it. It must be set before Carrega.
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        // The same folder that CopiaBibliotecas fills, which is why a library that was not copied
        // counts as absent.
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
        simecf::AlteraEstado(
            [](simecf::Estado& e) {
                e.relogio.fixo = kAgora;
                e.identidade.serie = QStringLiteral("EP0123456789AB123");
                e.identidade.firmware = QStringLiteral("01.02.03");
            },
            caminho);
        ctx.params().Impressora.PORTA = QStringLiteral("COM1");
    }
    void TearDown() override
    {
        // The component goes first, while the environment still points at this test's state file.
        epson.reset();
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }

    // QFile::copy does not overwrite, so each library can be copied only once per test. A failed
    // ASSERT leaves only this helper; the test itself goes on.
    void CopiaBibliotecas(bool interface = true, bool protocolo = true)
    {
        if (interface) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_INTERFACEEPSON),
                                    ctx.pasta.Path(QStringLiteral("libInterfaceEpson.so"))));
        }
        if (protocolo) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_EPSONPROTOCOL),
                                    ctx.pasta.Path(QStringLiteral("libEpsonFiscalProtocol.so"))));
        }
    }
    // The loading's failure text; empty when it loaded.
    QString Carrega()
    {
        // The new component is built before the assignment destroys the old one, so a test that
        // loads again and needs the port free must reset epson first.
        epson = std::make_unique<TComponenteEpson>(ctx.driver());
        try {
            epson->Carrega();
        } catch (const ErroCarregaDll& e) {
            return e.Texto();
        }
        return {};
    }
    void Falha(const char* funcao, const char* efeito) const
    {
        simecf::AlteraEstado(
            [&](simecf::Estado& e) {
                // Appended, so failures already waiting stay in place. The tests count on one
                // entry spoiling one call: the next call of the same function works again.
                e.falhas.append({QLatin1String(funcao), 0, 1, QLatin1String(efeito), -1});
            },
            caminho);
    }
    QList<QJsonObject> Chamadas(const char* funcao) const
    {
        // Keeps the log's order, so last() is the latest call. The log grows through the whole
        // test, and the list is empty if the function was never called.
        QList<QJsonObject> r;
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            if (c.value(QStringLiteral("funcao")).toString() == QLatin1String(funcao))
                r << c;
        return r;
    }

    DriverContext ctx;
    QString caminho;
    std::unique_ptr<TComponenteEpson> epson;
};

TEST_F(EpsonConexao, BibliotecasAusentesNomeiamAPrimeira)
{
    const struct {
        bool interface, protocolo;
        const char* nome;
    } casos[] = {{false, false, "InterfaceEpson.DLL"}, {true, false, "EpsonFiscalProtocol.DLL"}};
    // The folder is kept between rows: the first finds neither library and must name the
    // interface, the second adds the interface and the complaint moves on to the protocol. A
    // further row asking for the interface again would fail in the copy.
    for (const auto& c : casos) {
        CopiaBibliotecas(c.interface, c.protocolo);
        EXPECT_EQ(Carrega(), QStringLiteral("Não foi possível carregar a biblioteca %1!\rO ECF pode não funcionar "
                                            "corretamente.")
                                 .arg(QLatin1String(c.nome)));
    }
}

TEST_F(EpsonConexao, PortaPeloNumeroInteiroDepoisDeCOM)
{
    CopiaBibliotecas();
    // COM12 must give 12 and not 1, so the whole number is read. A missing number, a zero and
    // another prefix are all refused at loading.
    const struct {
        const char* porta;
        int numero; // 0: a loading error naming the setting
    } casos[] = {{"COM1", 1}, {"COM12", 12}, {"COM", 0}, {"COM0", 0}, {"LPT1", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porta);
        ctx.params().Impressora.PORTA = QLatin1String(c.porta);
        const QString falha = Carrega();
        epson.reset(); // closes the port for the next row
        if (c.numero == 0) {
            EXPECT_TRUE(falha.contains(QStringLiteral("[IMPRESSORA] PORTA"))) << falha.toStdString();
            continue;
        }
        ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
        // Earlier rows left their own openings in the log, hence last(). It is reached only after
        // a successful load, so there is an entry to read.
        const QJsonArray argumentos =
            Chamadas("EPSON_Serial_Abrir_Porta").last().value(QStringLiteral("argumentos")).toArray();
        EXPECT_EQ(argumentos.at(0).toInt(), 38400);
        EXPECT_EQ(argumentos.at(1).toInt(), c.numero);
    }
}

// The printer's message reaches the operator even with the driver's messages off; with the
// line down (the status query failing too) nothing can be said.
TEST_F(EpsonConexao, FalhaMostraAMensagemDaImpressora)
{
    CopiaBibliotecas();
    ASSERT_TRUE(Carrega().isEmpty());
    ctx.driver().ExibeMensagens = false;
    ctx.mensagens.Expect(QStringLiteral("Parâmetro inválido."), mtInformacao);
    // No failure is injected here: the library itself rejects the arguments, and TrataRetorno
    // turns that into False plus the printer's text.
    EXPECT_FALSE(epson->TrataRetorno(epson->Interface().Sys_Log("", 1)));
    // Settled before the loop, so that a message shown further down cannot stand in for this one.
    ctx.mensagens.VerifyAndClear();

    for (const char* efeito : {"respostaPerdida", "semResposta"}) {
        SCOPED_TRACE(efeito);
        // Two ways to lose the line: a lost reply tied to one function, or a busy state of the
        // printer that is not tied to any function. Both must be over by the second call, which
        // has to succeed.
        if (QLatin1String(efeito) == QLatin1String("respostaPerdida"))
            Falha("EPSON_Sys_Log", efeito);
        else
            simecf::AlteraEstado([](simecf::Estado& e) { e.ocupado = 1; }, caminho);
        EXPECT_FALSE(epson->TrataRetorno(epson->Interface().Sys_Log("/tmp/Log_EPSON", 1)));
        EXPECT_TRUE(epson->TrataRetorno(epson->Interface().Sys_Log("/tmp/Log_EPSON", 1))) << "the line is back";
    }
}

TEST_F(EpsonConexao, ConsultasDeEstado)
{
    CopiaBibliotecas();
    ASSERT_TRUE(Carrega().isEmpty());
    EXPECT_EQ(epson->NumeroSerie(), QStringLiteral("EP0123456789AB123"));
    EXPECT_EQ(epson->VersaoFirmware(), QStringLiteral("01.02.03"));
    // Starts false so that the true checked below can only have been set by Relogio.
    bool consultou = false;
    EXPECT_EQ(epson->Relogio(consultou), kAgora);
    EXPECT_TRUE(consultou);

    EXPECT_FALSE(epson->CupomAberto());
    EXPECT_FALSE(epson->ReducaoPendente());
    // With the clock fixed at 15 March 2024 this puts the movement on the 14th, a day still
    // without its Z.
    simecf::AlteraEstado([](simecf::Estado& e) { e.movimento = kAgora.date().addDays(-1); }, caminho);
    EXPECT_TRUE(epson->ReducaoPendente()) << "yesterday's movement";
    // Back to today, so nothing is pending any more and the True expected at the end can come only
    // from the failed query.
    simecf::AlteraEstado([](simecf::Estado& e) { e.movimento = kAgora.date(); }, caminho);

    // Failed queries: no coupon is known to be open (and nothing is shown), a Z is.
    Falha("EPSON_Obter_Estado_Cupom", "recusa");
    EXPECT_FALSE(epson->CupomAberto());
    Falha("EPSON_Obter_Dados_Jornada", "recusa");
    EXPECT_TRUE(epson->ReducaoPendente());
}

TEST_F(EpsonConexao, SubstituicoesPelaCamadaDeMensagens)
{
    CopiaBibliotecas();
    ASSERT_TRUE(Carrega().isEmpty());
    // The count is written as a number and comes back as text, 12 as "12".
    simecf::AlteraEstado([](simecf::Estado& e) { e.identidade.substituicoes = 12; }, caminho);
    EXPECT_EQ(epson->SubstituicoesProprietario(), QStringLiteral("12"));
    // The message layer opens the serial port by its own call, once, and must have closed it with
    // result 0 before the fiscal library can use it again.
    EXPECT_EQ(Chamadas("OpenSerialPort").size(), 1);
    EXPECT_EQ(Chamadas("CloseSerialPort").last().value(QStringLiteral("resultado")).toInt(), 0);
    EXPECT_EQ(epson->NumeroSerie(), QStringLiteral("EP0123456789AB123")) << "the fiscal port is open again";

    // An exchange that answers nothing gives nothing (not an invented count), and the fiscal
    // port is back all the same.
    simecf::AlteraEstado([](simecf::Estado& e) { e.ocupado = 1; }, caminho);
    EXPECT_EQ(epson->SubstituicoesProprietario(), QString());
    // Reading the serial number needs the fiscal port, so this shows that it is reopened on the
    // failing path as well.
    EXPECT_EQ(epson->NumeroSerie(), QStringLiteral("EP0123456789AB123"));
}

} // namespace
