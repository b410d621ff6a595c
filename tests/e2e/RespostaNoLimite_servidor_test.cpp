// Every key that reads or writes the database, pressed while the till's database server does
// not answer: its process stopped (SIGSTOP, as a hung host or a silent network leave it) or
// killed. The till runs in this process on a database of a private server, with a response
// bound of kLimiteResposta seconds. Each answer the operator gets (a message, or the window the key
// opens) must come within the bound after the key (or after the answer to the message before
// it, which is the operator's next key), plus a margin for a loaded machine that is smaller
// than the bound: a second wait on the server fails it. Once the server is back, the till
// sells again.
#include "CaixaTeclas.h"
#include "LiquidacaoCortada.h"

#include "closing/caixa/forms/SangSupr.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/FindControl.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"
#include "platform/WinIniFile.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace e2e;

namespace {

constexpr int kLimiteResposta = 3;
// Drawing the answer on a loaded machine; well under the bound, so a second wait shows.
constexpr qint64 kMargemRespostaMs = 1500;
constexpr qint64 kPrazoRespostaMs = kLimiteResposta * 1000 + kMargemRespostaMs;

// Each answer with the time since the operator's last action: the key, or the answer to the
// message before it. Yes/no questions are answered by `sim` (no when unset).
struct Respostas {
    Respostas()
        : guarda([this](const QString& texto, int, int botoes) {
              Anota(QString(texto).replace(u'\r', u' '));
              const int resposta = botoes != mbSimNao ? mrOk : sim && sim(texto) ? mrSim : mrNao;
              relogio.restart();
              return resposta;
          })
    {
    }
    void Anota(const QString& resposta)
    {
        const qint64 ms = relogio.isValid() ? relogio.elapsed() : -1;
        std::printf("RESPOSTA %lld ms: %s\n", ms, qPrintable(resposta));
        std::fflush(stdout);
        vistas << resposta;
        tempos << ms;
    }
    // The operator's key: what follows is timed from now.
    void Tecla() { relogio.start(); }
    void Esquece()
    {
        vistas.clear();
        tempos.clear();
        relogio.invalidate();
        sim = {};
    }

    QElapsedTimer relogio;
    QStringList vistas;
    QList<qint64> tempos;
    std::function<bool(const QString&)> sim;
    PresenterGuard guarda;
};

// The window a key opens, when it opens, is its answer too: taken as one and closed.
class JanelaComoResposta {
public:
    JanelaComoResposta(Respostas& r, const char* classe) : respostas_(r), classe_(classe)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->inherits(classe_) || w == vista_)
                return;
            vista_ = w;
            respostas_.Anota(QStringLiteral("janela ") + QLatin1String(classe_));
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        });
        timer_.start(10);
    }

private:
    Respostas& respostas_;
    const char* classe_;
    QPointer<QWidget> vista_;
    QTimer timer_;
};

// How the server fails, and how it comes back.
struct FalhaServidor {
    const char* nome;
    std::function<void(sql::teste::ServidorPrivado&)> corta;
    std::function<bool(sql::teste::ServidorPrivado&)> volta;
};

const FalhaServidor kFalhasServidor[] = {
    {"parado", [](sql::teste::ServidorPrivado& s) { s.Suspende(); },
     [](sql::teste::ServidorPrivado& s) {
         s.Continua();
         return true;
     }},
    {"derrubado", [](sql::teste::ServidorPrivado& s) { s.Derruba(); },
     [](sql::teste::ServidorPrivado& s) { return s.Religa(); }},
    // Restarted while the till stood idle, then stalled: the key's first call finds its
    // attachment gone at once, and the attach it makes again meets the silence.
    {"reiniciado e parado",
     [](sql::teste::ServidorPrivado& s) {
         s.Derruba();
         ASSERT_TRUE(s.Religa());
         s.Suspende();
     },
     [](sql::teste::ServidorPrivado& s) {
         s.Continua();
         return true;
     }},
};

