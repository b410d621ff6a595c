// The fiscal menu over the Bematech stand-in, the simulated printer and a fresh embedded
// database: the roads that reach it, the X reading with the day's report, the fiscal-memory
// reading filed, the MFD mirror, the means-of-payment report and the printer-made Sintegra
// file stored in the database.
#include "closing/CaixaBematechTeste.h"
#include "closing/DialogosFechamentoReais.h"

#include "closing/operador/forms/FunEcf.h"
#include "closing/operador/forms/SelOpcao.h"
#include "closing/operador/forms/Senha.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/registros/classEmpresa.h"
#include "core/tela/TeclasFuncao.h"
#include "data/sql/convenio/UDMGeraConvenio57_95.h"
#include "data/sql/kit/ChavesCupom.h"
#include "fabricas/Fabricas.h"
#include "fiscal/GeraSintegraECF.h"
#include "fiscal/GeraVendasPeriodo.h"
#include "fiscal/forms/GeraSintegraECF.h"
#include "fiscal/forms/GeraVendasPeriodo.h"
#include "fiscal/forms/InfDadosRelGerenc.h"
#include "fiscal/forms/MemoriaFitaDetalhe.h"
#include "fiscal/forms/MenuFiscal.h"
#include "fiscal/forms/MovimentoPorECF.h"
#include "harness/FindControl.h"
#include "harness/GeradorMovimento.h"
#include "harness/ModalDriver.h"
#include "harness/OraculoEad.h"
#include "harness/TeclasMovimentoPorEcf.h"
#include "harness/TelaTeclasVazia.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

using teste_bematech::kAgora;

// Today by the tests' fixed clock, in the form typed into the date fields and compared with what
// they show.
const QString kDia = kAgora.date().toString(QStringLiteral("dd/MM/yyyy"));

// The Bematech till of these tests: the stand-in's model given, the data module on the
// fresh database, the fiscal menu and the closing's dialogs registered for the test only.
class MenuFiscalBematech : protected teste_caixa::BancoDoCaixa, public teste_bematech::BematechTeste {
protected:
    // The model is handed over to the base, so a derived fixture chooses the printer family just
    // by its constructor. BancoDoCaixa stands first among the bases and is therefore built before
    // BematechTeste and destroyed after it.
    explicit MenuFiscalBematech(std::unique_ptr<TBematech> modelo = std::make_unique<TBematech>())
        : BematechTeste(Ini(), std::move(modelo))
    {
    }

    // The base goes first, as the context that receives the data module belongs to it. The dialogs
    // are registered only after the members below have been constructed, so those hold the
    // registrations found before.
    void SetUp() override
    {
        BematechTeste::SetUp();
        auto modulo = std::make_unique<TDmFireBird>();
        // Kept because the unique_ptr gives up the module in the next line, and the connection is
        // changed afterwards.
        TDmFireBird* dm = modulo.get();
        Contexto().InstalaDmPdvFisc(std::move(modulo));
        dm->TrocaConexao(conexao.get(), banco.Caminho());
        RegistraDialogosFiscais();
        // The tests list and read this folder even when the code under test writes no file in it.
        QDir().mkpath(Pasta());
    }
    // Looks for leftover windows before the base takes the environment down.
    void TearDown() override
    {
        ExpectNoTopLevelWindow();
        BematechTeste::TearDown();
    }
    // A day open on the printer, so its movement date is today's.
    void PreparaImpressora(simecf::Estado& e) override
    {
        // Amounts are in cents: the day starts with 100,00 in the first rate, which the Sintegra
        // test finds again in its total of 130.
        e.dia.aliquotas[0] = 10000;
        e.movimento = kAgora.date();
    }

