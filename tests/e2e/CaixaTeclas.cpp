/*
 * Works the whole till by keystrokes on a temporary folder holding its ini file, database and
 * simulated printer. CaixaTeclas prepares the folder when constructed, Abre logs in and waits for
 * the free sale screen, and the selling, paying and menu calls then type into that open screen.
 * Modal windows follow one pattern: helpers such as EsperaEncerramento queue steps on a
 * ModalDriver, a key opens the window, and Finish tells whether the steps ran. Test and printer
 * library meet in simecf.json, whose path travels in an environment variable. The functions at the
 * end start tills as child processes and follow them by their output and by marker files.
 */
#include "CaixaTeclas.h"

#include "closing/caixa/forms/SangSupr.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/operador/forms/Senha.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/FormMessage.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CriadorBanco.h"
#include "fabricas/Fabricas.h"
#include "fabricas/forms/DialogosFechamento.h"
#include "fabricas/forms/ProgramaVorpane.h"
#include "fuel/forms/PdvFiscPosto.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/RelogioImpressoraSimulada.h"
#include "harness/ServidorPrivado.h"
#include "harness/TestDatabase.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace e2e {
namespace {

QString Codifica(const QString& texto)
{
    return TFuncoesVorpane().CodificaIni(texto, int(texto.size()));
}

} // namespace

// Brand, model, serial and grand total are rewritten together. The last two are taken from `e`,
// the printer's own state, so that what the till has stored agrees with what that printer holds.
void TrocaParaImpressora(const TempBaseFolder& pasta, const simecf::Estado& e, const QString& marca,
                         const QString& modelo)
{
    plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), marca);
    ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), modelo);
    ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"), Codifica(e.identidade.serie));
    // Eighteen digits before encoding: a total of 1234 is written as fourteen zeros followed by
    // 1234.
    ini.WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"),
                    Codifica(QString::number(e.grandeTotal).rightJustified(18, u'0')));
}

void TrocaParaBematech(const TempBaseFolder& pasta, const simecf::Estado& e)
{
    TrocaParaImpressora(pasta, e, QStringLiteral("BEMATECH"), QStringLiteral("MP20-FI II"));
}

// Needs the request and response folders, the ini switches and the network's row in CartCon. With
// a null `banco` the row is changed through a short-lived connection to the folder's own database
// file, so a till whose database is elsewhere has to pass its connection.
void TrocaParaTefDiscado(const TempBaseFolder& pasta, TConexaoSql* banco)
{
    for (const char* p : {"drives/c/TEF_DIAL/REQ", "drives/c/TEF_DIAL/RESP"})
        QDir().mkpath(pasta.Path(QString::fromLatin1(p)));
    plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("TEF"), QStringLiteral("USAGERENCDIAL"), QStringLiteral("S"));
    const QString rede = QStringLiteral("update CartCon set Bandeira = '1' where Codigo = '") + kRede + u'\'';
    if (banco)
        banco->ExecutaDireto(rede);
    else
        ConexaoEm(pasta)->ExecutaDireto(rede);
}

void Login(TFSenha* senha)
{
    LoginCom(senha, QStringLiteral("00001"));
}

// Each field is given the focus explicitly, so the steps do not depend on where Enter moves it.
// The password typed is fixed, so `codigoOperador` has to be an operator who uses that one.
void LoginCom(TFSenha* senha, const QString& codigoOperador)
{
    auto* codigo = FindControl<QLineEdit>(senha, QStringLiteral("EdtCodOper"));
    codigo->setFocus();
    QTest::keyClicks(codigo, codigoOperador);
    QTest::keyClick(codigo, Qt::Key_Return);
    auto* caixaSenha = FindControl<QLineEdit>(senha, QStringLiteral("EdtSenha"));
    caixaSenha->setFocus();
    QTest::keyClicks(caixaSenha, QStringLiteral("1234"));
    QTest::keyClick(caixaSenha, Qt::Key_Return);
}

// The order matters: the folder is filled before its state path is published, and the printer's
// clock is fixed before the state is read back to copy serial and total into the ini. The
// factories and dialogs are registered here, ahead of the screen that Abre creates.
CaixaTeclas::CaixaTeclas()
{
    PrepareDemoBaseFolder(pasta);
    qputenv(simecf::kVariavelEstado, QFile::encodeName(pasta.Path(QStringLiteral("simecf.json"))));
    AlteraImpressora([](simecf::Estado& e) { e.relogio.fixo = kAgora; });
    TrocaParaBematech(pasta, Impressora());
    RegistraFabricas();
    RegistraDialogosFechamento();
    RegistraInformaClienteCat52();
    EsqueceTermino();
}

// The variable goes last, since closing the screen can still reach the printer library, which
// finds its state through it.
CaixaTeclas::~CaixaTeclas()
{
    Termina();
    qunsetenv(simecf::kVariavelEstado);
}