class RespostaNoLimite : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
        RegistraDialogosFiscais();
        // The dial TEF manager answered by its stand-in, and the settlement's documents.
        ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p, [this] {
            plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                .WriteString(QStringLiteral("CONEXAO"), QStringLiteral("TEMPORESPOSTA"),
                             QString::number(kLimiteResposta));
            const std::unique_ptr<TConexaoSql> banco = TConexaoSql::Conecta(p);
            TrocaParaTefDiscado(caixa.pasta, banco.get());
            SemeiaDocumentosLiquidacao(*banco);
        }));
        // Only the keys talk to the server here: the watch would record what they left noted
        // at a time of its own.
        caixa.pdv->TimerPendencias()->stop();
    }

    // The key `aja` types, with the server failed by `falha` when `aja` calls `corta`: every
    // answer within the bound of the action before it, at least one answer; then the server is
    // back and the screen free again.
    void ConfereNoLimite(const FalhaServidor& falha, const char* tecla,
                         const std::function<void(const std::function<void()>& corta)>& aja,
                         const std::function<void()>& depois)
    {
        SCOPED_TRACE(std::string(falha.nome) + ", " + tecla);
        std::printf("CASO %s, %s\n", falha.nome, tecla);
        respostas.Esquece();
        bool cortado = false;
        aja([&] {
            falha.corta(servidor);
            cortado = true;
            respostas.Tecla();
        });
        ASSERT_TRUE(cortado);
        ASSERT_TRUE(falha.volta(servidor));
        EXPECT_FALSE(respostas.vistas.isEmpty()) << "the key gave no answer";
        for (qsizetype i = 0; i < respostas.tempos.size(); ++i)
            EXPECT_LT(respostas.tempos[i], kPrazoRespostaMs) << respostas.vistas[i].toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaMs));
        caixa.pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs));
        if (depois) {
            ASSERT_NO_FATAL_FAILURE(depois());
        }
        respostas.Esquece();
    }

    sql::teste::ServidorPrivado servidor;
    sql::ParametrosConexao p;
    CaixaTeclas caixa;
    tefsim::GerenciadorTef gerenciador{caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/REQ")),
                                       caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/RESP"))};
    tefsim::GerenciadorEmThread emThread{gerenciador};
    Respostas respostas;
};

// A coupon of one item open, and the closing screen opened by F11 for `naTela`; the dialogs it
// opens are the steps `depois` gives the driver.
void NoEncerramento(CaixaTeclas& caixa, const std::function<void(TFPdvEnc*)>& naTela,
                    const std::function<void(ModalDriver&)>& depois = {})
{
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ModalDriver driver;
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        naTela(tela);
        if (tela->isVisible())
            tela->reject();
    });
    if (depois)
        depois(driver);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(driver.Finish());
}

// The first answer names the open coupon `coo`, and says what to do.
void NomeiaOCupom(const Respostas& respostas, const QString& texto, int coo)
{
    ASSERT_FALSE(respostas.vistas.isEmpty());
    EXPECT_TRUE(respostas.vistas.first().contains(texto.arg(coo, 6, 10, QChar(u'0'))))
        << respostas.vistas.first().toStdString();
}

// A button of the functions menu pressed by keys once it opens; the dialogs it opens are the
// driver's next steps.
void BotaoDoMenu(ModalDriver& driver, const char* botao)
{
    driver.Expect<TFFunEcf>([botao](TFFunEcf* menu) {
        auto* b = FindControl<QPushButton>(menu, QLatin1String(botao));
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        if (menu->isVisible())
            QTest::keyClick(KeyTarget(menu), Qt::Key_Escape);
    });
}

