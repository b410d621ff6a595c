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
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/FormMessage.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/tela/forms/PdvFisc.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/FindControl.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"
#include "harness/TeclasAdiantadas.h"
#include "platform/WinIniFile.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

constexpr int kLimiteResposta = 3;
// Drawing the answer on a loaded machine; well under the bound, so a second wait shows.
constexpr qint64 kMargemRespostaMs = 1500;
constexpr qint64 kPrazoRespostaMs = kLimiteResposta * 1000 + kMargemRespostaMs;

// Each answer with the time since the operator's last action: the key, or the answer to the
// message before it; and with the time since the last key, for keys typed all at once.
// Yes/no questions are answered by `sim` (no when unset); `apresenta`, when set, shows each
// message and gives its answer.
struct Respostas {
    Respostas()
        : guarda([this](const QString& texto, int tipo, int botoes) {
              Anota(QString(texto).replace(u'\r', u' '));
              const int resposta = apresenta            ? apresenta(texto, tipo, botoes)
                                   : botoes != mbSimNao ? mrOk
                                   : sim && sim(texto)  ? mrSim
                                                        : mrNao;
              relogio.restart();
              return resposta;
          })
    {
    }
    void Anota(const QString& resposta)
    {
        const qint64 ms = relogio.isValid() ? relogio.elapsed() : -1;
        const qint64 desde = tecla.isValid() ? tecla.elapsed() : -1;
        std::printf("RESPOSTA %lld ms (%lld ms desde a tecla): %s\n", ms, desde, qPrintable(resposta));
        std::fflush(stdout);
        vistas << resposta;
        tempos << ms;
        desdeTecla << desde;
    }
    // The operator's key: what follows is timed from now.
    void Tecla()
    {
        relogio.start();
        tecla.start();
    }
    void Esquece()
    {
        vistas.clear();
        tempos.clear();
        desdeTecla.clear();
        relogio.invalidate();
        tecla.invalidate();
        sim = {};
        apresenta = {};
    }

    QElapsedTimer relogio;
    QElapsedTimer tecla;
    QStringList vistas;
    QList<qint64> tempos;
    QList<qint64> desdeTecla;
    std::function<bool(const QString&)> sim;
    ApresentadorMensagem apresenta;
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

// A test for each way the server fails, so that a loaded machine stretches each one's keys
// only, not all of them in one limit.
class RespostaNoLimite : public ::testing::TestWithParam<FalhaServidor> {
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