    static QString Pasta() { return Funcoes()->PastaArquivosFiscais(); }
    // A missing file and an empty one both answer an empty array, so a test that needs the file
    // must also check its content.
    QByteArray Le(const QString& nome) const
    {
        QFile f(Pasta() + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Checks the signature of a generated file with the key kept in the test's folder; the tests
    // take an empty answer as approval.
    QString Oraculo(const QByteArray& bytes) const
    {
        return ConfereEad(bytes, ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    }
    // One entry for each stored document row, reduced to its denomination, so comparing the list
    // also checks how many rows there are.
    TestDatabase::Lidas Registros()
    {
        return banco.Le(QStringLiteral("demaisdocumentosecf"), {QStringLiteral("Denominacao")});
    }

    // Opens the menu through its seam, runs the steps in it and leaves it with Esc; the
    // dialogs the steps open are expected by the caller on the same driver.
    void NoMenu(ModalDriver& driver, const std::function<void(TFMenuFiscal*)>& passos)
    {
        // The steps are copied into the handler because it runs later, when the menu opens, after
        // this method has returned. A step may already have closed the menu, so Esc is sent only
        // while it is visible.
        driver.Expect<TFMenuFiscal>([passos](TFMenuFiscal* m) {
            passos(m);
            if (m->isVisible())
                QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        });
    }
    static void Clica(QWidget* w, const char* botao)
    {
        // click() runs the button's handler before it returns, so a modal dialog opened by it has
        // come and gone when the next step starts. Its handler must be on the driver beforehand.
        FindControl<QPushButton>(w, QString::fromLatin1(botao))->click();
    }
    // The chooser's answer: 1 or 2.
    static void Escolhe(ModalDriver& driver, int opcao)
    {
        // Any value other than 1 presses the second button.
        driver.Expect<TFSelOpcao>([opcao](TFSelOpcao* d) { Clica(d, opcao == 1 ? "BtOpcao1" : "BtOpcao2"); });
    }
    static void Periodo(ModalDriver& driver, const QString& inicio, const QString& fim)
    {
        // The texts are captured by value, as the handler runs after this method returns. F4
        // confirms the dialog.
        driver.Expect<TFInfDadosRelGerenc>([=](TFInfDadosRelGerenc* d) {
            d->DataIni->setText(inicio);
            d->DataFim->setText(fim);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
    }
    // Fills the same dialog as Periodo, but in its counter fields; the fiscal-memory test uses
    // them for reduction numbers, not only for COOs.
    static void Contadores(ModalDriver& driver, double inicio, double fim)
    {
        driver.Expect<TFInfDadosRelGerenc>([=](TFInfDadosRelGerenc* d) {
            d->CooIni->SetValue(inicio);
            d->CooFim->SetValue(fim);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
    }
    // Runs the menu with the driver's steps, opened as the functions menu's button does.
    static void Executa(ModalDriver& driver)
    {
        // All the handlers have to be on the driver before this call, since the menu and the
        // dialogs it opens run inside it.
        Dialogos::MenuFiscal.Abre();
        EXPECT_TRUE(driver.Finish());
    }

    // LMFC of today written to a file.
    void LmfcDoDiaEmArquivo()
    {
        // The first chooser answers 2 for a file and the second 1 for dates; in the second one a 2
        // leads to the reduction counters instead, as LmfcEmArquivo does.
        ModalDriver driver;
        NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtLMFC"); });
        Escolhe(driver, 2);
        Escolhe(driver, 1);
        Periodo(driver, kDia, kDia);
        Executa(driver);
    }
    // The machine's rows of a coupon of today with one item of the group.
    void CupomDoDia(const QString& cupom, double total, double dinheiro)
    {
        // The machine number is asked of the driver and the keys of the till's own settings, so
        // the rows belong to the printer and till under test.
        QString maquina;
        driver().RetornaNumeroECF(maquina);
        const sql::ChavesCupom chaves = sql::ChavesDoPdv();
        // The closing row carries the payment, which the means-of-payment report adds up. It is
        // separate from the item's value, so a caller passes both and keeps them equal for a
        // coupon without change.
        banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), chaves.empresa},
                                                  {QStringLiteral("Pdv"), chaves.pdv},
                                                  {QStringLiteral("Cupom"), cupom},
                                                  {QStringLiteral("Dt_Movimento"), kAgora.date()},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("VlrDinheiro"), dinheiro},
                                                  {QStringLiteral("VlrTroco"), 0.0},
                                                  {QStringLiteral("VlrDesconto"), 0.0},
                                                  {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        // The single item has quantity 1, so unit price and item total are the same value. It
        // refers to product P1, whose group exists only after ProdutoDoGrupo.
        banco.Insere(QStringLiteral("VendPdv"), {{{QStringLiteral("CodEmpresa"), chaves.empresa},
                                                  {QStringLiteral("Pdv"), chaves.pdv},
                                                  {QStringLiteral("Cupom"), cupom},
                                                  {QStringLiteral("Item"), QStringLiteral("001")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("P1")},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("Quantidade"), 1.0},
                                                  {QStringLiteral("VlrUnit"), total},
                                                  {QStringLiteral("VlrDesc"), 0.0},
                                                  {QStringLiteral("TotalItem"), total},
                                                  {QStringLiteral("AliqIcms"), 18.0},
                                                  {QStringLiteral("CodAliqICMS"), QStringLiteral("01")},
                                                  {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
    }
    // Registers P1, the product sold by CupomDoDia, under the group MERCEARIA, the name looked for
    // on the printed groups report.
    void ProdutoDoGrupo()
    {
        banco.Insere(QStringLiteral("GruProd"), {{{QStringLiteral("CodGrupo"), QStringLiteral("001")},
                                                  {QStringLiteral("Descricao"), QStringLiteral("MERCEARIA")}}});
        banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QStringLiteral("P1")},
                                                  {QStringLiteral("Descricao"), QStringLiteral("ARROZ")},
                                                  {QStringLiteral("Preco"), 10.0},
                                                  {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                  {QStringLiteral("Grade"), 0},
                                                  {QStringLiteral("CodGrupo"), QStringLiteral("001")}}});
    }

    // Holds the registrations the tests change and puts them back at the end.
    DialogosFechamentoReais fechamento_;
    // Constructed before SetUp registers the fiscal dialogs and destroyed after TearDown, so the
    // earlier registrations come back when the test is over.
    TRegistroDialogo<decltype(Dialogos::MenuFiscal)> menu_{Dialogos::MenuFiscal, {}};
    TRegistroDialogo<decltype(Dialogos::GeraSintegraECF)> sintegra_{Dialogos::GeraSintegraECF, {}};
};

// The MP25 family: the X reading first, movement by ECF, the MFD and the Sintegra file.
class MenuFiscalMP25 : public MenuFiscalBematech {
protected:
    // Only the model differs; database, dialogs and helpers are those of the base fixture.
    MenuFiscalMP25() : MenuFiscalBematech(std::make_unique<TBemaMP25>()) {}
};

// The sale screen's F10, the login's button and the functions menu all open the menu; an
// open coupon or a printer that is not the one the till knows keeps it closed.
TEST_F(MenuFiscalBematech, CaminhosAteOMenu)
{
    // Used by the function keys below, so it is declared first and outlives them.
    TelaTeclasVazia tela;
    TTeclasFuncao teclas(tela);
    {
        ModalDriver driver;
        // Closes the menu in its own step to check that Esc does it; NoMenu then finds it hidden
        // and sends no second Esc.
        NoMenu(driver, [](TFMenuFiscal* m) {
            QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
            EXPECT_FALSE(m->isVisible());
        });
        teclas.TeclaFuncao(Qt::Key_F10);
        EXPECT_TRUE(driver.Finish()) << "F10";
    }
    {
        ModalDriver driver;
        // The click returns only after the menu has been closed, so the login must be the active
        // modal window again at that point. It is then rejected to end exec().
        driver.Expect<TFSenha>([](TFSenha* login) {
            Clica(login, "BtMenuFiscal");
            EXPECT_EQ(QApplication::activeModalWidget(), login) << "Esc returns to the login";
            login->reject();
        });
        // No steps are needed: NoMenu itself leaves the menu with Esc.
        NoMenu(driver, [](TFMenuFiscal*) {});
        TFSenha login;
        login.exec();
        EXPECT_TRUE(driver.Finish()) << "login";
        EsqueceTermino();
    }
    {
        ModalDriver driver;
        // The functions menu may or may not close by itself after the button, so it is rejected
        // only if it is still visible.
        driver.Expect<TFFunEcf>([](TFFunEcf* funcoes) {
            Clica(funcoes, "BtMenuFiscal");
            if (funcoes->isVisible())
                funcoes->reject();
        });
        NoMenu(driver, [](TFMenuFiscal*) {});
        TFFunEcf funcoes;
        funcoes.Executa();
        EXPECT_TRUE(driver.Finish()) << "functions menu";
    }

    // From here on no driver is waiting for a menu: the key must produce just the message. The
    // coupon flag is cleared again so that the next refusal has the serial number as its only
    // cause.
    ctx.ambiente.controle().SetCupomAberto(true);
    ctx.mensagens.Expect(QStringLiteral("Opção não disponível!\rFinalize ou cancele o cupom."), mtInformacao);
    teclas.TeclaFuncao(Qt::Key_F10);
    ctx.mensagens.VerifyAndClear();
    ctx.ambiente.controle().SetCupomAberto(false);

    // Changes the printer's serial, not the till's file. It is not put back, which is why this
    // case comes last.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("BE0000000000000099999"); });
    ctx.mensagens.ExpectMatching(QStringLiteral("^O número de série do arquivo está diferente da impressora!"),
                                 mtAlerta);
    teclas.TeclaFuncao(Qt::Key_F10);
    ctx.mensagens.VerifyAndClear();
}

// MP20-FI II with the day's groups asked for: the groups report, then the X reading;
// without a line to report, the X reading alone.
TEST_F(MenuFiscalBematech, LeituraXComORelatorioDoDia)
{
    // Asks for the groups report with the X reading during the first pass only.
    ctx.params().ParamEcf.ImpRelGerZ = QStringLiteral("S");
    ProdutoDoGrupo();
    CupomDoDia(QStringLiteral("000001"), 12.5, 12.5);
    // Counter and document list are noted before the passes, so that only what the menu printed is
    // compared.
    const int grg = Estado().grg;
    const qsizetype documentos = Estado().documentos.size();
    for (int vez = 0; vez < 2; ++vez) {
        // The user's confirmation is answered with Yes in both passes.
        ctx.mensagens.Expect(QStringLiteral("Confirma a emissão da Leitura X?"), mtConfirmacao, mbSimNao, mrSim);
        ModalDriver driver;
        NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtLeituraX"); });
        Executa(driver);
        // The coupon is still there in the second pass; it is this setting that leaves the X
        // reading alone.
        ctx.params().ParamEcf.ImpRelGerZ = QStringLiteral("N");
    }
    QStringList tipos;
    // A single copy of the state serves the loop and the counter check, so both look at the same
    // moment.
    const simecf::Estado e = Estado();
    for (qsizetype i = documentos; i < e.documentos.size(); ++i)
        tipos << e.documentos.at(i).tipo;
    // The first pass gives RG and LX, the second only LX.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("RG"), QStringLiteral("LX"), QStringLiteral("LX")}));
    // Two passes but one management report, so its counter rises by one.
    EXPECT_EQ(e.grg, grg + 1);
    EXPECT_TRUE(Documento(QStringLiteral("RG")).join(u'\n').contains(QStringLiteral("MERCEARIA")));
    // Only the management report is filed in the table; the two X readings add no row.
    EXPECT_EQ(Registros(), (TestDatabase::Lidas{{"RG"}}));
}

// The MP25 family prints the X reading first, then the day's report.
TEST_F(MenuFiscalMP25, LeituraXAntesDoRelatorio)
{
    ctx.params().ParamEcf.ImpRelGerZ = QStringLiteral("S");
    ProdutoDoGrupo();
    CupomDoDia(QStringLiteral("000001"), 12.5, 12.5);
    // Documents printed before the click are left out of the comparison.
    const qsizetype documentos = Estado().documentos.size();
    ctx.mensagens.Expect(QStringLiteral("Confirma a emissão da Leitura X?"), mtConfirmacao, mbSimNao, mrSim);
    ModalDriver driver;
    NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtLeituraX"); });
    Executa(driver);
    QStringList tipos;
    const simecf::Estado e = Estado();
    for (qsizetype i = documentos; i < e.documentos.size(); ++i)
        tipos << e.documentos.at(i).tipo;
    // The reverse of the MP20-FI II order, with the same data and settings.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("LX"), QStringLiteral("RG")}));
}

// LMFC to a file by dates: the printer's reading, signed; the reduction counters' checks;
// a reading the printer refuses leaves no file, not even the old one.
TEST_F(MenuFiscalBematech, LmfcEmArquivo)
{
    // Prepares a day with its Z, so that the reading by reductions further down has a reduction to
    // ask for.
    DiaComZ({{QStringLiteral("01"), 1000}});
    const QString arquivo = Pasta() + QStringLiteral("MF_Data.txt");
    {
        ctx.mensagens.Expect(QStringLiteral("Arquivo gerado ") + arquivo, mtInformacao);
        LmfcDoDiaEmArquivo();
        ctx.mensagens.VerifyAndClear();
    }
    // The file is read back from disk and its signature checked before its text is compared.
    const QByteArray bytes = Le(QStringLiteral("MF_Data.txt"));
    EXPECT_EQ(Oraculo(bytes), QString());
    // The expected text is obtained from the simulated printer over a copy of the state, so asking
    // for it leaves the printer under test as it was.
    simecf::Estado e = Estado();
    const QStringList leitura = simecf::ImpressoraSimulada(e).LeituraMemoriaFiscal(kAgora.date(), kAgora.date(), false);
    // An empty reading would make the comparison below nearly meaningless, so the test stops here.
    ASSERT_FALSE(leitura.isEmpty());
    // Only the beginning is compared, because the signature comes after the reading. Every line of
    // it, the last included, ends in CR LF.
    EXPECT_TRUE(bytes.startsWith(plataforma::ParaCp1252(leitura.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))))
        << bytes.left(200).toStdString();

    // Each case types a pair of reduction counters: 0 to 3 stops without a word, 5 to 3 is refused
    // with a warning, and 1 to 1 shows that equal limits are allowed.
    struct Caso {
        const char* nome;
        double inicio, fim;
        const char* mensagem; // nullptr: none
        bool gerado;
    } casos[] = {
        {"a zero ends silently", 0, 3, nullptr, false},
        {"final below initial", 5, 3, "Redução Final deverá ser maior ou igual que a Redução Inicial.", false},
        {"one reduction", 1, 1, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before each case, so its existence afterwards depends on this case alone.
        QFile::remove(Pasta() + QStringLiteral("MF_Reducao.txt"));
        if (c.mensagem)
            ctx.mensagens.Expect(QString::fromUtf8(c.mensagem), mtAlerta);
        if (c.gerado)
            ctx.mensagens.Expect(QStringLiteral("Arquivo gerado ") + Pasta() + QStringLiteral("MF_Reducao.txt"),
                                 mtInformacao);
        ModalDriver driver;
        NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtLMFC"); });
        // File, then reductions.
        Escolhe(driver, 2);
        Escolhe(driver, 2);
        Contadores(driver, c.inicio, c.fim);
        Executa(driver);
        ctx.mensagens.VerifyAndClear();
        // The file has to exist exactly in the case that announces it.
        EXPECT_EQ(QFile::exists(Pasta() + QStringLiteral("MF_Reducao.txt")), c.gerado);
    }
    // One command for three cases: the two refused ranges never reached the printer.
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalSerialReducao")), 1);
    const QJsonArray reducoes = Argumentos(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalSerialReducao"));
    // The typed 1 goes to the printer as four digits, 0001, for both limits.
    EXPECT_EQ(reducoes.at(0).toString() + u'|' + reducoes.at(1).toString(), QStringLiteral("0001|0001"));

    // MF_Data.txt from the first part is still on disk at this point, which is what lets the last
    // check prove that a refused reading also removes the earlier file.
    Falha(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalSerialData"), QStringLiteral("recusa"));
    EsperaRecusa();
    LmfcDoDiaEmArquivo();
    EXPECT_FALSE(QFile::exists(arquivo));
}

// The MFD mirror by COO: the counters zero-filled to six, the file signed and named; a
// refusal told with the menu's own message.
TEST_F(MenuFiscalMP25, EspelhoMfdPorCoo)
{
    CupomFechado({{QStringLiteral("Dinheiro"), 1000}});
    // Typed without leading zeros, so the filling to six digits has to come from the program.
    const QString coo = QString::number(Estado().coo);
    ctx.mensagens.Expect(QStringLiteral("Arquivo \"MFD_COO.Txt\" gerado com sucesso na pasta ") + Pasta(),
                         mtInformacao);
    // Shared by the successful and the refused run, each with its own driver. The answer 2 in the
    // chooser selects the COO range, and both limits get the same coupon.
    auto porCoo = [&](ModalDriver& driver) {
        NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtMFDporData"); });
        Escolhe(driver, 2);
        driver.Expect<TFMemoriaFitaDetalhe>([coo](TFMemoriaFitaDetalhe* d) {
            d->CooIni->setText(coo);
            d->CooFim->setText(coo);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        Executa(driver);
    };
    {
        // The block ends this driver before the second run creates another.
        ModalDriver driver;
        porCoo(driver);
    }
    ctx.mensagens.VerifyAndClear();
    // For instance, a COO of 12 has to arrive as 000012.
    const QString seis = coo.rightJustified(6, u'0');
    const QJsonArray download = Argumentos(QStringLiteral("Bematech_FI_DownloadMFD"));
    // Positions 2 and 3 of the recorded arguments hold the initial and the final counter.
    EXPECT_EQ(download.at(2).toString() + u'|' + download.at(3).toString(), seis + u'|' + seis);
    const QByteArray bytes = Le(QStringLiteral("MFD_COO.Txt"));
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(Oraculo(bytes), QString());

    // From here the printer refuses the download, so two messages are due: the refusal itself and
    // then the menu's own text.
    Falha(QStringLiteral("Bematech_FI_DownloadMFD"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Não foi possível grava os dados da Memória Fita Detalhe!"), mtInformacao);
    ModalDriver driver;
    porCoo(driver);
}

// Means of payment: the database's lines on paper as one management report, its row
// stored; movement by ECF refused on the MP20-FI II.
TEST_F(MenuFiscalBematech, MeiosDePagamentoEMovimentoRecusado)
{
    CupomDoDia(QStringLiteral("000001"), 12.5, 12.5);
    // Noted beforehand to show that the whole report is printed as a single management report.
    const int grg = Estado().grg;
    // This belongs to the second click below: the base model does not support the movement by ECF,
    // and no dialog is expected for it.
    ctx.mensagens.Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
    ModalDriver driver;
    NoMenu(driver, [](TFMenuFiscal* m) {
        // Both buttons are pressed in one opening of the menu. The first click returns only when
        // the report is done, so the second one meets the menu idle again.
        Clica(m, "BtMeiosPgto");
        Clica(m, "BtMovPorECF");
    });
    Periodo(driver, kDia, kDia);
    Executa(driver);
    EXPECT_EQ(Estado().grg, grg + 1);
    // The printed lines are joined so that title and amount can be searched in the whole paper;
    // 12.5 has to appear with two decimals and a comma.
    const QString papel = Documento(QStringLiteral("RG")).join(u'\n');
    EXPECT_TRUE(papel.contains(QStringLiteral("ACUMULADO POR MEIOS DE PAGAMENTO"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("12,50"))) << papel.toStdString();
    // The refused function leaves no row of its own, only the report does.
    EXPECT_EQ(Registros(), (TestDatabase::Lidas{{"RG"}}));
}

// The MP25 family offers the movement by ECF: its dialog opens.
TEST_F(MenuFiscalMP25, MovimentoPorEcfAbreODialogo)
{
    ModalDriver driver;
    NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtMovPorECF"); });
    // Left with Esc at once: this test covers the opening, while MovimentoAntesDoLogin goes on to
    // generate the file.
    driver.Expect<TFMovimentoPorECF>([](TFMovimentoPorECF* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    Executa(driver);
}

// The program before its first login: the login window's menu makes the movement file,
// whose R07 names the means as the settings do though no sale loaded them.
class MovimentoAntesDoLogin : public MenuFiscalMP25 {
protected:
    // Set in the constructor because it must hold before SetUp runs.
    MovimentoAntesDoLogin() { preparaVenda_ = false; }
};

// The login is the outermost window, the menu opens over it and the movement dialog over the menu.
// The file is read after all three have closed.
TEST_F(MovimentoAntesDoLogin, R07ComONomeDoMeioPeloMenuDoLogin)
{
    // The same number serves the machine's registration, the coupon's rows and the choice typed in
    // the dialog.
    QString maquina;
    driver().RetornaNumeroECF(maquina);
    MaquinaEFilial(maquina, Estado().identidade.serie);
    CupomDoDia(QStringLiteral("000001"), 12.5, 12.5);
    // Precondition of the test: if the driver already knew the name, the R07 check at the end
    // would prove nothing about the settings being read.
    ASSERT_EQ(driver().FormaPagto(fpDinheiro).nome, QString()) << "no sale prepared yet";
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);

    ModalDriver driver;
    driver.Expect<TFSenha>([](TFSenha* login) {
        Clica(login, "BtMenuFiscal");
        login->reject();
    });
    NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtMovPorECF"); });
    // Passing through toInt() drops leading zeros, so 001 would be typed as 1.
    driver.Expect<TFMovimentoPorECF>(
        [maquina](TFMovimentoPorECF* d) { DigitaMovimentoPorEcf(d, QString::number(maquina.toInt()), kDia); });
    TFSenha login;
    login.exec();
    EXPECT_TRUE(driver.Finish());
    EsqueceTermino();

    const QStringList arquivos = QDir(Pasta()).entryList({QStringLiteral("BE0107*.txt")}, QDir::Files);
    // Exactly one file must match; first() below depends on it, and a failure prints the whole
    // folder.
    ASSERT_EQ(arquivos.size(), 1) << QDir(Pasta()).entryList().join(u' ').toStdString();
    // Decoded from CP1252 and cut at CR LF before filtering, so that only lines beginning with R07
    // remain.
    const QStringList r07 = plataforma::DeCp1252(Le(arquivos.first()))
                                .split(QStringLiteral("\r\n"))
                                .filter(QRegularExpression(QStringLiteral("^R07")));
    ASSERT_EQ(r07.size(), 1);
    // Past the serial (20), the MF letter (1), the model (20), the order (2) and three counters.
    EXPECT_EQ(r07.first().mid(3 + 20 + 1 + 20 + 2 + 18, 15), QStringLiteral("Dinheiro       "));
}

// A driver whose SINTEGRA.TXT comes out damaged after the printer wrote it.
class MP25ArquivoDanificado : public TBemaMP25 {
public:
    // Changes the lines of the file in place. While it is empty the printer's file stays
    // untouched.
    std::function<void(QStringList&)> dano;
    // Lets the real driver write the file first and damages it afterwards, so the dialog reads it
    // as if the printer had delivered it that way. A failure of the printer is passed on; after
    // that the answer is true, even if the file cannot be opened here.
    bool GeraSintegra(int mes, const QString& ano) override
    {
        if (!TBemaMP25::GeraSintegra(mes, ano))
            return false;
        if (dano) {
            const QString caminho = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly))
                return true;
            // Splitting and joining by the same CR LF keeps the line numbers and the end of the
            // file, so only the intended damage differs.
            QStringList linhas = plataforma::DeCp1252(f.readAll()).split(QStringLiteral("\r\n"));
            // Closed before the same path is opened again for writing.
            f.close();
            dano(linhas);
            QFile g(caminho);
            if (g.open(QIODevice::WriteOnly | QIODevice::Truncate))
                g.write(plataforma::ParaCp1252(linhas.join(QStringLiteral("\r\n"))));
        }
        return true;
    }
};

class SintegraMP25 : public MenuFiscalBematech {
protected:
    // Installs the driver that can damage its file, which Mp25() relies on.
    SintegraMP25() : MenuFiscalBematech(std::make_unique<MP25ArquivoDanificado>()) {}
    // The company is installed in the context after the base has set it up, and ownership passes
    // to the context.
    void SetUp() override
    {
        MenuFiscalBematech::SetUp();
        auto empresa = std::make_unique<TEmpresa>();
        empresa->SetNomeEmpresa(QStringLiteral("MERCADO EXEMPLO"));
        empresa->SetCep(QStringLiteral("80000-000"));
        Contexto().InstalaEmpresa(std::move(empresa));
    }
    // The cast holds because the constructor gave the base this very model and the tests of this
    // fixture do not replace it.
    MP25ArquivoDanificado& Mp25() { return static_cast<MP25ArquivoDanificado&>(driver()); }
    // Opens the dialog from the functions menu's button and asks for this month.
    void Gera(int mes, int ano, bool fecha)
    {
        // Month and year are typed as given, so a caller can try a year of two or of four digits.
        // fecha tells whether the dialog should close by itself, as it does after success, or stay
        // open after an error.
        ModalDriver driver;
        driver.Expect<TFFunEcf>([](TFFunEcf* funcoes) {
            Clica(funcoes, "BtSintegra");
            if (funcoes->isVisible())
                funcoes->reject();
        });
        driver.Expect<TFGeraSintegraECF>([=](TFGeraSintegraECF* d) {
            d->NMes->SetValue(mes);
            d->NAno->SetValue(ano);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // Checked right after F4, inside the handler, while the dialog object still exists. In
            // both outcomes the OK button must be enabled again, the progress label hidden and the
            // status back at 0.
            EXPECT_EQ(d->isVisible(), !fecha);
            EXPECT_TRUE(d->btOk->isEnabled());
            EXPECT_FALSE(d->LbFrente->isVisible());
            EXPECT_EQ(StatusAtual(), 0);
            // After an error the dialog is still open and has to be left for exec() to end.
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFFunEcf funcoes;
        funcoes.Executa();
        EXPECT_TRUE(driver.Finish());
    }
    // Read before and after a failed import, to show that the stored month did not change.
    TestDatabase::Lidas Tabela60M()
    {
        return banco.Le(QStringLiteral("SINTEGRA60M"),
                        {QStringLiteral("REDUCAOZ"), QStringLiteral("TOTALIZADORGERAL")});
    }
    TestDatabase::Lidas Tabela60A()
    {
        return banco.Le(QStringLiteral("SINTEGRA60A"), {QStringLiteral("ALIQICM"), QStringLiteral("VALORTOTAL")});
    }
    // The column names come in one text separated by single blanks and are also the order of the
    // values in each row.
    TestDatabase::Lidas Tabela(const char* tabela, const char* colunas)
    {
        return banco.Le(QString::fromLatin1(tabela), QString::fromLatin1(colunas).split(u' '));
    }

    // Quantity in thousandths and price in cents: 2000 and 1000 are two units at 10,00.
    struct ItemDoDia {
        const char* codigo;
        const char* aliquota;
        qint64 quantidadeMil, preco;
    };
    // A day on the printer closed by its Z, each coupon paid in cash; the last one is
    // cancelled after it closed when asked. The products are in the register, as the
    // printed codes are looked up there when stored. Answers the coupons' COOs.
    QList<int> DiaDeVendas(const QList<QList<ItemDoDia>>& cupons, bool cancelaUltimo)
    {
        for (const char* codigo : {"P1", "P2"})
            banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QLatin1String(codigo)},
                                                      {QStringLiteral("Descricao"), QLatin1String(codigo)},
                                                      {QStringLiteral("Grade"), 0}}});
        QList<int> coos;
        // The whole day is played directly on the simulated printer's state, without the till's
        // sale screens.
        Altera([&](simecf::Estado& e) {
            simecf::ImpressoraSimulada ecf(e);
            for (const QList<ItemDoDia>& itens : cupons) {
                ecf.AbreCupom(QString());
                // Read after the coupon is opened, so it is the number of this coupon.
                coos << e.coo;
                qint64 total = 0;
                for (const ItemDoDia& i : itens) {
                    simecf::NovoItem item;
                    item.codigo = item.descricao = QLatin1String(i.codigo);
                    item.aliquota = QLatin1String(i.aliquota);
                    item.unidade = QStringLiteral("UN");
                    item.quantidadeMil = i.quantidadeMil;
                    item.preco = i.preco;
                    ecf.VendeItem(item);
                    // Thousandths times cents, divided by 1000, gives cents: 1500 * 400 / 1000 =
                    // 600, that is 6,00.
                    total += i.quantidadeMil * i.preco / 1000;
                }
                ecf.IniciaFechamento(false, false, 0);
                // Paid with exactly the total, so no coupon has change.
                ecf.EfetuaPagamento(QStringLiteral("Dinheiro"), total);
                ecf.TerminaFechamento(QString());
            }
            // Must come before the Z, while the last coupon still belongs to the open day.
            if (cancelaUltimo)
                ecf.CancelaCupom();
            ecf.ReducaoZ();
        });
        return coos;
    }
};

// The month's Z and the coupons it closed stored in the five tables: the day by product, each
// item of the coupons that stand, the month by product (a cancelled coupon sold nothing; a
// grand total beyond 32 bits kept intact); a damaged line told with its number, the tables as
// they were and the dialog ready again.
TEST_F(SintegraMP25, ArquivoDoEcfGravadoNasTabelas)
{
    // Three coupons: P1 for 20,00 with P2 for 6,00, P1 for 10,00, and P2 for 5,00, which is
    // cancelled. At 18% that makes 30,00, which joins the 100,00 already on the day for the 130
    // expected in 60A; the 5 goes to CANC and the 6 to F.
    const QList<int> coos = DiaDeVendas(
        {{{"P1", "01", 2000, 1000}, {"P2", "FF", 1500, 400}}, {{"P1", "01", 1000, 1000}}, {{"P2", "FF", 1000, 500}}},
        true);
    // Replaces the grand total in the memory of the Z just made, in cents: 5000000000012 must be
    // stored as 50000000000,12, far above what 32 bits hold.
    Altera([](simecf::Estado& e) { e.memoriaFiscal.last().grandeTotal = Q_INT64_C(5000000000012); });
    ctx.mensagens.Expect(QStringLiteral("Sintegra exportado com sucesso."), mtInformacao);
    // The year is typed with two digits here and with four in the damaged runs, so both forms are
    // used.
    Gera(kAgora.date().month(), kAgora.date().year() % 100, true);
    ctx.mensagens.VerifyAndClear();
    const TestDatabase::Lidas m = Tabela60M();
    // One Z in the month gives one row, and at(0) below needs it.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.at(0).at(1), "50000000000,12");
    // The day opened with 100,00 at 18% before these coupons.
    EXPECT_EQ(Tabela60A(), (TestDatabase::Lidas{{"1800", "130"}, {"CANC", "5"}, {"F   ", "6"}}));
    // P1 adds both coupons: 2 + 1 = 3 units, 30,00 and 18% of it, 5,4. P2 keeps only the 1,5 units
    // of the first coupon, without base or tax.
    EXPECT_EQ(Tabela("SINTEGRA60D", "CODPROD ALIQICM QUANTIDADE VALORTOTAL BASECALC VALORICM"),
              (TestDatabase::Lidas{{"P1", "1800", "3", "30", "30", "5,4"}, {"P2", "F   ", "1,5", "6", "0", "0"}}));
    // The table stores the COO with six digits, so the expected keys are filled in the same way.
    const std::string coo1 = QString::number(coos.at(0)).rightJustified(6, u'0').toStdString();
    const std::string coo2 = QString::number(coos.at(1)).rightJustified(6, u'0').toStdString();
    // One row for each item of the two valid coupons; the third COO must not appear. P2 is item
    // 002 because it was sold second in its coupon, and the tax follows each row: 3,6 on 20 and
    // 1,8 on 10.
    EXPECT_EQ(Tabela("SINTEGRA60I", "CODPROD ALIQICM ITEM CUPOM MODELO QUANTIDADE VALORTOTAL BASECALC VALORICM"),
              (TestDatabase::Lidas{{"P1", "1800", "001", coo1, "2D", "2", "20", "20", "3,6"},
                                   {"P1", "1800", "001", coo2, "2D", "1", "10", "10", "1,8"},
                                   {"P2", "F   ", "002", coo1, "2D", "1,5", "6", "0", "0"}}));
    const std::string serie = Estado().identidade.serie.toStdString();
    // The month's key has the month first and a four-digit year.
    const std::string mesAno = kAgora.date().toString(QStringLiteral("MMyyyy")).toStdString();
    EXPECT_EQ(Tabela("SINTEGRA60R", "MES_ANO NUMSERIE CODPROD ALIQICM QUANTIDADE VALORPROD BASECALC"),
              (TestDatabase::Lidas{{mesAno, serie, "P1", "1800", "3", "30", "30"},
                                   {mesAno, serie, "P2", "F   ", "1,5", "6", "0"}}));

    // Together with m, the content that both damaged imports must leave as it is.
    const TestDatabase::Lidas antes60A = Tabela60A();
    // Both cases spoil index 2, the third line. The first puts two letters over two characters, so
    // the length stays right and only the content is wrong; the second leaves just 30 characters.
    struct Caso {
        const char* nome;
        std::function<void(QStringList&)> dano;
    } casos[] = {
        {"letters in an amount", [](QStringList& l) { l[2].replace(80, 2, QStringLiteral("AB")); }},
        {"a line cut short", [](QStringList& l) { l[2] = l[2].left(30); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stays set on the driver until the next case replaces it.
        Mp25().dano = c.dano;
        ctx.mensagens.ExpectMatching(
            QStringLiteral("^Erro na gravação do banco de dados\nMotivo: Linha 3 do arquivo SINTEGRA.TXT"),
            mtInformacao);
        // Asked for the same month that is already stored, so an import that cleared the tables
        // before failing would be noticed below.
        Gera(kAgora.date().month(), kAgora.date().year(), false);
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(Tabela60M(), m);
        EXPECT_EQ(Tabela60A(), antes60A);
    }
}

// With no driver in the process the dialog makes the one of the printer table.
TEST_F(MenuFiscalBematech, SintegraSemDriverUsaATabelaDeImpressoras)
{
    // The factories have to be registered, as the printer is now made from the table and not given
    // by the fixture.
    RegistraFabricas();
    // Remembered to check at the end that making a driver does not swap the parameters in use.
    const TParamsEcf* antes = ParamsEcf();
    // Leaves the process without a driver; the fixture's own must not be used after this.
    Contexto().InstalaImpressoraFiscal(nullptr);
    std::unique_ptr<TZuvImp> feita = fiscal::RetornaImpressora();
    ASSERT_NE(feita, nullptr);
    EXPECT_NE(dynamic_cast<TBematech*>(feita.get()), nullptr);
    // Needed beside the check above, since a TBemaMP25 is also a TBematech and would pass it.
    EXPECT_EQ(dynamic_cast<TBemaMP25*>(feita.get()), nullptr);
    EXPECT_EQ(ParamsEcf(), antes);
}

// "Vendas do Período" on the MP25 family, over the generated month of this clock's March:
// the menu's button opens it, each "&Gerar" is disabled while it runs, and a file made
// closes the dialog under the report name.
class VendasPeriodoMP25 : public MenuFiscalMP25 {
protected:
    // Registers the real dialog and generator, then fills company, branch and movement, all of
    // which the reports read. The company code 01 is the same in the installed company and in the
    // Filiais row.
    void SetUp() override
    {
        MenuFiscalMP25::SetUp();
        // Clears the registration only to obtain the previous one, which TearDown puts back.
        anterior_ = DefineVendasPeriodo({});
        RegistraVendasPeriodo();
        fiscal::RegistraGeradorConvenio(sql::CriaGeradorConvenio57_95);
        // Becomes the beginning of the generated file's name, see Laudo().
        ctx.params().DadosAplicativo.LAUDO = QStringLiteral("LAUDO77");
        auto empresa = std::make_unique<TEmpresa>();
        empresa->SetCodEmpresa(QStringLiteral("01"));
        empresa->SetRazaoSocial(QStringLiteral("LOJA DO MES"));
        empresa->SetCGC(QStringLiteral("11222333000181"));
        Contexto().InstalaEmpresa(std::move(empresa));
        banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                                                  {QStringLiteral("InscEst"), QStringLiteral("9012345678")},
                                                  {QStringLiteral("RazaoSocial"), QStringLiteral("LOJA DO MES")},
                                                  {QStringLiteral("Estado"), QStringLiteral("PR")},
                                                  {QStringLiteral("Numero"), QStringLiteral("12")}}});
        // Three days from the first of the clock's month with twelve coupons each, so 36 coupons
        // are asked for, besides the outgoing invoices.
        gerador::OpcoesMovimento op;
        op.inicio = QDate(kAgora.date().year(), kAgora.date().month(), 1);
        op.dias = 3;
        op.cuponsPorDia = 12;
        op.produtos = 40;
        op.notasSaida = true;
        gerador::GeraMovimento(banco.con(), op);
    }
    // Undoes the registrations before the base dismantles the environment they work on.
    void TearDown() override
    {
        fiscal::RegistraGeradorConvenio({});
        DefineVendasPeriodo(std::move(anterior_));
        MenuFiscalMP25::TearDown();
    }
    // The name ends in date and time down to the second, which can be foreseen only because the
    // tests' clock stands still.
    QString Laudo() const
    {
        return Pasta() + QStringLiteral("LAUDO77") + kAgora.toString(QStringLiteral("ddMMyyyyHHmmss"))
               + QStringLiteral(".txt");
    }
    // Lists every file in the folder, so a partial or temporary file left behind also makes a test
    // fail.
    QStringList Arquivos() const { return QDir(Pasta()).entryList(QDir::Files); }
    // Opens the dialog from the menu and runs `passos` in it.
    void NoDialogo(const std::function<void(TFVendasPeriodo*)>& passos)
    {
        ModalDriver driver;
        NoMenu(driver, [](TFMenuFiscal* m) { Clica(m, "BtVendaPeriodo"); });
        // Capturing by reference is enough here, unlike in NoMenu, because the menu and the dialog
        // run inside Executa, before this method returns.
        driver.Expect<TFVendasPeriodo>([&](TFVendasPeriodo* d) {
            passos(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        Executa(driver);
    }
    QByteArray LeCaminho(const QString& caminho) const
    {
        // Takes a full path, while Le adds the fiscal folder to a name.
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    AberturaVendasPeriodo anterior_;
};

// The generated customers lack a registered city, which is what raises the warnings. They are
// shown in one message before the one that tells where the file was saved.
TEST_F(VendasPeriodoMP25, ConvenioDoMesAssinadoComONomeDoLaudo)
{
    // More than 20 warnings: the first of them and the count of the rest.
    ctx.mensagens.ExpectMatching(
        QStringLiteral(
            "^Cidade do cliente CLIENTE 1 não foi encontrada!!![\\s\\S]*\r\\.\\.\\. e mais [0-9]+ aviso\\(s\\) "
            "no registro de passos\\.$"),
        mtAlerta);
    ctx.mensagens.Expect(QStringLiteral("Arquivo salvo em ") + Laudo(), mtInformacao);
    NoDialogo([](TFVendasPeriodo* d) {
        // The dialog must open with the clock's month and year for one report and with today as
        // both limits for the other.
        EXPECT_EQ(d->EdtMes->text(), QString::number(kAgora.date().month()));
        EXPECT_EQ(d->EdtAno->text(), QString::number(kAgora.date().year()));
        EXPECT_EQ(d->EdIni->text(), kDia);
        EXPECT_EQ(d->EdFim->text(), kDia);
        // The whole generation runs inside click(), so the dialog must already be closed on the
        // next line.
        d->BtGerarConvenio->click();
        EXPECT_FALSE(d->isVisible());
    });
    ctx.mensagens.VerifyAndClear();
    // Only the finished file, under its final name.
    EXPECT_EQ(Arquivos(), QStringList{QFileInfo(Laudo()).fileName()});
    const QByteArray arquivo = LeCaminho(Laudo());
    // An empty list means that the checker found nothing; otherwise its findings are printed.
    const QList<fiscalcheck::Achado> achados = fiscalcheck::Verifica(arquivo, fiscalcheck::Convenio5795(3, true));
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(Oraculo(arquivo), QString());
}

// Product lookup that never finds anything, there only because the records object requires one.
class SemProdutos : public convenio::TConsultaProduto75 {
public:
    std::optional<convenio::Produto75> Busca(const QString&) override { return std::nullopt; }
};

// A generator that warns 23 times, then fails after a second click on the button it was
// started by.
class GeradorQueAvisaEFalha : public convenio::TGeradorConvenio {
public:
    // The counter belongs to the test, because each run gets a new generator and a count kept in
    // here would be lost with it.
    explicit GeradorQueAvisaEFalha(int& execucoes) : execucoes_(execucoes) {}
    void GeraRegistros(const QDate&, const QDate&, convenio::TProgressoConvenio& progresso) override
    {
        // Counted on entry, so a second run would be noticed even though the first one fails.
        ++execucoes_;
        // Three more than the 20 that the message lists one by one.
        for (int i = 1; i <= 23; ++i)
            registros_.RegistraAviso(QStringLiteral("Aviso %1").arg(i));
        progresso.Painel(0, QStringLiteral("Lendo"));
        // The generator runs while the dialog is open, so the dialog is the active modal window.
        auto* d = qobject_cast<TFVendasPeriodo*>(QApplication::activeModalWidget());
        EXPECT_NE(d, nullptr);
        if (d) {
            // The button of the other report must be disabled as well, not only the one that was
            // clicked.
            EXPECT_FALSE(d->BtGerarConvenio->isEnabled());
            EXPECT_FALSE(d->BtGerarAtoCotepe->isEnabled());
            // A simulated mouse click reaches the widget as a user's would; on the disabled button
            // it must not start a second run.
            QTest::mouseClick(d->BtGerarConvenio, Qt::LeftButton);
        }
        // The text must reach the user unchanged in the error message.
        throw std::runtime_error("disco cheio");
    }
    convenio::TRegistrosConvenio& Registros() override { return registros_; }
    const convenio::EmpresaConvenio& Empresa() const override { return empresa_; }

private:
    int& execucoes_;
    // Declared before registros_, which is initialized with it; members are built in the order of
    // declaration.
    SemProdutos produtos_;
    convenio::TRegistrosConvenio registros_{produtos_};
    convenio::EmpresaConvenio empresa_;
};

TEST_F(VendasPeriodoMP25, ConvenioQueFalhaNaoDeixaArquivoNemRodaDuasVezes)
{
    int execucoes = 0;
    // Replaces the generator registered in SetUp; TearDown removes this one too.
    fiscal::RegistraGeradorConvenio([&](TDmPdvFisc&) { return std::make_unique<GeradorQueAvisaEFalha>(execucoes); });
    QStringList avisos;
    // The first 20 warnings in full, then 23 - 20 = 3 only as a count. The error message is
    // expected after them, so warnings gathered before a failure are still shown.
    for (int i = 1; i <= 20; ++i)
        avisos << QStringLiteral("Aviso %1").arg(i);
    ctx.mensagens.Expect(avisos.join(u'\r') + QStringLiteral("\r... e mais 3 aviso(s) no registro de passos."),
                         mtAlerta);
    ctx.mensagens.Expect(QStringLiteral("disco cheio"), mtErro);
    NoDialogo([](TFVendasPeriodo* d) {
        // The exception must not leave the dialog: it stays open, tells the error in its first
        // panel and enables the button for another try.
        d->BtGerarConvenio->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->TextoBarra(0), QStringLiteral("Erro ao gerar o arquivo..."));
        EXPECT_TRUE(d->BtGerarConvenio->isEnabled());
    });
    ctx.mensagens.VerifyAndClear();
    // The click made during the run was neither obeyed at once nor kept for later.
    EXPECT_EQ(execucoes, 1);
    EXPECT_EQ(Arquivos(), QStringList());
}

TEST_F(VendasPeriodoMP25, AtoCotepeDoDiaAssinadoComONomeDoLaudo)
{
    ctx.mensagens.Expect(QStringLiteral("Arquivo salvo em ") + Laudo(), mtInformacao);
    NoDialogo([](TFVendasPeriodo* d) {
        // The fields and the button of this report are on the second page.
        d->Paginas->setCurrentIndex(1);
        // Only the start is changed, to the first of the month where the generated movement
        // begins; the end remains today, as the dialog proposed.
        d->EdIni->setText(QDate(kAgora.date().year(), kAgora.date().month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
        d->BtGerarAtoCotepe->click();
        // After success the dialog closes, and its status text must not remain visible.
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->StatusAto->isVisible());
    });
    ctx.mensagens.VerifyAndClear();
    const QByteArray arquivo = LeCaminho(Laudo());
    // This layout has its own check, different from the one used for the Convênio file.
    const QList<fiscalcheck::Achado> achados = fiscalcheck::VerificaAtoCotepe(arquivo);
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(Oraculo(arquivo), QString());
    // Besides the general check, the file must really contain the C400 record with model 2D.
    EXPECT_TRUE(arquivo.contains("|C400|2D|")) << arquivo.left(300).toStdString();
}

TEST_F(VendasPeriodoMP25, AtoCotepeQueFalhaNaoDeixaArquivo)
{
    // Makes a query fail in the middle of the generation; the database is made new for each test,
    // so the loss stays here.
    banco.con().ExecutaDireto(QStringLiteral("drop table unidades"));
    // The dot after the line break demands at least one character of the cause after the fixed
    // text.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Problemas na geração do arquivo!\r."), mtInformacao);
    NoDialogo([](TFVendasPeriodo* d) {
        // The dates stay as the dialog proposed them, since the missing table alone has to cause
        // the failure.
        d->BtGerarAtoCotepe->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->BtGerarAtoCotepe->isEnabled());
    });
    ctx.mensagens.VerifyAndClear();
    // Neither the final file nor a partial one may remain.
    EXPECT_EQ(Arquivos(), QStringList());
}

} // namespace
