// The reading and report dialogs driven by keys, offscreen: what each check says, what
// each key does and what the dialog answers.
#include "fiscal/forms/GeraArqEletronicoEstoque.h"
#include "fiscal/forms/GeraArquivoEletronico.h"
#include "fiscal/forms/InfDadosRelGerenc.h"
#include "fiscal/forms/InformaDataCAT52.h"
#include "fiscal/forms/MemoriaFitaDetalhe.h"
#include "fiscal/forms/MovimentoPorECF.h"
#include "fiscal/forms/RelGerenDAVEmitidos.h"
#include "fiscal/forms/RelMovimentoECFDAV.h"

#include "BancoFiscal.h"
#include "core/config/Contexto.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/ChaveEad.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"
#include "harness/PastaSemEscrita.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Gives each test its own folder, a BancoFiscal as the database in use and a signing key, then
// checks at the end that no window was left open.
class DialogosLeituras : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before a test body builds its dialog, so the dialog finds this database from
        // its first query.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoFiscal>());
        CriaChaveEad(ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
    }
    void TearDown() override { ExpectNoTopLevelWindow(); }
    // The cast is valid only while the database installed by SetUp is in place; a test that
    // installs another type must not call this.
    BancoFiscal& Banco() { return static_cast<BancoFiscal&>(*DmPdvFisc()); }

    static void Digita(QWidget* d, const char* campo, const QString& texto)
    {
        // The field is found by object name and emptied before typing, so the keys replace a date
        // or number already there instead of adding to it.
        auto* c = FindControl<QLineEdit>(d, QString::fromLatin1(campo));
        c->setFocus();
        c->clear();
        TypeText(c, texto);
    }
    static void Tecla(QWidget* d, int tecla) { QTest::keyClick(KeyTarget(d), Qt::Key(tecla)); }

    SaleEnvironment ambiente_;
};

} // namespace

TEST_F(DialogosLeituras, ContadoresSoConfirmamComSimTambemComZero)
{
    // Zero is tried beside an ordinary counter because 0 is a valid COO here and must not be taken
    // for a field left blank.
    for (double coo : {0.0, 15.0}) {
        ModalDriver driver;
        // The steps are registered before the dialog is shown, since MostraPeriodo returns only
        // once it has closed. The lambda therefore runs while the dialog is open, and the result
        // is read after it.
        driver.Expect<TFInfDadosRelGerenc>([coo](TFInfDadosRelGerenc* d) {
            d->CooIni->SetValue(coo);
            d->CooFim->SetValue(coo);
            Tecla(d, Qt::Key_F4);
        });
        TFInfDadosRelGerenc d;
        d.MostraPeriodo(false);
        EXPECT_EQ(d.Resultado(), mrSim) << coo;
        EXPECT_TRUE(driver.Finish());
    }
}