    // Keys typed all at once, with the server failed: each of them answered, the answers from
    // `de` on being `n`, every one of them within one bound of the keys. A key that waited on
    // the server again, as if it had not just been found failed, answers a bound too late.
    void RespondidasNoLimiteDasTeclas(qsizetype de, qsizetype n)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return respostas.vistas.size() >= de + n; }, kEsperaMs))
            << respostas.vistas.join(u'\n').toStdString();
        QCoreApplication::processEvents();
        ASSERT_EQ(respostas.vistas.size(), de + n) << respostas.vistas.join(u'\n').toStdString();
        for (qsizetype i = de; i < de + n; ++i)
            EXPECT_LT(respostas.desdeTecla[i], kPrazoRespostaMs) << respostas.vistas[i].toStdString();
    }

    // Three codes typed at once as a scanner types them, each answer shown in the program's own
    // box and closed by the F4 typed once it is on screen. The window system gives the screen
    // behind its activation back a moment after each box has gone, later on a loaded machine,
    // and hands the program no window active meanwhile: the codes held until then are answered
    // all the same. The answers from `de` on are the three codes'.
    void TresCodigosNasCaixas(qsizetype de)
    {
        respostas.apresenta = [](const QString& texto, int tipo, int botoes) {
            const int resposta = ApresentaFormMessage(texto, tipo, botoes);
            QCoreApplication::processEvents(); // the offscreen platform gives it back at once
            {
                // A window active for a moment and gone leaves none active.
                QWidget passagem;
                passagem.show();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&passagem));
            }
            EXPECT_EQ(QApplication::activeWindow(), nullptr);
            return resposta;
        };
        ModalDriver driver;
        for (int i = 0; i < 3; ++i)
            driver.Expect<TFFormMessage>([](TFFormMessage* caixa) { QTest::keyClick(caixa, Qt::Key_F4); });
        for (int i = 0; i < 3; ++i)
            DigitaAdiantado(QStringLiteral("000010"));
        EXPECT_TRUE(driver.Finish()) << respostas.vistas.join(u'\n').toStdString();
        respostas.apresenta = {};
        ASSERT_NO_FATAL_FAILURE(RespondidasNoLimiteDasTeclas(de, 3));
    }

    // An item typed whose commit meets the server failed by `corta`, once the printer took it.
    void CortaAGravacaoDoItem(const std::function<void()>& corta)
    {
        bool respondido = false;
        {
            const CorteNaConfirmacaoDoItem corte(*DmPdvFisc()->RetornaConexaoLocal(), corta);
            ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
            respondido = QTest::qWaitFor([this] { return !respostas.vistas.isEmpty(); }, kEsperaMs);
            ASSERT_TRUE(corte.Cortado()) << "the item's commit was not met: " << caixa.Diagnostico();
        }
        ASSERT_TRUE(respondido);
    }
    // The server back, the till's watch decides the item by itself: kept, or cancelled on the
    // printer; either way the open coupon's paper and its rows in the database agree.
    void DecideOItemNaVolta()
    {
        respostas.Esquece();
        QTimer& vigia = *caixa.pdv->TimerPendencias();
        vigia.start();
        const bool decidido = QTest::qWaitFor(
            [this] {
                return std::any_of(respostas.vistas.cbegin(), respostas.vistas.cend(), [](const QString& v) {
                    return v.startsWith(QStringLiteral("O item 001 (000010 - "))
                           && (v.contains(QStringLiteral("foi gravado no banco de dados e continua no cupom"))
                               || v.contains(QStringLiteral("não foi gravado no banco de dados e foi cancelado na "
                                                            "impressora")));
                });
            },
            4 * kEsperaMs);
        vigia.stop();
        ASSERT_TRUE(decidido) << respostas.vistas.join(u'\n').toStdString();
        EXPECT_EQ(InformacaoDe(caixa.pdv.get()).toStdString(), "Realizando venda...");
        const simecf::Estado papel = caixa.Impressora();
        ASSERT_TRUE(papel.cupom);
        QStringList noPapel;
        for (const simecf::Item& item : papel.cupom->itens)
            if (!item.cancelado)
                noPapel << QString::number(item.numero);
        const std::unique_ptr<TConexaoSql> banco = TConexaoSql::Conecta(p);
        const QString cupom = QString::number(papel.cupom->coo).rightJustified(6, u'0');
        QStringList noBanco;
        for (const QString& item :
             Colunas(ConsultaEm(*banco, QStringLiteral("select Item from VendPdv where Cupom = '%1' and Flag = 'S' "
                                                       "and Cancelado = 'N' order by Item")
                                            .arg(cupom)),
                     {"ITEM"}))
            noBanco << QString::number(item.toInt());
        EXPECT_EQ(noBanco, noPapel) << respostas.vistas.join(u'\n').toStdString();
        std::printf("ITEM DECIDIDO %s\n", noPapel.isEmpty() ? "cancelado" : "gravado");
    }

    // ... and then the coupon, with one item more, closed: whether the undecided item stayed
    // on it or was cancelled.
    void DecideOItemEEncerra()
    {
        ASSERT_NO_FATAL_FAILURE(DecideOItemNaVolta());
        ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
        ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
        EXPECT_TRUE(caixa.Encerra(QStringLiteral("50")));
    }

    // The settlement's first answer, after its commit failed: which settlement, and that the
    // till records it by itself.
    void NomeiaALiquidacaoAnotada() const
    {
        const auto recibo = std::find_if(respostas.vistas.cbegin(), respostas.vistas.cend(), [](const QString& v) {
            return v.startsWith(QStringLiteral("O recibo da liquidação"));
        });
        ASSERT_NE(recibo, respostas.vistas.cend()) << respostas.vistas.join(u'\n').toStdString();
        const QString& primeira = *recibo;
        EXPECT_TRUE(primeira.startsWith(QStringLiteral("O recibo da liquidação do cliente 00000002 - ")))
            << primeira.toStdString();
        EXPECT_TRUE(primeira.contains(QStringLiteral("Ela ficou anotada e será gravada assim que o banco de dados "
                                                     "aceitar gravações")))
            << primeira.toStdString();
        EXPECT_FALSE(primeira.contains(QStringLiteral("tentará conectar de novo"))) << primeira.toStdString();
    }
    // The server back, the till's watch records the settlement it noted.
    void GravaALiquidacaoAnotada()
    {
        QTimer& vigia = *caixa.pdv->TimerPendencias();
        vigia.start();
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return std::any_of(respostas.vistas.cbegin(), respostas.vistas.cend(), [](const QString& v) {
                    return v.contains(QStringLiteral("foram gravados agora"))
                           && v.contains(QStringLiteral("liquidação"));
                });
            },
            4 * kEsperaMs))
            << respostas.vistas.join(u'\n').toStdString();
        vigia.stop();
        ConfereDocumentosQuitados();
    }
    // Customer 2's documents paid once each, read from the database; then open again for the
    // next settlement.
    void ConfereDocumentosQuitados() const
    {
        const std::unique_ptr<TConexaoSql> banco = TConexaoSql::Conecta(p);
        EXPECT_EQ(Colunas(ConsultaEm(*banco, QStringLiteral("select * from DocuRec where CodCliente = '00000002' "
                                                            "and CodDocto in ('12/1', '13/1') order by CodDocto")),
                          {"CODDOCTO", "SITUACAO", "VALORPAGO"})
                      .join(u'|')
                      .toStdString(),
                  "12/1 2 60|13/1 2 40");
        EXPECT_EQ(Colunas(ConsultaEm(*banco, QStringLiteral("select * from Movirec where CodCliente = '00000002' "
                                                            "order by CodDocto")),
                          {"CODDOCTO", "VALORMOV"})
                      .join(u'|')
                      .toStdString(),
                  "12/1 60|13/1 40");
        banco->ExecutaDireto(QStringLiteral("DELETE FROM Movirec WHERE CodCliente = '00000002'"));
        banco->ExecutaDireto(
            QStringLiteral("UPDATE DocuRec SET Situacao = '1', ValorPago = 0 WHERE CodCliente = '00000002'"));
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

// The settlement's consultation opened from the functions menu: customer 2's documents all
// marked, `antes` acting, then "Li&quidar"; the settlement's screen is the driver's next step.
void ConsultaELiquida(ModalDriver& driver, const std::function<void()>& antes = {})
{
    BotaoDoMenu(driver, "BtReceber");
    driver.Expect<TFConsultaReceber>([antes](TFConsultaReceber* consulta) {
        auto* codigo = FindControl<QLineEdit>(consulta, QStringLiteral("CodCliente"));
        codigo->setFocus();
        QTest::keyClicks(codigo, QStringLiteral("2"));
        QTest::keyClick(codigo, Qt::Key_Return);
        FindControl<QPushButton>(consulta, QStringLiteral("BtOk"))->click();
        FindControl<QCheckBox>(consulta, QStringLiteral("CkSelecao"))->click();
        if (antes)
            antes();
        Mnemonico(consulta, Qt::Key_Q); // "Li&quidar"
        if (consulta->isVisible())
            consulta->reject();
    });
}

// ... and the settlement's screen takes `teclas`, the dialogs they open being the driver's next
// steps.
void LiquidaComTeclas(ModalDriver& driver, std::initializer_list<Qt::Key> teclas)
{
    ConsultaELiquida(driver);
    driver.Expect<TFLiquidaReceber>([teclas = std::vector<Qt::Key>(teclas)](TFLiquidaReceber* liquidacao) {
        for (const Qt::Key tecla : teclas)
            QTest::keyClick(KeyTarget(liquidacao), tecla);
        if (liquidacao->isVisible())
            liquidacao->reject();
    });
}

// The card dialog's step: the demo's network, Enter, `corta`, then F4.
void CartaoComCorte(ModalDriver& driver, const std::function<void()>& corta)
{
    driver.Expect<TFEncCartao>([corta](TFEncCartao* d) {
        auto* rede = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
        rede->setFocus();
        QTest::keyClicks(rede, kRede);
        QTest::keyClick(rede, Qt::Key_Return);
        if (corta)
            corta();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        if (d->isVisible())
            d->close();
    });
}

TEST_P(RespostaNoLimite, CadaTeclaComOServidorSemResposta)
{
    using Corta = std::function<void()>;
    struct Caso {
        const char* tecla;
        std::function<void(const Corta&)> aja;
        std::function<void()> depois; // with the server back: the till free with no coupon
    };
    const Caso casos[] = {
        {"item",
         [this](const Corta& corta) {
             corta();
             CaixaTeclas::Digita(QStringLiteral("000010"));
             ASSERT_FALSE(respostas.vistas.isEmpty());
             EXPECT_TRUE(respostas.vistas.first().startsWith(
                 QStringLiteral("O item 000010 não foi vendido. Registre o item de novo quando o banco de dados "
                                "responder. Motivo: Conexão com o banco de dados perdida")))
                 << respostas.vistas.first().toStdString();
         }},
        // Three codes typed at once as a scanner types them, on a coupon already open: the first
        // waits on the server, the other two are refused at once with the same cause.
        {"três códigos de uma vez",
         [this](const Corta& corta) {
             ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
             ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
             const QString cupom = QString::number(caixa.Impressora().cupom->coo).rightJustified(6, u'0');
             corta();
             ASSERT_NO_FATAL_FAILURE(TresCodigosNasCaixas(0));
             for (const QString& resposta : std::as_const(respostas.vistas)) {
                 EXPECT_TRUE(resposta.startsWith(
                     QStringLiteral("O item 000010 não foi vendido; o cupom %1 continua aberto").arg(cupom)))
                     << resposta.toStdString();
                 EXPECT_TRUE(resposta.contains(QStringLiteral("Motivo: Conexão com o banco de dados perdida")))
                     << resposta.toStdString();
             }
             EXPECT_EQ(caixa.Impressora().cupom->itens.size(), 1) << "nothing else reached the coupon";
         },
         [this] { EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))); }},
        // Typed again at once: the attachment the first left lost is made again, bounded too.
        {"item duas vezes",
         [this](const Corta& corta) {
             corta();
             CaixaTeclas::Digita(QStringLiteral("000010"));
             respostas.Tecla();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             CaixaTeclas::Digita(QStringLiteral("000010"));
         }},
        // The item's commit goes to the failed server after the printer took the item: the
        // operator hears of the item in one bound, and so of each key that would change the
        // coupon meanwhile; with the server back the till's watch decides it by itself.
        {"item com a gravação cortada",
         [this](const Corta& corta) {
             ASSERT_NO_FATAL_FAILURE(CortaAGravacaoDoItem(corta));
             ASSERT_FALSE(respostas.vistas.isEmpty());
             EXPECT_TRUE(respostas.vistas.first().startsWith(QStringLiteral("O item 001 (000010 - ")))
                 << respostas.vistas.first().toStdString();
             EXPECT_TRUE(respostas.vistas.first().contains(
                 QStringLiteral("foi impresso, mas ainda não se sabe se foi gravado no banco de dados")))
                 << respostas.vistas.first().toStdString();
             EXPECT_EQ(InformacaoDe(caixa.pdv.get()).toStdString(), "Item 001 aguardando gravação!");
             for (const auto& tecla : std::initializer_list<std::function<void()>>{
                      [] { CaixaTeclas::Digita(QStringLiteral("000010")); },
                      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11); },
                      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12); }}) {
                 const qsizetype antes = respostas.vistas.size();
                 respostas.Tecla();
                 tecla();
                 ASSERT_EQ(respostas.vistas.size(), antes + 1) << respostas.vistas.join(u'\n').toStdString();
                 EXPECT_TRUE(respostas.vistas.last().startsWith(QStringLiteral("O item 001 (000010 - ")))
                     << respostas.vistas.last().toStdString();
                 EXPECT_TRUE(respostas.vistas.last().contains(QStringLiteral("não recebe itens")))
                     << respostas.vistas.last().toStdString();
             }
             EXPECT_EQ(caixa.Impressora().cupom->itens.size(), 1) << "nothing else reached the coupon";
         },
         [this] { DecideOItemEEncerra(); }},
        // With the item undecided, three codes typed at once: the first asks the server once
        // more, the other two are refused at once naming the item.
        {"três códigos com o item incerto",
         [this](const Corta& corta) {
             ASSERT_NO_FATAL_FAILURE(CortaAGravacaoDoItem(corta));
             const qsizetype antes = respostas.vistas.size();
             respostas.Tecla();
             ASSERT_NO_FATAL_FAILURE(TresCodigosNasCaixas(antes));
             for (qsizetype i = antes; i < respostas.vistas.size(); ++i) {
                 EXPECT_TRUE(respostas.vistas[i].startsWith(QStringLiteral("O item 001 (000010 - ")))
                     << respostas.vistas[i].toStdString();
                 EXPECT_TRUE(respostas.vistas[i].contains(QStringLiteral("não recebe itens")))
                     << respostas.vistas[i].toStdString();
             }
             EXPECT_EQ(caixa.Impressora().cupom->itens.size(), 1) << "nothing else reached the coupon";
         },
         [this] { DecideOItemEEncerra(); }},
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
             ConsultaELiquida(driver, corta);
             // The settlement's screen, when it opens, is the answer.
             driver.Expect<TFLiquidaReceber>([this](TFLiquidaReceber* liquidacao) {
                 respostas.Anota(QStringLiteral("janela TFLiquidaReceber"));
                 liquidacao->reject();
             });
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
         },
         {}},
        // Nothing goes to the card manager; the settlement's card is charged once the server is back.
        {"F4 do cartão da liquidação",
         [this](const Corta& corta) {
             const qsizetype cobrancas = gerenciador.Operacoes().count(QStringLiteral("CRT"));
             ModalDriver driver;
             LiquidaComTeclas(driver, {Qt::Key_F8});
             CartaoComCorte(driver, corta);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
             ASSERT_FALSE(respostas.vistas.isEmpty());
             EXPECT_TRUE(respostas.vistas.first().contains(
                 QStringLiteral("O cartão não foi cobrado: nenhum pedido de cobrança foi enviado. A liquidação do "
                                "cliente 00000002 - ")))
                 << respostas.vistas.first().toStdString();
             EXPECT_TRUE(respostas.vistas.first().contains(
                 QStringLiteral("continua aberta, sem nenhum documento quitado, com o mesmo valor a pagar. Tecle F4 "
                                "de novo")))
                 << respostas.vistas.first().toStdString();
             EXPECT_EQ(gerenciador.Operacoes().count(QStringLiteral("CRT")), cobrancas);
         },
         [this] {
             const qsizetype cobrancas = gerenciador.Operacoes().count(QStringLiteral("CRT"));
             ASSERT_NO_FATAL_FAILURE(LiquidaPorTeclas(caixa.pdv.get(), true));
             EXPECT_EQ(gerenciador.Operacoes().count(QStringLiteral("CRT")), cobrancas + 1);
             ConfereDocumentosQuitados();
         }},
        // The settlement's commit meets the failed server once its receipt (and the card's
        // voucher) printed: the answer names the settlement and says it is recorded later.
        {"F12 da liquidação em dinheiro",
         [this](const Corta& corta) {
             const ImpressoraRetida retida("Bematech_FI_FechaComprovanteNaoFiscalVinculado", "seguraDepois", corta);
             ModalDriver driver;
             LiquidaComTeclas(driver, {Qt::Key_F3, Qt::Key_F12});
             driver.Expect<TFEncDinheiro>([](TFEncDinheiro* d) {
                 auto* edit = FindControl<QLineEdit>(d, QStringLiteral("EdtDinheiro"));
                 edit->setFocus();
                 edit->selectAll();
                 QTest::keyClicks(edit, QStringLiteral("100"));
                 QTest::keyClick(KeyTarget(d), Qt::Key_F4);
             });
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
             NomeiaALiquidacaoAnotada();
         },
         [this] { GravaALiquidacaoAnotada(); }},
        {"F12 da liquidação no cartão",
         [this](const Corta& corta) {
             // The card is confirmed to its manager between the voucher and the commit: what
             // the commit's answer takes is timed from the confirmation on.
             const qsizetype confirmacoes = gerenciador.Operacoes().count(QStringLiteral("CNF"));
             const ImpressoraRetida retida("Bematech_FI_FechaRelatorioGerencial", "seguraDepois", corta, [&] {
                 const QDeadlineTimer limite(kEsperaMs);
                 while (gerenciador.Operacoes().count(QStringLiteral("CNF")) == confirmacoes && !limite.hasExpired())
                     std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 respostas.Tecla();
             });
             ModalDriver driver;
             LiquidaComTeclas(driver, {Qt::Key_F8});
             CartaoComCorte(driver, {});
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
             EXPECT_TRUE(driver.Finish());
             NomeiaALiquidacaoAnotada();
         },
         [this] { GravaALiquidacaoAnotada(); }},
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
        // The customer's code and Enter on the closing screen, and one more Enter typed while the
        // first waits: both are answered within the bound of the keys, with the same cause.
        {"Enter do cliente e outro na fila",
         [this](const Corta& corta) {
             NoEncerramento(caixa, [&](TFPdvEnc* tela) {
                 auto* cliente = FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"));
                 cliente->setFocus();
                 QTest::keyClicks(cliente, QStringLiteral("2"));
                 corta();
                 DigitaAdiantado({});
                 DigitaAdiantado({});
                 ASSERT_NO_FATAL_FAILURE(RespondidasNoLimiteDasTeclas(0, 2));
             });
             for (const QString& resposta : std::as_const(respostas.vistas))
                 EXPECT_TRUE(resposta.startsWith(TextoConexaoPerdida())) << resposta.toStdString();
         },
         [this] { EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))); }},
        // Nothing goes to the card manager; the same F4 charges the card once the server is back.
        {"F4 do cartão",
         [this](const Corta& corta) {
             int coo = 0;
             const qsizetype cobrancas = gerenciador.Operacoes().count(QStringLiteral("CRT"));
             NoEncerramento(
                 caixa,
                 [&](TFPdvEnc* tela) {
                     coo = caixa.Impressora().cupom ? caixa.Impressora().cupom->coo : 0;
                     QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
                 },
                 [&](ModalDriver& driver) { CartaoComCorte(driver, corta); });
             NomeiaOCupom(respostas,
                          QStringLiteral("O cartão não foi cobrado: nenhum pedido de cobrança foi enviado. O cupom %1 "
                                         "continua aberto, com o mesmo valor a pagar. Tecle F4 de novo"),
                          coo);
             EXPECT_EQ(gerenciador.Operacoes().count(QStringLiteral("CRT")), cobrancas);
         },
         [this] {
             const qsizetype cobrancas = gerenciador.Operacoes().count(QStringLiteral("CRT"));
             EXPECT_TRUE(caixa.PagaNoCartao());
             EXPECT_EQ(gerenciador.Operacoes().count(QStringLiteral("CRT")), cobrancas + 1);
         }},
    };
    for (const Caso& caso : casos)
        ASSERT_NO_FATAL_FAILURE(ConfereNoLimite(GetParam(), caso.tecla, caso.aja, caso.depois));
}

INSTANTIATE_TEST_SUITE_P(Falhas, RespostaNoLimite, ::testing::ValuesIn(kFalhasServidor),
                         [](const ::testing::TestParamInfo<FalhaServidor>& i) {
                             return QString::fromUtf8(i.param.nome).replace(u' ', u'_').toStdString();
                         });

} // namespace
