// The dial TEF client against tefsim running as a process of its own, and the recovery of
// a till killed in the middle of a transaction: the next start finds the kept response
// and undoes it at the manager.
#include "closing/kit/EsperaFila.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/tela/InicioPdv.h"
#include "harness/ChildTest.h"
#include "harness/Espera.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/TefsimProcesso.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "services/ClassTefDiscado.h"
#include "services/forms/JanelaMensagemTef.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The variable marks the process as a child. Without it the two `TefDiscadoFilho` tests skip
// themselves, so a normal run of the suite does not kill itself. For `AprovaECai` its value is
// also the manager number.
const char* const kFilho = "VORPANE_TEF_FILHO";
const QString kIdTransacao = QStringLiteral("0000000041");

// The protocol's seconds a quarter as long: the manager program steps every 20 ms.
class TemporizadorCurto : public ITemporizadorEspera {
public:
    // Runs at the start of each wait, before the sleep, so that a test can act at a chosen moment
    // of the protocol.
    std::function<void()> aoAguardar;
    void Aguarda(int ms) override
    {
        if (aoAguardar)
            aoAguardar();
        // Whole-number division: 1000 ms becomes 250 ms, and a wait under 4 ms does not sleep at
        // all. Pending events are still handled afterwards.
        QThread::msleep(static_cast<unsigned long>(ms / 4));
        QCoreApplication::processEvents();
    }
};

// Manager 1 maps to TEF_DIAL and every other number to TEF_DISC. The path is resolved at the
// moment of the call, so the tests create their base folder before the manager.
QString PastaGerenciador(int bandeira)
{
    return plataforma::CaminhoBase(bandeira == 1 ? QStringLiteral("drives/c/TEF_DIAL")
                                                 : QStringLiteral("drives/c/TEF_DISC"));
}

// tefsim serving one manager's folders for the test's lifetime.
class Gerenciador : public TefsimProcesso {
public:
    Gerenciador(int bandeira, const QString& cenarios) : TefsimProcesso(PastaGerenciador(bandeira), cenarios) {}
};

bool Existe(const char* nome)
{
    return QFile::exists(plataforma::CaminhoBase(QString::fromLatin1(nome)));
}

} // namespace