TEST_F(DialogosLeituras, ContadorNegativoComESemPontoFinal)
{
    MessageScript script;
    // The two texts differ only in the final stop: the initial counter's message has none, the
    // final counter's has one. Their order follows the keys below, so swapping the steps means
    // swapping these lines.
    script.Expect(QStringLiteral("Não é permitido valor negativo"), mtInformacao);
    script.Expect(QStringLiteral("Não é permitido valor negativo."), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFInfDadosRelGerenc>([](TFInfDadosRelGerenc* d) {
        d->CooIni->SetValue(-5);
        d->CooIni->setFocus();
        Tecla(d, Qt::Key_Return);
        // A refused value keeps the focus where it is. The initial counter must then be made
        // valid, here 5, before the final one is tried with -1.
        EXPECT_EQ(QApplication::focusWidget(), d->CooIni);
        d->CooIni->SetValue(5);
        Tecla(d, Qt::Key_Return);
        d->CooFim->SetValue(-1);
        d->CooFim->setFocus();
        Tecla(d, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->CooFim);
        Tecla(d, Qt::Key_Escape);
    });
    TFInfDadosRelGerenc d;
    d.MostraPeriodo(false);
    // Esc answers mrNao even though the initial counter was accepted on the way.
    EXPECT_EQ(d.Resultado(), mrNao);
    EXPECT_TRUE(driver.Finish());
}

TEST_F(DialogosLeituras, CooDaMemoriaFitaDetalhe)
{
    struct Caso {
        const char* nome;
        QString inicial, final;
        // This one text decides the whole row: whether a warning is expected, whether Esc is
        // needed to close, and what Executa must return.
        const char* mensagem; // empty: accepted
        // What the initial field shows after F4, on refusal as well. "20" is already "000020" when
        // the range is refused, whereas "12a" stays as typed because it is not a number.
        const char* inicialLido;
    };
    const std::vector<Caso> casos = {
        {"zero-filled", QStringLiteral("12"), QStringLiteral("30"), "", "000012"},
        {"not an integer", QStringLiteral("12a"), QStringLiteral("30"), "Valor inválido !", "12a"},
        {"final below initial", QStringLiteral("20"), QStringLiteral("10"), "COO inicial é maior que COO final",
         "000020"},
        {"empty initial", QString(), QStringLiteral("10"), "Informe o COO inicial", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MessageScript script;
        const bool aceita = QString::fromUtf8(c.mensagem).isEmpty();
        if (!aceita)
            script.Expect(QString::fromUtf8(c.mensagem), mtAlerta);
        ModalDriver driver;
        driver.Expect<TFMemoriaFitaDetalhe>([&](TFMemoriaFitaDetalhe* d) {
            d->CooIni->setText(c.inicial);
            d->CooFim->setText(c.final);
            Tecla(d, Qt::Key_F4);
            EXPECT_EQ(d->CooIni->text(), QString::fromUtf8(c.inicialLido));
            // A refused F4 leaves the dialog open, so without this Esc Executa would not return.
            if (!aceita)
                Tecla(d, Qt::Key_Escape);
        });
        // Tag 2 shows the counters; tag 1 asks for a period of dates instead.
        TFMemoriaFitaDetalhe d(2);
        EXPECT_EQ(d.Executa(), aceita);
        EXPECT_TRUE(driver.Finish());
        // Only the accepted row has a defined final counter to check: "30" becomes "000030".
        if (aceita) {
            EXPECT_EQ(d.CooFim->text(), QStringLiteral("000030"));
        }
    }
}

TEST_F(DialogosLeituras, EcfDoMovimentoPorECF)
{
    // reescrito is the field's text after Enter, and maquina the number the database must be asked
    // for. "1" is rewritten as "0001" and asks for machine 1; an empty field stays empty and asks
    // for 0, meaning all machines.
    struct Caso {
        const char* nome;
        QString ecf;
        const char* reescrito;
        int maquina;
    };
    for (const Caso& c :
         {Caso{"one machine", QStringLiteral("1"), "0001", 1}, Caso{"all machines", QString(), "", 0}}) {
        SCOPED_TRACE(c.nome);
        // The database outlives each pass of the loop. Without clearing, the second pass would
        // compare {1, 0} with {0}.
        Banco().maquinasPedidas.clear();
        ModalDriver driver;
        driver.Expect<TFMovimentoPorECF>([&](TFMovimentoPorECF* d) {
            Digita(d, "EdtECF", c.ecf);
            Tecla(d, Qt::Key_Return);
            EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("EdtECF"))->text(), QString::fromLatin1(c.reescrito));
            Digita(d, "DataIni", QStringLiteral("01032026"));
            Digita(d, "DataFim", QStringLiteral("05032026"));
            // The request reaches MontaAnexoVI, which notes the machine and returns null. With
            // nothing to report the dialog stays open, its button usable and the status back at 0,
            // so it is Esc that ends it and Executa answers false.
            Tecla(d, Qt::Key_F4);
            EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtOk"))->isEnabled());
            EXPECT_EQ(StatusAtual(), 0);
            Tecla(d, Qt::Key_Escape);
        });
        TFMovimentoPorECF d;
        EXPECT_FALSE(d.Executa());
        EXPECT_TRUE(driver.Finish());
        // Comparing the whole vector also proves that the database was asked exactly once.
        EXPECT_EQ(Banco().maquinasPedidas, std::vector<int>{c.maquina});
    }
}