// Works also on a till that was never opened or is already closed: a null `pdv` skips Encerra, and
// the rest can be repeated. The screen is destroyed before the context is released, so it does not
// outlive the objects it works with.
void CaixaTeclas::Termina()
{
    if (pdv)
        pdv->Encerra();
    pdv.reset();
    Contexto().Libera();
    // The last window going away outside the application's loop queues a quit.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    EsqueceTermino();
}

// Leaves the folder in place, so a later Abre continues with the same database and printer memory
// at the new time. Program and printer clocks are set to the same moment; moving just one would
// make them disagree about the day.
void CaixaTeclas::Fecha(const QDateTime& agora)
{
    Termina();
    relogio_.clock().Define(agora);
    AlteraImpressora([&agora](simecf::Estado& e) { e.relogio.fixo = agora; });
}

// Each clock advances from its own time, so a difference already between them is kept: five
// seconds apart before the call, five seconds apart after it.
void CaixaTeclas::AvancaRelogios(int ms)
{
    relogio_.clock().Define(relogio_.clock().Agora().addMSecs(ms));
    AlteraImpressora([ms](simecf::Estado& e) { e.relogio.fixo = e.relogio.fixo.addMSecs(ms); });
}

// From here on the program's clock reads the time from the printer's state file instead of holding
// the moment set by Define.
void CaixaTeclas::RelogioSegueImpressora()
{
    relogio_.clock().Segue(RelogioImpressoraSimulada(pasta.Path(QStringLiteral("simecf.json"))));
}

// `livre` is the status text that marks the till as ready, and `depoisDoLogin` queues steps for
// windows that follow the password. A failed ASSERT only returns from this function, so callers
// wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void CaixaTeclas::Abre(const QString& livre, const std::function<void(ModalDriver&)>& depoisDoLogin)
{
    // The login's step must be waiting before the screen is created, because the password window
    // appears while the calls below are still running.
    ModalDriver driver;
    driver.Expect<TFSenha>([this](TFSenha* senha) { LoginCom(senha, codigoOperador); });
    if (depoisDoLogin)
        depoisDoLogin(driver);
    pdv = std::make_unique<TFPdvFisc>();
    ASSERT_TRUE(pdv->FormCreate());
    // Done between FormCreate and PreparaTela, so the screen is prepared with the test's export
    // folder already set.
    ParamsEcf()->ParamEcf.PathCupomEmit = PastaExportacao();
    ASSERT_TRUE(QDir().mkpath(PastaExportacao()));
    pdv->PreparaTela();
    pdv->show();
    ASSERT_TRUE(driver.Finish());
    // The wait keeps events running, so start-up work can finish after the window is shown. Status
    // and enabled state are both required: a window showing the right text but still disabled
    // would ignore the keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Informacao() == livre && pdv->isEnabled(); }, kEsperaMs))
        << Informacao().toStdString();
    // Typing goes to whatever widget has the focus, so the window must be active, with the cursor
    // in its first field, before a test sends its first key.
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get(), kEsperaMs));
    ASSERT_EQ(QApplication::focusWidget(), pdv->PrimeiroCampo());
}

// Runs the demo script in a process of its own on the till's folder, with CRIABANCO pointing to
// the built program. `mais` is appended after `opcao` as further arguments, and an exit code other
// than zero fails with the script's error output.
void TrocaPeloLeiame(CaixaTeclas& caixa, const char* opcao, const QStringList& mais)
{
    QProcess troca;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    troca.setProcessEnvironment(ambiente);
    troca.start(QStringLiteral("bash"), QStringList{QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"),
                                                    caixa.pasta.Path(), QLatin1String(opcao)}
                                            + mais);
    ASSERT_TRUE(troca.waitForFinished(kLimiteProgramaMs));
    ASSERT_EQ(troca.exitCode(), 0) << troca.readAllStandardError().toStdString();
    // Lock files of the process that has just ended are cleared before this one opens the
    // database. A folder that does not exist is no error.
    QDir(caixa.pasta.Path(QStringLiteral(".firebird-lock"))).removeRecursively();
}

void VendeUmCafe(CaixaTeclas& caixa)
{
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
}