TEST(TefDiscadoProcesso, CartaoAprovadoEConfirmado)
{
    TempBaseFolder base;
    Gerenciador gerenciador(1, QStringLiteral("aprova\n"));
    ASSERT_TRUE(gerenciador.Pronto());
    TTefDiscado tef(std::make_unique<TemporizadorCurto>());
    MessageScript script;
    script.Expect(QStringLiteral("TRANSACAO APROVADA"), mtInformacao);
    ASSERT_TRUE(tef.ExecutaTransacaoTef(1, kIdTransacao, QStringLiteral("000123"), 12.34));
    EXPECT_EQ(tef.Comprovante.size(), 4);
    ASSERT_TRUE(tef.ConfirmaTransacaoTef(1));
    // The manager runs in another process, so the test waits for the fourth request before
    // indexing the list. The four are a probe, the sale, another probe and the confirmation, which
    // is why the sale is at 1 and the confirmation at 3.
    ASSERT_TRUE(gerenciador.Tomou(4));
    QStringList falhas;
    const auto requisicoes = gerenciador.Requisicoes(&falhas);
    EXPECT_EQ(requisicoes[1].operacao, QStringLiteral("CRT"));
    EXPECT_EQ(requisicoes[3].operacao, QStringLiteral("CNF"));
    // The confirmation carries an identifier of its own, one above the 0000000041 given to the
    // sale.
    EXPECT_EQ(requisicoes[3].campos.value("001-000"), QStringLiteral("0000000042"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'|').toStdString();
    EXPECT_FALSE(Existe("TEF_ZUV.TXT"));
}

// The program's own pieces end to end: the event-loop timer with its real seconds, the
// manager on a thread, and the real window closed by its own timer.
TEST(TefDiscadoProcesso, GerenciadorEmThreadComOsTemporizadoresReais)
{
    TempBaseFolder base;
    // No tefsim process is started here, so the request and response folders are made by hand
    // before the manager object receives their paths.
    for (const char* p : {"drives/c/TEF_DIAL/REQ", "drives/c/TEF_DIAL/RESP"})
        QDir().mkpath(base.Path(QString::fromLatin1(p)));
    tefsim::GerenciadorTef gerenciador(base.Path(QStringLiteral("drives/c/TEF_DIAL/REQ")),
                                       base.Path(QStringLiteral("drives/c/TEF_DIAL/RESP")));
    // The window opener is shared by the whole process. The previous one is kept so that it can be
    // put back for the tests that follow.
    const AbreJanelaMensagemTef anterior = DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
    {
        tefsim::GerenciadorEmThread emThread(gerenciador);
        TTefDiscado tef;
        MessageScript script;
        // The script is empty because the approval text goes to the real window, not to a message
        // box.
        ASSERT_TRUE(tef.ExecutaTransacaoTef(1, kIdTransacao, QStringLiteral("000123"), 12.34));
        EXPECT_TRUE(tef.MensagemAberta);
        // The window is closed by a timer on this thread, which fires only while events are
        // processed. Waiting without `processEvents` would leave it open until the limit.
        EXPECT_TRUE(AguardaCondicao([&tef] {
            QCoreApplication::processEvents();
            return !tef.MensagemAberta;
        }));
        ASSERT_TRUE(tef.ConfirmaTransacaoTef(1));
        EXPECT_TRUE(AguardaCondicao([&gerenciador] { return gerenciador.Operacoes().size() == 4; }));
    }
    DefineAberturaJanelaMensagemTef(anterior);
    EXPECT_EQ(gerenciador.Operacoes(), (QStringList{"ATV", "CRT", "ATV", "CNF"}));
    EXPECT_TRUE(gerenciador.Falhas().isEmpty()) << gerenciador.Falhas().join(u'|').toStdString();
}

// The child: an approved card sale, then the till dies before CNF or NCN.
TEST(TefDiscadoFilho, AprovaECai)
{
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "runs as the child of TefDiscadoProcesso";
    const int bandeira = qEnvironmentVariableIntValue(kFilho);
    TTefDiscado tef(std::make_unique<TemporizadorCurto>());
    MessageScript script;
    script.Expect(QStringLiteral("TRANSACAO APROVADA"), mtInformacao);
    ASSERT_TRUE(tef.ExecutaTransacaoTef(bandeira, kIdTransacao, QStringLiteral("000123"), 12.34));
    // SIGKILL cannot be caught and runs no destructors, so the marker and the backup stay on disk
    // just as a power cut would leave them.
    std::raise(SIGKILL);
}

// The child: killed while it waits for a response that never comes.
TEST(TefDiscadoFilho, CaiAguardando)
{
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "runs as the child of TefDiscadoProcesso";
    auto temporizador = std::make_unique<TemporizadorCurto>();
    int esperasComMarcador = 0;
    temporizador->aoAguardar = [&] {
        // Waits count only while the marker exists, because the increment is skipped otherwise.
        // The kill therefore comes at the fourth wait with the marker on disk, not during the
        // probe that comes before it.
        if (Existe("TEF_ZUV.TXT") && ++esperasComMarcador == 4)
            std::raise(SIGKILL);
    };
    TTefDiscado tef(std::move(temporizador));
    MessageScript script;
    tef.ExecutaTransacaoTef(1, kIdTransacao, QStringLiteral("000123"), 12.34);
    ADD_FAILURE() << "the child should have been killed";
}

TEST(TefDiscadoProcesso, QuedaDepoisDeAprovadoDesfeitaNaPartida)
{
    const struct {
        const char* nome;
        int bandeira;
        bool avisaPendente;
    } casos[] = {{"disc avisa", 2, true}, {"dial sem aviso", 1, false}};
    for (const auto& c : casos) {
        SaleEnvironment ambiente(
            QString(SaleEnvironment::DefaultIni())
                .replace(QStringLiteral("[LOCALCONFIG]\n"), QStringLiteral("[LOCALCONFIG]\nLOG=SIM\n")));
        // The same manager serves the child and the recovery, so its request count runs on: two
        // requests from the child and three from the restart make five.
        Gerenciador gerenciador(c.bandeira, QStringLiteral("aprova\n"));
        ASSERT_TRUE(gerenciador.Pronto()) << c.nome;
        const ChildRun filho = RunChildTest(kFilho, QStringLiteral("TefDiscadoFilho.AprovaECai"), ambiente.pasta.Path(),
                                            kLimiteEsperaMs, QString::number(c.bandeira));
        ASSERT_TRUE(filho.crashed) << c.nome << filho.output.toStdString();
        ASSERT_TRUE(Existe("TEF_ZUV.TXT")) << c.nome;
        // The backup's extension is the manager number, so the restart can tell which manager to
        // send the undo to.
        ASSERT_TRUE(QFile::exists(plataforma::CaminhoBase(QStringLiteral("BKPTEF/INTPOS_BACKUP.%1").arg(c.bandeira))));

        TParamTef& t = ambiente.params().Tef;
        t.TIPOTEF = 1;
        t.USAGERENCDIAL = c.bandeira == 1;
        t.USAGERENCDISC = c.bandeira == 2;
        // This client is new and holds nothing of the child's sale in memory. What it reports and
        // undoes can come only from the files left on disk.
        Contexto().InstalaTef(std::make_unique<TTefDiscado>(std::make_unique<TemporizadorCurto>()));
        {
            MessageScript script;
            // Only the second manager's case expects this extra notice, and it must come before
            // the cancellation message, since the script checks the order.
            if (c.avisaPendente)
                script.Expect(QStringLiteral("- Existe uma transação pendente e a mesma NÃO será confirmada\r- Rede: "
                                             "REDECARD\r- Documento: 000123456\r- Valor: 12,34"),
                              mtInformacao);
            // The coupon it paid is named, and what the operator does now.
            script.Expect(
                QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\r"
                               "Valor: 12,34\rEla pagava o cupom 000123, que fica como foi impresso: cobre "
                               "do cliente esse valor de outra forma. Se o comprovante do cartão foi impresso, "
                               "ele não vale: o cartão do cliente não foi cobrado."),
                mtInformacao);
            TInicioPdv inicio;
            EXPECT_TRUE(inicio.VerificaGerenciadoresTef()) << c.nome << ": the start goes on";
        }
        EXPECT_FALSE(Existe("TEF_ZUV.TXT")) << c.nome;
        // All three numbers are checked, although each case leaves only one backup, so a file left
        // under another number would also fail.
        for (int n = 1; n <= 3; ++n)
            EXPECT_FALSE(QFile::exists(plataforma::CaminhoBase(QStringLiteral("BKPTEF/INTPOS_BACKUP.%1").arg(n))));
        ASSERT_TRUE(gerenciador.Tomou(5)) << c.nome; // ATV CRT (child), ATV (probe), ATV NCN
        QStringList falhas;
        const auto requisicoes = gerenciador.Requisicoes(&falhas);
        EXPECT_EQ(requisicoes.back().operacao, QStringLiteral("NCN")) << c.nome;
        EXPECT_EQ(requisicoes.back().campos.value("001-000"), QStringLiteral("0000000042")) << c.nome;
        EXPECT_TRUE(falhas.isEmpty()) << c.nome << falhas.join(u'|').toStdString();
    }
}