TEST_F(DialogosLeituras, PeriodoInvertidoNasDuasPontas)
{
    // The same inverted period, 10/03 to 05/03, is refused at two points with different texts: on
    // leaving the final date with Enter, and on confirming with F4.
    MessageScript script;
    script.Expect(QStringLiteral("Data Final não pode ser menor que data inicial."), mtAlerta);
    script.Expect(QStringLiteral("Data Inicial não pode ser maior que data final."), mtAlerta);
    ModalDriver driver;
    driver.Expect<TFMovimentoPorECF>([](TFMovimentoPorECF* d) {
        Digita(d, "DataIni", QStringLiteral("10032026"));
        Tecla(d, Qt::Key_Return);
        Digita(d, "DataFim", QStringLiteral("05032026"));
        Tecla(d, Qt::Key_Return);
        // An emptied date field reads as its two separators, not as an empty string. The refusal
        // has cleared the final date, so it must be typed again before F4 can meet the inverted
        // period.
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("DataFim"))->text(), QStringLiteral("//"));
        Digita(d, "DataFim", QStringLiteral("05032026"));
        Tecla(d, Qt::Key_F4);
        Tecla(d, Qt::Key_Escape);
    });
    TFMovimentoPorECF d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
    // Both refusals come before any query, so no machine was recorded.
    EXPECT_TRUE(Banco().maquinasPedidas.empty());
}

TEST_F(DialogosLeituras, EscNoRelatorioDeDavsLimpaAntesDeFechar)
{
    ModalDriver driver;
    driver.Expect<TFRelGerenDAVEmitidos>([](TFRelGerenDAVEmitidos* d) {
        Digita(d, "DataIni", QStringLiteral("01032026"));
        // With a date typed, the first Esc only empties the field; the second finds nothing to
        // clear and closes the dialog.
        Tecla(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("DataIni"))->text(), QStringLiteral("//"));
        Tecla(d, Qt::Key_Escape);
    });
    TFRelGerenDAVEmitidos d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
}

TEST_F(DialogosLeituras, DataDoCat52VaziaAoSairComEsc)
{
    ModalDriver driver;
    driver.Expect<TFInformaDataCAT52>([](TFInformaDataCAT52* d) {
        // The field opens filled with today's date, taken from the same clock the test reads. That
        // makes the empty result below meaningful: leaving with Esc must not hand back the date
        // already on show.
        EXPECT_EQ(d->edInfData->text(), Relogio().Hoje().toString(QStringLiteral("dd/MM/yyyy")));
        Tecla(d, Qt::Key_Escape);
    });
    TFInformaDataCAT52 d;
    EXPECT_EQ(d.Data(), QString());
    EXPECT_TRUE(driver.Finish());
}