// The focus is looked up again for Enter, because typing can move it. Some widget must have the
// focus at both moments.
void CaixaTeclas::Digita(const QString& texto)
{
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Shows the real message window during this call, in place of the scripted answers of `mensagens`.
// The text is copied before the keys that close the window; if no window comes, the result is
// empty and the failed Finish is reported.
QString CaixaTeclas::VendeComAviso(const QString& codigo)
{
    const PresenterGuard real(ApresentaFormMessage);
    ModalDriver driver;
    QString texto;
    driver.Expect<TFFormMessage>([&texto](TFFormMessage* m) {
        texto = FindControl<QLabel>(m, QStringLiteral("VpLabel"))->text();
        QTest::keyClick(m, Qt::Key_Return);
        QTest::keyClick(m, Qt::Key_F4);
    });
    Digita(codigo);
    EXPECT_TRUE(driver.Finish());
    return texto;
}

void VendeCodigo(const QString& codigo)
{
    CaixaTeclas::Digita(codigo);
    // Enter moves to the discount field only when the code has been taken. Checking this first
    // keeps the empty discount's Enter from landing in another field after a refused code.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("EdtDesconto"));
    CaixaTeclas::Digita(QString());
}

void CaixaTeclas::Vende(const QString& codigo) const
{
    VendeCodigo(codigo);
}

// The F1 at the bottom is typed first: it opens the modal window, where the queued step sends
// Ctrl+T and a second F1.
void VendeTodosPelaSala()
{
    ModalDriver driver;
    driver.Expect<TFPdvFiscPosto>([](TFPdvFiscPosto* sala) {
        QTest::keyClick(sala, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(sala, Qt::Key_F1);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(driver.Finish());
}

// The item index alone is not enough, as work on the item can still be running; ProcUnic has to be
// idle too. The count must be exactly `n`, so an item too many runs into the time limit.
bool EsperaItensVendidos(int n)
{
    return QTest::qWaitFor([&] { return ControlePDV()->GetIndiceItem() == n && ProcUnic()->Livre(); }, kEsperaMs);
}

bool CaixaTeclas::EsperaItens(int n) const
{
    return EsperaItensVendidos(n);
}

// `aberta` is read after Finish, by which time the steps have written to it, and is reported even
// when Finish failed. The wait for `status` is skipped if either went wrong, so a lost window does
// not also cost the full time limit.
bool AgiuELiberou(ModalDriver& driver, const QString& aberta, TFPdvFisc* pdv, const QString& status)
{
    const bool agiu = driver.Finish();
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
    return agiu && aberta.isEmpty()
           && QTest::qWaitFor([&] { return InformacaoDe(pdv) == status && ProcUnic()->Livre(); }, kEsperaMs);
}

// Selecting everything makes the amount replace the one already in the field; otherwise the digits
// typed would join it.
void DigitaDinheiro(TFPdvEnc* tela, const QString& dinheiro)
{
    auto* edit = FindControl<TNumEdit>(tela, QStringLiteral("EdtDinheiro"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, dinheiro);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The step keeps a reference to `aberta`, which must therefore outlive the driver's run, while
// `dinheiro` and `antes` are copied. `antes` acts on the open closing screen before any cash is
// typed.
void EsperaEncerramento(ModalDriver& driver, const QString& dinheiro, QString& aberta,
                        const std::function<void(TFPdvEnc*)>& antes)
{
    driver.Expect<TFPdvEnc>([&aberta, dinheiro, antes](TFPdvEnc* tela) {
        if (antes)
            antes(tela);
        DigitaDinheiro(tela, dinheiro);
        QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
        // F12 finishes the sale before it returns; a screen still open would hold the run.
        if (tela->isVisible()) {
            aberta = QStringLiteral("closing screen still open, focus on %1").arg(KeyTarget(tela)->objectName());
            tela->reject();
        }
    });
}

// Cuts at the commit that confirms an item. The observer arms the cut on seeing the statement that
// sets Flag to 'S', and the next commit runs `corta` just before it takes effect. The exchange
// lets the cut happen once, even if commits come from several threads; later ones pass untouched.
CorteNaConfirmacaoDoItem::CorteNaConfirmacaoDoItem(TConexaoSql& con, std::function<void()> corta)
    : con_(con), corta_(std::move(corta))
{
    con_.DefineObservador([this](const QString& sql, const QString&) {
        if (sql.trimmed().startsWith(QLatin1String("update VendPdv set Flag = 'S'"), Qt::CaseInsensitive))
            armado_ = true;
    });
    con_.DefineAntesDaConfirmacao([this] {
        if (armado_ && !cortado_.exchange(true))
            corta_();
    });
}

// Both hooks hold `this`, so they are removed before the object goes. The connection has to
// outlive it for the same reason.
CorteNaConfirmacaoDoItem::~CorteNaConfirmacaoDoItem()
{
    con_.DefineObservador({});
    con_.DefineAntesDaConfirmacao({});
}

// Adds a fault that makes the printer hold `comando`, then starts a thread that waits for the
// hold, runs `corta` during it and releases the printer. `depois` follows the release. Both
// functions run outside the main thread, so they must not touch widgets.
ImpressoraRetida::ImpressoraRetida(const char* comando, const char* efeito, std::function<void()> corta,
                                   std::function<void()> depois)
{
    const QString estado = qEnvironmentVariable(simecf::kVariavelEstado);
    simecf::AlteraEstado([comando, efeito](simecf::Estado& e) {
        e.falhas.append({QLatin1String(comando), 0, 1, QLatin1String(efeito), -1});
    });
    corte_ = std::thread([estado, corta = std::move(corta), depois = std::move(depois)] {
        const QString segura = estado + QStringLiteral(".segura");
        // Up to 1200 waits of 50 ms, that is about 60 seconds. After that the thread cuts and
        // releases all the same, so the join in the destructor is not left waiting for a hold that
        // never came.
        for (int i = 0; i < 1200 && !QFile::exists(segura); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        corta();
        // Creating the file is the whole signal; nothing is written to it.
        QFile libera(estado + QStringLiteral(".libera"));
        (void)libera.open(QIODevice::WriteOnly);
        libera.close();
        if (depois)
            depois();
    });
}

// Waits for `corta` and `depois` to end, so what they captured by reference stays alive while the
// thread uses it, provided it was declared before this object.
ImpressoraRetida::~ImpressoraRetida()
{
    corte_.join();
}

namespace {

// F11, then the closing's steps `passos` give the driver, while the printer holds its close
// (`efeito`) and `corta` acts on a thread of its own.
void RetemFechamento(const char* efeito, const std::function<void()>& corta,
                     const std::function<void(ModalDriver&, QString&)>& passos)
{
    // Declared before the driver and so destroyed after it: the fault is in place before F11, and
    // the thread is joined once the closing's steps have been checked.
    const ImpressoraRetida retida("Bematech_FI_TerminaFechamentoCupom", efeito, corta);
    ModalDriver driver;
    QString aberta;
    passos(driver, aberta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(driver.Finish());
}

} // namespace

void FechaComImpressoraRetida(const char* efeito, const std::function<void()>& corta,
                              const std::function<void(TFPdvEnc*)>& antes)
{
    RetemFechamento(efeito, corta, [&](ModalDriver& driver, QString& aberta) {
        EsperaEncerramento(driver, QStringLiteral("50"), aberta, antes);
    });
}

void FechaNoCartaoComImpressoraRetida(const char* efeito, const std::function<void()>& corta)
{
    RetemFechamento(efeito, corta,
                    [](ModalDriver& driver, QString& aberta) { EsperaPagamentoCartao(driver, kRede, aberta); });
}

bool EncerraComDinheiro(TFPdvFisc* pdv, const QString& dinheiro)
{
    ModalDriver driver;
    QString aberta;
    // F11 opens the closing screen modally, so its step has to be queued before the key is sent.
    EsperaEncerramento(driver, dinheiro, aberta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    return AgiuELiberou(driver, aberta, pdv);
}

bool CaixaTeclas::Encerra(const QString& dinheiro)
{
    const bool ok = EncerraComDinheiro(pdv.get(), dinheiro);
    EXPECT_TRUE(ok) << Diagnostico();
    return ok;
}

// `maisPassos` queues windows that come after the card dialog. Unlike Encerra, this adds no
// diagnosis on failure, so the caller checks the result.
bool CaixaTeclas::PagaNoCartao(const std::function<void(ModalDriver&)>& maisPassos)
{
    ModalDriver driver;
    QString aberta;
    EsperaPagamentoCartao(driver, kRede, aberta);
    if (maisPassos)
        maisPassos(driver);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    return AgiuELiberou(driver, aberta, pdv.get());
}

// Each item is waited for before the next is typed: keys sent during a registration could land in
// the wrong field. The 3 goes into the field reached by Up and is entered before the second item's
// code.
void CaixaTeclas::VendeTresItens() const
{
    Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(EsperaItens(1)) << Diagnostico();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    Digita(QStringLiteral("3"));
    Vende(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItens(2)) << Diagnostico();
    Vende(QStringLiteral("200150015000"));
    ASSERT_TRUE(EsperaItens(3)) << Diagnostico();
}

void EsperaBotaoMenu(ModalDriver& driver, const QString& botao, QString& aberto, bool fechaComEsc)
{
    driver.Expect<TFFunEcf>([&aberto, botao, fechaComEsc](TFFunEcf* menu) {
        auto* b = FindControl<QPushButton>(menu, botao);
        // A hidden or disabled button would swallow the key without effect. The menu is closed
        // with the reason in `aberto`, so the test fails with a message instead of hanging in the
        // modal window.
        if (!b->isVisible() || !b->isEnabled()) {
            aberto = QStringLiteral("the menu does not offer %1").arg(botao);
            menu->reject();
            return;
        }
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        // `fechaComEsc` is for functions that return to the menu. Without it, a menu still visible
        // after the key counts as a failure.
        if (fechaComEsc && menu->isVisible())
            QTest::keyClick(KeyTarget(menu), Qt::Key_Escape);
        // Every function that opens something closes the menu whatever its outcome.
        if (menu->isVisible()) {
            aberto = QStringLiteral("functions menu still open");
            menu->reject();
        }
    });
}

// Types several operations in one visit to the menu. Its step is queued first and the dialogs'
// steps after it in the order of `operacoes`, since each Space opens a dialog while the menu's
// step is still running; this order pairs each amount with its button. `antes` and `depois` run
// with the menu open, around all the operations.
void EsperaOperacoesCaixa(ModalDriver& driver, const QList<OperacaoCaixa>& operacoes, QStringList& abertos,
                          const std::function<void()>& antes, const std::function<void()>& depois)
{
    driver.Expect<TFFunEcf>([&abertos, operacoes, antes, depois](TFFunEcf* menu) {
        if (antes)
            antes();
        for (const OperacaoCaixa& o : operacoes) {
            auto* b = FindControl<QPushButton>(menu, QLatin1String(o.botao));
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        }
        if (depois)
            depois();
        QTest::keyClick(KeyTarget(menu), Qt::Key_Escape);
        if (menu->isVisible()) {
            abertos << QStringLiteral("functions menu");
            menu->reject();
        }
    });
    for (const OperacaoCaixa& o : operacoes)
        driver.Expect<TFSangSupr>([&abertos, valor = QString::fromLatin1(o.valor)](TFSangSupr* d) {
            QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), valor);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            if (d->isVisible()) {
                abertos << d->windowTitle();
                d->reject();
            }
        });
}

namespace {

// The card dialog's step: the network typed, Enter, F4; a dialog still open goes to `aberta`.
void EsperaCartao(ModalDriver& driver, const QString& rede, QString* aberta)
{
    driver.Expect<TFEncCartao>([aberta, rede](TFEncCartao* d) {
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
        codigo->setFocus();
        QTest::keyClicks(codigo, rede);
        QTest::keyClick(codigo, Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        if (d->isVisible()) {
            // The dialog is closed whether or not the caller wants the report, so the modal window
            // does not hold the run; a null `aberta` only leaves out the message.
            if (aberta)
                *aberta = QStringLiteral("card dialog still open");
            d->close();
        }
    });
}

// The consultation's step of a settlement: the customer's code, "&OK", every row marked,
// "Li&quidar".
void EsperaConsultaReceber(ModalDriver& driver, const QString& cliente)
{
    const auto aperta = [](QWidget* janela, const char* botao) {
        auto* b = FindControl<QPushButton>(janela, QLatin1String(botao));
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    };
    driver.Expect<TFConsultaReceber>([aperta, cliente](TFConsultaReceber* consulta) {
        auto* codigo = FindControl<QLineEdit>(consulta, QStringLiteral("CodCliente"));
        codigo->setFocus();
        QTest::keyClicks(codigo, cliente);
        QTest::keyClick(codigo, Qt::Key_Return);
        aperta(consulta, "BtOk");
        auto* todos = FindControl<QCheckBox>(consulta, QStringLiteral("CkSelecao"));
        todos->setFocus();
        QTest::keyClick(todos, Qt::Key_Space);
        aperta(consulta, "BtLiquidar");
    });
}

} // namespace

// The steps nest: F8 opens the card dialog from inside the first one, so the check for a closing
// screen still open comes after the card has been dealt with.
void EsperaPagamentoCartao(ModalDriver& driver, const QString& rede, QString& aberta)
{
    driver.Expect<TFPdvEnc>([&aberta](TFPdvEnc* tela) {
        QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
        if (tela->isVisible()) {
            aberta = QStringLiteral("closing screen still open");
            tela->reject();
        }
    });
    EsperaCartao(driver, rede, &aberta);
}

void EsperaLiquidacaoCartao(ModalDriver& driver, const QString& cliente, const QString& rede)
{
    EsperaConsultaReceber(driver, cliente);
    driver.Expect<TFLiquidaReceber>(
        [](TFLiquidaReceber* liquidacao) { QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F8); });
    EsperaCartao(driver, rede, nullptr);
}

// Three windows, each opened from inside the step of the one before. F3 brings up the cash dialog,
// whose step types the amount and confirms with F4; F12 then reaches the settlement screen with
// the cash already entered.
void EsperaLiquidacao(ModalDriver& driver, const QString& cliente, const QString& dinheiro)
{
    EsperaConsultaReceber(driver, cliente);
    driver.Expect<TFLiquidaReceber>([](TFLiquidaReceber* liquidacao) {
        QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F3);
        QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F12);
    });
    driver.Expect<TFEncDinheiro>([dinheiro](TFEncDinheiro* d) {
        auto* edit = FindControl<QLineEdit>(d, QStringLiteral("EdtDinheiro"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, dinheiro);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
}

bool AbreMenuFuncoes(TFPdvFisc* pdv)
{
    // The closing screen just gone, the sale screen takes the keys again once it is active.
    pdv->activateWindow();
    // Without a focused widget there is nowhere to send F12, so this is reported as a failure and
    // the caller gets false.
    if (!QTest::qWaitForWindowActive(pdv, kEsperaMs) || !QApplication::focusWidget()) {
        ADD_FAILURE() << "the sale screen is not active";
        return false;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    return true;
}

bool CancelaPeloMenu(TFPdvFisc* pdv)
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtCancCupom"), aberto);
    // If the menu could not be opened, the driver is not asked to finish and the result is false
    // straight away.
    return AbreMenuFuncoes(pdv) && AgiuELiberou(driver, aberto, pdv);
}

bool CaixaTeclas::CancelaUltimoCupom()
{
    // The question appears while the menu's step is running, so its answer has to be registered
    // before the menu opens.
    mensagens.Expect(QStringLiteral("Confirma Cancelamento do Último Cupom?"), mtConfirmacao, mbSimNao, mrSim);
    const bool ok = CancelaPeloMenu(pdv.get());
    EXPECT_TRUE(ok) << Diagnostico();
    return ok;
}

// Expects the usual three messages: the warning, answered yes, the month's first Z, and the files
// made, matched by the pattern `arquivo`. A Z with other messages registers its own and calls
// PedeReducaoZ directly.
void CaixaTeclas::ReducaoZ(const QString& arquivo)
{
    mensagens.ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao, mbSimNao, mrSim);
    mensagens.ExpectMatching(QStringLiteral("primeira Redução Z do mês"), mtInformacao);
    mensagens.ExpectMatching(arquivo, mtInformacao);
    PedeReducaoZ();
}

// The caller registers the messages first, and VerifyAndClear fails for those that did not come.
// There is no wait for the free status here, unlike in AgiuELiberou.
void CaixaTeclas::PedeReducaoZ()
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReducaoZ"), aberto);
    ASSERT_TRUE(AbreMenuFuncoes(pdv.get()));
    EXPECT_TRUE(driver.Finish()) << Diagnostico();
    EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
    mensagens.VerifyAndClear();
}

QString InformacaoDe(TFPdvFisc* pdv)
{
    return FindControl<QLabel>(pdv, QStringLiteral("LbInforma"))->text();
}

QString CaixaTeclas::Informacao() const
{
    return InformacaoDe(pdv.get());
}

// Reads the file again at each call and returns a snapshot. Tests compare one taken before with
// one taken after; changing the copy leaves the printer as it was, which is what AlteraImpressora
// is for.
simecf::Estado CaixaTeclas::Impressora() const
{
    return simecf::LeEstado(pasta.Path(QStringLiteral("simecf.json")));
}

void CaixaTeclas::AlteraImpressora(const std::function<void(simecf::Estado&)>& f) const
{
    simecf::AlteraEstado(f, pasta.Path(QStringLiteral("simecf.json")));
}

QString CaixaTeclas::Chamadas(int ultimas) const
{
    QStringList nomes;
    const QList<QJsonObject> chamadas = simecf::LeChamadas(pasta.Path(QStringLiteral("simecf.json")));
    // The start is held at zero when fewer calls were recorded than asked for: with 3 calls and
    // `ultimas` 10 it begins at 0, not at -7.
    for (qsizetype i = qMax<qsizetype>(0, chamadas.size() - ultimas); i < chamadas.size(); ++i)
        nomes << QString::fromUtf8(QJsonDocument(chamadas[i]).toJson(QJsonDocument::Compact));
    return nomes.join(u'\n');
}

// Can be called with no focused widget, as happens after a failure, but needs `pdv` to exist
// because the status is read from it.
std::string CaixaTeclas::Diagnostico() const
{
    const QWidget* foco = QApplication::focusWidget();
    return (Informacao()
            + QStringLiteral(" foco=%1 fila=%2 indice=%3 livre=%4\n")
                  .arg(foco ? foco->objectName() : QString())
                  .arg(ColProdutos()->NumeroItens())
                  .arg(ControlePDV()->GetIndiceItem())
                  .arg(ProcUnic()->Livre())
            + Chamadas() + u'\n' + mensagens.Shown().join(u'\n'))
        .toStdString();
}

QString GTGuardadoEm(const TempBaseFolder& pasta)
{
    const QString guardado = plataforma::WinIniFile(pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                                 .ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"));
    // The decoder is given the original length, a third of the stored one: 54 characters in the
    // ini give back the 18 digits of the grand total.
    return TFuncoesVorpane().DecodificaIni(guardado, int(guardado.size() / 3));
}

QString CaixaTeclas::GTGuardado() const
{
    return GTGuardadoEm(pasta);
}

// For a program that creates its own sale screen, where the test holds no pointer to it. Returns
// null until that screen is visible.
TFPdvFisc* TelaVenda()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* pdv = qobject_cast<TFPdvFisc*>(w); pdv && pdv->isVisible())
            return pdv;
    return nullptr;
}

// Runs the program's own loop in this process and plays `cena` on it once. ExecutaPrograma does
// not return until the program ends, so the scene is started from inside the loop, at a moment
// when it is about to go idle. The result is the program's own.
int ExecutaProgramaFilho(bool exigeCaixaLivre, const std::function<void(TFPdvFisc*)>& cena, const QString& operador)
{
    // The login's driver goes before the sale, whose closing screens have drivers of their own.
    auto login = std::make_unique<ModalDriver>();
    login->Expect<TFSenha>([operador](TFSenha* senha) { LoginCom(senha, operador); });
    bool iniciado = false;
    const QMetaObject::Connection espera =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp, [&] {
            TFPdvFisc* pdv = TelaVenda();
            // Checked again at each idle moment until the screen is enabled, no modal window is
            // up, the printer has a code for cash and, if `exigeCaixaLivre`, the status shows a
            // free till. `iniciado` stops a second start, as the signal keeps coming while the
            // scene runs.
            if (iniciado || QApplication::activeModalWidget() || !pdv || !pdv->isEnabled()
                || (exigeCaixaLivre && InformacaoDe(pdv) != TextoCaixaLivre(ControlePDV()->GetDiaFiscal()))
                || ImpressoraFiscal()->FormaPagto(fpDinheiro).codigo.isEmpty())
                return;
            iniciado = true;
            // Put off to a timer because the scene opens windows and runs loops of its own, which
            // should not happen inside the dispatcher's signal.
            QTimer::singleShot(0, qApp, [&, pdv] {
                EXPECT_TRUE(login->Finish());
                login.reset();
                cena(pdv);
                // SIGTERM ends the program after the scene; it is not sent when the scene itself
                // has already asked for the end.
                if (!TerminoSolicitado())
                    ::raise(SIGTERM);
            });
        });
    const int resultado = ExecutaPrograma();
    // The handler refers to local variables, so it is disconnected before they go. A `login` still
    // set means that the scene was never started.
    QObject::disconnect(espera);
    EXPECT_FALSE(login) << "the sale screen never became free";
    return resultado;
}

// A connection apart from the till's, so a query through it sees what the till has committed and
// not what is still pending.
std::unique_ptr<TConexaoSql> ConexaoEm(const TempBaseFolder& pasta)
{
    sql::ParametrosConexao p;
    p.caminho = pasta.Path(QStringLiteral("VORPANE.FDB"));
    p.usuario = QStringLiteral("SYSDBA");
    return TConexaoSql::Conecta(p);
}

QList<Linha> ConsultaEm(const TempBaseFolder& pasta, const QString& select)
{
    // The temporary connection lives until the inner call returns; the rows hold texts copied out
    // of it and can be used afterwards.
    return ConsultaEm(*ConexaoEm(pasta), select);
}

QList<Linha> ConsultaEm(TConexaoSql& con, const QString& select)
{
    sql::Consulta q(con, select);
    q.Abre();
    QList<Linha> linhas;
    for (; !q.Eof(); q.Proximo()) {
        Linha l;
        // Column names become upper case, so a field selected as Valor is looked up as VALOR
        // however the query spells it.
        for (const QString& c : q.Campos())
            l.insert(c.toUpper(), q.CampoPorNome(c).Texto());
        linhas << l;
    }
    return linhas;
}

// One text for each row, in the order of `nomes`. A name the row lacks gives an empty text but
// keeps its place: 01, nothing and 5 become 01 and 5 with two spaces between.
QStringList Colunas(const QList<Linha>& linhas, const QStringList& nomes)
{
    QStringList t;
    for (const Linha& l : linhas) {
        QStringList campos;
        for (const QString& n : nomes)
            campos << l.value(n);
        t << campos.join(u' ');
    }
    return t;
}

QList<Linha> CaixaTeclas::Consulta(const QString& select) const
{
    return ConsultaEm(pasta, select);
}

} // namespace e2e

namespace e2e {

void PreparaCaixaServidor(const TempBaseFolder& pasta, const QString& pdv, const sql::ParametrosConexao& servidor)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta));
    const QString estado = pasta.Path(QStringLiteral("simecf.json"));
    simecf::AlteraEstado(
        [&](simecf::Estado& e) {
            // The till's number replaces the last characters of the serial, keeping its length:
            // for till 02 a serial ending in 23 ends in 02, and the printer's number becomes 002.
            // Tills sharing a server thus have different printers.
            e.identidade.serie = e.identidade.serie.left(e.identidade.serie.size() - pdv.size()) + pdv;
            e.identidade.numeroEcf = pdv.rightJustified(3, u'0');
        },
        estado);
    // Comes after the change of serial, because it copies the serial from the state into the ini.
    TrocaParaBematech(pasta, simecf::LeEstado(estado));
    plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV"), pdv);
    ini.WriteString(QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"), servidor.caminho);
    ini.WriteString(QStringLiteral("CONEXAO"), QStringLiteral("USER"), servidor.usuario);
    ini.WriteString(QStringLiteral("CONEXAO"), QStringLiteral("PASSWORD"), Codifica(servidor.senha));
}

// Creates the database on the server and loads the demo data before the till's folder is pointed
// at it. `p` is left filled for the caller's own connections, and `antesDeAbrir` runs with
// everything prepared but the till still closed.
void AbreCaixaNoServidor(const sql::teste::ServidorPrivado& servidor, CaixaTeclas& caixa, sql::ParametrosConexao& p,
                         const std::function<void()>& antesDeAbrir)
{
    p = servidor.Parametros(QStringLiteral("caixa"));
    sql::CarregaDadosDemo(*sql::CriaBancoVorpane(p, TestDatabase::PastaSchema(), false), TestDatabase::PastaSchema());
    ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(caixa.pasta, QStringLiteral("01"), p));
    if (antesDeAbrir)
        antesDeAbrir();
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
}

// Starts this same test executable again, limited to the tests matching `filtro`. The environment
// gives the child its own home folder and printer state, so tills running together do not share
// them, and `variavel` carries one value to the test. Its error output is merged into the normal
// output.
void IniciaCaixaFilha(CaixaFilha& caixa, const QString& filtro, const char* variavel, const QString& valor)
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QLatin1String(variavel), valor);
    a.insert(QStringLiteral("VORPANE_HOME"), caixa.pasta.Path());
    a.insert(QLatin1String(simecf::kVariavelEstado), caixa.pasta.Path(QStringLiteral("simecf.json")));
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    caixa.processo.setProcessEnvironment(a);
    caixa.processo.setProcessChannelMode(QProcess::MergedChannels);
    caixa.processo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
}