TEST(TefDiscadoProcesso, QuedaAguardandoRespostaApagaOMarcador)
{
    TempBaseFolder base;
    // Logging has to be on, because the last assertion looks for the marker's removal in the log
    // file.
    base.WriteIni(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("[LOCALCONFIG]\nLOG=SIM"));
    Gerenciador gerenciador(1, QStringLiteral("sem-resposta\n"));
    ASSERT_TRUE(gerenciador.Pronto());
    // No value is passed for the variable, as this child always uses manager 1 and only checks
    // that the variable is not empty.
    const ChildRun filho =
        RunChildTest(kFilho, QStringLiteral("TefDiscadoFilho.CaiAguardando"), base.Path(), kLimiteEsperaMs);
    ASSERT_TRUE(filho.crashed) << filho.output.toStdString();
    ASSERT_TRUE(Existe("TEF_ZUV.TXT"));

    TTefDiscado tef(std::make_unique<TemporizadorCurto>());
    MessageScript script;
    // The question itself does the cleaning: with a marker but no response received, nothing is
    // pending, and the call removes the marker before answering false.
    EXPECT_FALSE(tef.TransacaoPendente());
    EXPECT_FALSE(Existe("TEF_ZUV.TXT"));
    QFile log(base.Path(QStringLiteral("VORPANEECF.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is written in code page 1252, so it is decoded before the text is searched.
    EXPECT_TRUE(plataforma::DeCp1252(log.readAll()).contains(QStringLiteral("o marcador foi apagado")));
}