TEST_F(DialogosLeituras, EstoqueComPastaSemEscritaMostraOErroEDevolveOsBotoes)
{
    const QString pasta = ambiente_.pasta.Path(QStringLiteral("Arquivos Fiscais"));
    // Created beforehand so that there is a folder to make unwritable.
    QDir().mkpath(pasta);
    MessageScript script;
    // The system's own error text follows the language of the machine, so the pattern takes it in
    // English or Portuguese.
    script.ExpectMatching(
        QStringLiteral("^O arquivo .*ArqEstoque.txt não foi gerado:\r.*(Permission denied|Permissão negada)"), mtErro);
    ModalDriver driver;
    driver.Expect<TFGeraArqEletronicoEstoque>([&](TFGeraArqEletronicoEstoque* d) {
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("EdtInscMunicipal"))->text(), QStringLiteral("IM-778899"));
        {
            // The folder is locked only while this object lives, so the click has to stay inside
            // the block.
            PastaSemEscrita semEscrita(pasta, ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
            QTest::mouseClick(FindControl<QPushButton>(d, QStringLiteral("BtGerar")), Qt::LeftButton);
        }
        // After the failure everything the run changed must be as before: buttons enabled, bar at
        // zero, status 0 and no busy cursor left on the application's stack.
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtGerar"))->isEnabled());
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtSair"))->isEnabled());
        EXPECT_EQ(FindControl<QProgressBar>(d, QStringLiteral("Barra"))->value(), 0);
        EXPECT_EQ(StatusAtual(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        Tecla(d, Qt::Key_Escape); // empties the registration
        Tecla(d, Qt::Key_Escape); // closes
    });
    TFGeraArqEletronicoEstoque d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
    // Hidden files are listed too, so a leftover whose name starts with a dot would also fail the
    // test.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DialogosLeituras, EstoqueGeradoLimpaAInscricaoEVoltaAEla)
{
    MessageScript script;
    script.ExpectMatching(QStringLiteral("^Arquivo gerado com sucesso em .*ArqEstoque.txt\\.$"), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFGeraArqEletronicoEstoque>([&](TFGeraArqEletronicoEstoque* d) {
        QTest::mouseClick(FindControl<QPushButton>(d, QStringLiteral("BtGerar")), Qt::LeftButton);
        auto* inscricao = FindControl<QLineEdit>(d, QStringLiteral("EdtInscMunicipal"));
        // Success empties the registration, which is why a single Esc closes the dialog here,
        // while the failed run above needs two.
        EXPECT_EQ(inscricao->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), inscricao);
        Tecla(d, Qt::Key_Escape);
    });
    TFGeraArqEletronicoEstoque d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(QFile::exists(ambiente_.pasta.Path(QStringLiteral("Arquivos Fiscais/ArqEstoque.txt"))));
}

// Typed in lower case, the registration reaches both tables in upper case; with the folder
// locked the error names the file, the guard gives the buttons, bar, cursor and status
// back, no file is left, and the next run (folder writable again) writes both. Up stays.
TEST_F(DialogosLeituras, TabelasDeProdutosPorTeclas)
{
    // One product for each table. The first keeps the default kind "P" and counts as goods; the
    // second has kind "S", which the fake database selects as a service, with rate 500 for 5%.
    // With either missing, that table's query would return null.
    Banco().produtosAtivos = {{QStringLiteral("1"), QString(), QStringLiteral("ARROZ")},
                              {QStringLiteral("2"), QString(), QStringLiteral("CONSERTO"), QStringLiteral("UN"),
                               QStringLiteral("S"), QStringLiteral("S"), 500}};
    const QString pasta = ambiente_.pasta.Path(QStringLiteral("Arquivos Fiscais"));
    QDir().mkpath(pasta);
    MessageScript script;
    // The messages must come in this order. The locked run reports only TabMerc.txt, so it ends at
    // the first table without trying the second; the two successes belong to the later run.
    script.ExpectMatching(
        QStringLiteral("^O arquivo .*TabMerc.txt não foi gerado:\r.*(Permission denied|Permissão negada)"), mtErro);
    script.ExpectMatching(QStringLiteral("^Arquivo gerado com sucesso em .*TabMerc.txt$"), mtInformacao);
    script.ExpectMatching(QStringLiteral("^Arquivo gerado com sucesso em .*TabServ.txt$"), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFGeraArquivoEletronico>([&](TFGeraArquivoEletronico* d) {
        auto* inscricao = FindControl<QLineEdit>(d, QStringLiteral("EdtInscMunicipal"));
        EXPECT_EQ(QApplication::focusWidget(), inscricao);
        // The field opens filled from the branch record, so its text is selected for the typing to
        // replace it.
        inscricao->selectAll();
        TypeText(inscricao, QStringLiteral("im-55"));
        Tecla(d, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), inscricao) << "Up does not move back here";
        {
            PastaSemEscrita semEscrita(pasta, ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
            Mnemonico(d, Qt::Key_G);
        }
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtGerar"))->isEnabled());
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtSair"))->isEnabled());
        EXPECT_EQ(FindControl<QProgressBar>(d, QStringLiteral("Barra"))->value(), 0);
        EXPECT_EQ(StatusAtual(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Checked before the second run, which does leave files in this folder.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Same dialog, nothing typed again: the registration has to survive the failed run, as the
        // contents of both files confirm at the end.
        Mnemonico(d, Qt::Key_G);
        EXPECT_TRUE(d->isVisible());
        Tecla(d, Qt::Key_Escape);
    });
    TFGeraArquivoEletronico d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
    for (const char* nome : {"TabMerc.txt", "TabServ.txt"}) {
        QFile f(pasta + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        // The registration takes 14 columns of the first line, from offset 30: "IM-55" followed by
        // nine blanks. A file that does not open stops the test before this read.
        EXPECT_EQ(f.readLine().mid(30, 14), QByteArray("IM-55         ")) << nome;
    }
}

// Every field of the reading dialogs is reached from the first by Enter or Tab and takes
// what is typed there (Up goes back to the first); F4 then confirms with what was typed.
TEST_F(DialogosLeituras, CadaCampoAlcancadoPorTeclas)
{
    // Types into whatever has the focus, never into a named field, so a wrong tab order puts a
    // value in the wrong place and the later comparisons fail. With two values it types the first,
    // presses tecla, types the second and presses Up, which must land on the starting field.
    const auto preenche = [](QWidget* d, const QStringList& valores, int tecla) {
        QWidget* primeiro = QApplication::focusWidget();
        for (qsizetype i = 0; i < valores.size(); ++i) {
            QTest::keyClicks(QApplication::focusWidget(), valores[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(i + 1 < valores.size() ? tecla : Qt::Key_Up));
        }
        EXPECT_EQ(QApplication::focusWidget(), primeiro) << "Up goes back";
        Tecla(d, Qt::Key_F4);
        // An accepted F4 has already closed the dialog. If it was refused, Esc closes it, so the
        // test fails on the result instead of waiting on an open window.
        if (d->isVisible())
            Tecla(d, Qt::Key_Escape);
    };
    const QString ini = QStringLiteral("01/03/2024");
    const QString fim = QStringLiteral("15/03/2024");
    // Enter and Tab must lead through the same fields, so every dialog is run once with each.
    for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        SCOPED_TRACE(tecla);
        for (bool periodo : {true, false}) {
            SCOPED_TRACE(periodo ? "period" : "counters");
            ModalDriver driver;
            driver.Expect<TFInfDadosRelGerenc>([&](TFInfDadosRelGerenc* d) {
                preenche(d, periodo ? QStringList{ini, fim} : QStringList{QStringLiteral("12"), QStringLiteral("30")},
                         tecla);
            });
            TFInfDadosRelGerenc d;
            d.MostraPeriodo(periodo);
            EXPECT_EQ(d.Resultado(), mrSim);
            EXPECT_TRUE(driver.Finish());
            // The dialog object outlives its window, so the fields can still be read. Only the
            // pair that was on show is checked; counters are compared as numbers here, with no
            // zero-filling.
            if (periodo) {
                EXPECT_EQ(d.DataIni->text(), ini);
                EXPECT_EQ(d.DataFim->text(), fim);
            } else {
                EXPECT_EQ(d.CooIni->Value(), 12);
                EXPECT_EQ(d.CooFim->Value(), 30);
            }
        }
        for (int tag : {1, 2}) {
            SCOPED_TRACE(tag);
            ModalDriver driver;
            driver.Expect<TFMemoriaFitaDetalhe>([&](TFMemoriaFitaDetalhe* d) {
                preenche(d, tag == 1 ? QStringList{ini, fim} : QStringList{QStringLiteral("12"), QStringLiteral("30")},
                         tecla);
            });
            TFMemoriaFitaDetalhe d(tag);
            EXPECT_TRUE(d.Executa());
            EXPECT_TRUE(driver.Finish());
            // The typed dates come back unchanged, while this dialog rewrites its counters to six
            // digits, "12" to "000012".
            if (tag == 1) {
                EXPECT_EQ(d.DataIni->text(), ini);
                EXPECT_EQ(d.DataFim->text(), fim);
            } else {
                EXPECT_EQ(d.CooIni->text(), QStringLiteral("000012"));
                EXPECT_EQ(d.CooFim->text(), QStringLiteral("000030"));
            }
        }
    }
}

// A valid period left with Enter ends on the report's button, not on the one after it.
TEST_F(DialogosLeituras, PeriodoValidoLevaAoBotaoDoRelatorio)
{
    // Builds the key steps for either report dialog; taking a plain QWidget lets one lambda serve
    // both types, with only the expected button name changing.
    const auto periodo = [](const char* botao) {
        return [botao](QWidget* d) {
            Digita(d, "DataIni", QStringLiteral("01032024"));
            Tecla(d, Qt::Key_Return);
            // Typed into the focused widget rather than by name, which proves that Enter moved on
            // to the final date.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15032024"));
            Tecla(d, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), botao);
            // The first Esc empties the period, the second closes the dialog.
            Tecla(d, Qt::Key_Escape);
            Tecla(d, Qt::Key_Escape);
        };
    };
    {
        ModalDriver driver;
        driver.Expect<TFRelGerenDAVEmitidos>(periodo("BtOk"));
        TFRelGerenDAVEmitidos d;
        EXPECT_FALSE(d.Executa());
        EXPECT_TRUE(driver.Finish());
    }
    {
        ModalDriver driver;
        // This dialog's button is named "BtOK", the other's "BtOk"; the comparison is
        // case-sensitive, so the two are not interchangeable.
        driver.Expect<TFRelMovimentoECFDAV>(periodo("BtOK"));
        TFRelMovimentoECFDAV d;
        EXPECT_FALSE(d.Executa());
        EXPECT_TRUE(driver.Finish());
    }
}

// "Movimentação" by keys: Enter walks the tick boxes, then the period, then "Imprimir";
// printing with no box ticked says so, stays open and goes back to the first box.
TEST_F(DialogosLeituras, MovimentacaoPorTeclasPedeUmTipoEFicaAberta)
{
    // Starts empty: each message is expected just before the key that should raise it and verified
    // right after, which ties it to that step and not merely to the whole run.
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFRelMovimentoECFDAV>([&](TFRelMovimentoECFDAV* d) {
        const auto foco = [] { return QApplication::focusWidget()->objectName().toStdString(); };
        EXPECT_EQ(foco(), "CbEcf");
        Tecla(d, Qt::Key_Return);
        EXPECT_EQ(foco(), "CbDAV");
        Tecla(d, Qt::Key_Return);
        EXPECT_EQ(foco(), "DataIni");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01032024"));
        Tecla(d, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15032024"));
        Tecla(d, Qt::Key_Return);
        EXPECT_EQ(foco(), "BtOK");
        script.Expect(QStringLiteral("Selecione ECF, DAV ou ambos."), mtInformacao);
        // Space presses the focused "BtOK" while both boxes are still unticked. Focus then returns
        // to "CbEcf", so the next Space ticks that box without any other key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        script.VerifyAndClear();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(foco(), "CbEcf");
        // Ticked, the same request reaches the database (which has nothing for the period).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(d->CbEcf->isChecked());
        script.Expect(QStringLiteral("Nenhum registro encontrado!"), mtInformacao);
        // F4 makes the same request as the button. An empty result is reported and leaves the
        // dialog open, with the period still filled, hence the two Esc below.
        Tecla(d, Qt::Key_F4);
        script.VerifyAndClear();
        EXPECT_TRUE(d->isVisible());
        Tecla(d, Qt::Key_Escape);
        Tecla(d, Qt::Key_Escape);
    });
    TFRelMovimentoECFDAV d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
}