// A till that has ended counts as arrived, so one that fails does not hold the others until the
// time limit. True therefore does not prove that `marca` was printed; the caller looks for it in
// `saida`. Each pass reads from every till, because the mark may arrive in pieces.
bool EsperaTodas(CaixaFilha* caixas, int n, const char* marca, int ms)
{
    return QTest::qWaitFor(
        [&] {
            bool todas = true;
            for (int i = 0; i < n; ++i) {
                caixas[i].saida += caixas[i].processo.readAll();
                todas =
                    todas && (caixas[i].saida.contains(marca) || caixas[i].processo.state() == QProcess::NotRunning);
            }
            return todas;
        },
        ms);
}

// Allows `ms` for a normal end before killing the process. The last read comes after the end, to
// collect what was printed while it was closing.
void EsperaFimDaCaixa(CaixaFilha& caixa, int ms)
{
    if (caixa.processo.state() != QProcess::NotRunning && !caixa.processo.waitForFinished(ms)) {
        std::printf("till %s did not end %d ms after SIGTERM; killed\n", qPrintable(caixa.pdv), ms);
        caixa.processo.kill();
        caixa.processo.waitForFinished(10000);
    }
    caixa.saida += caixa.processo.readAll();
}

// The child is ended while the printer holds its command. The file is checked again after the
// wait, since a child that ended by itself also stops it, and is then removed so that a later wait
// does not take it for a new hold.
bool AteImpressoraSegurar(QProcess& filho, const QString& estado, int ms)
{
    const QString segura = estado + QStringLiteral(".segura");
    const bool segurou =
        QTest::qWaitFor([&] { return QFile::exists(segura) || filho.state() == QProcess::NotRunning; }, ms)
        && QFile::exists(segura);
    MataEEspera(filho);
    QFile::remove(segura);
    return segurou;
}

bool AteCaixaLivre(QProcess& filho, int ms, QByteArray& saida, QStringList& mensagens)
{
    const bool livre = QTest::qWaitFor(
                           [&] {
                               saida += filho.readAll();
                               return saida.contains("LIVRE\n") || filho.state() == QProcess::NotRunning;
                           },
                           ms)
                       && saida.contains("LIVRE\n");
    // The output is read once more after the child has ended, so messages printed between the last
    // check and its end are included.
    MataEEspera(filho);
    saida += filho.readAll();
    for (const QString& l : QString::fromLocal8Bit(saida).split(u'\n'))
        if (l.startsWith(QLatin1String("MENSAGEM ")))
            mensagens << l.mid(9);
    return livre;
}

} // namespace e2e