TEST_F(RespostaNoLimite, CadaTeclaComOServidorSemResposta)
{
    using Corta = std::function<void()>;
    struct Caso {
        const char* tecla;
        std::function<void(const Corta&)> aja;
        std::function<void()> depois; // with the server back: the till free with no coupon
    };
    const Caso casos[] = {
        {"item",
         [](const Corta& corta) {
             corta();
             CaixaTeclas::Digita(QStringLiteral("000010"));
         }},
        // Typed again at once: the attachment the first left lost is made again, bounded too.
        {"item duas vezes",
         [this](const Corta& corta) {
             corta();
             CaixaTeclas::Digita(QStringLiteral("000010"));
             respostas.Tecla();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             CaixaTeclas::Digita(QStringLiteral("000010"));
         }},
        {"F12",
         [this](const Corta& corta) {
             const JanelaComoResposta menu(respostas, "TFFunEcf");
             corta();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
         }},
        {"F10",
         [this](const Corta& corta) {
             const JanelaComoResposta menu(respostas, "TFMenuFiscal");
             corta();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
         }},
        {"suprimento e nova tentativa",
         [this](const Corta& corta) {
             int tentativas = 0;
             respostas.sim = [&](const QString& texto) {
                 return texto.endsWith(QStringLiteral("Tentar gravar novamente agora?")) && tentativas++ == 0;
             };
             ModalDriver driver;
             BotaoDoMenu(driver, "BtSuprimento");
             driver.Expect<TFSangSupr>([&](TFSangSupr* d) {
                 QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), QStringLiteral("10"));
                 corta();
                 QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                 if (d->isVisible())
                     d->reject();
             });
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
             EXPECT_EQ(tentativas, 2) << "the retry was asked once more";
         }},
        {"Alt+Q da liquidação",
         [this](const Corta& corta) {
             ModalDriver driver;
             BotaoDoMenu(driver, "BtReceber");
             driver.Expect<TFConsultaReceber>([&](TFConsultaReceber* consulta) {
                 auto* codigo = FindControl<QLineEdit>(consulta, QStringLiteral("CodCliente"));
                 codigo->setFocus();
                 QTest::keyClicks(codigo, QStringLiteral("2"));
                 QTest::keyClick(codigo, Qt::Key_Return);
                 FindControl<QPushButton>(consulta, QStringLiteral("BtOk"))->click();
                 FindControl<QCheckBox>(consulta, QStringLiteral("CkSelecao"))->click();
                 corta();
                 Mnemonico(consulta, Qt::Key_Q); // "Li&quidar"
                 if (consulta->isVisible())
                     consulta->reject();
             });
             // The settlement's screen, when it opens, is the answer.
             driver.Expect<TFLiquidaReceber>([this](TFLiquidaReceber* liquidacao) {
                 respostas.Anota(QStringLiteral("janela TFLiquidaReceber"));
                 liquidacao->reject();
             });
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
         },
         {}},
        {"F12 do encerramento",
         [this](const Corta& corta) {
             int coo = 0;
             NoEncerramento(caixa, [&](TFPdvEnc* tela) {
                 coo = caixa.Impressora().cupom ? caixa.Impressora().cupom->coo : 0;
                 DigitaDinheiro(tela, QStringLiteral("50"));
                 corta();
                 QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
             });
             NomeiaOCupom(respostas,
                          QStringLiteral("O cupom %1 não foi encerrado: nada foi impresso e ele continua aberto. Tecle "
                                         "F12 de novo"),
                          coo);
         },
         [this] { EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))); }},
        {"F4 do cartão",
         [this](const Corta& corta) {
             NoEncerramento(
                 caixa, [](TFPdvEnc* tela) { QTest::keyClick(KeyTarget(tela), Qt::Key_F8); },
                 [&](ModalDriver& driver) {
                     driver.Expect<TFEncCartao>([&](TFEncCartao* d) {
                         auto* rede = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
                         rede->setFocus();
                         QTest::keyClicks(rede, kRede);
                         QTest::keyClick(rede, Qt::Key_Return);
                         corta();
                         QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                         if (d->isVisible())
                             d->close();
                     });
                 });
         },
         [this] { EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))); }},
    };
    for (const FalhaServidor& falha : kFalhasServidor)
        for (const Caso& caso : casos)
            ASSERT_NO_FATAL_FAILURE(ConfereNoLimite(falha, caso.tecla, caso.aja, caso.depois));
}

} // namespace
