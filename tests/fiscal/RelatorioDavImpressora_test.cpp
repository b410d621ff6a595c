// The issued-DAV report asked for by keys in its dialog and printed on the simulated
// printer through the Bematech stand-in: the lines on the paper, the report counter, and
// the management report's row among the other documents.
#include "closing/CaixaBematechTeste.h"

#include "core/registros/ClassDAVEmitidos.h"
#include "fiscal/forms/RelGerenDAVEmitidos.h"
#include "harness/FindControl.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {

// The period's DAVs as the back office left them; what the query reads is tested with the module.
class ModuloComDavs : public TDmFireBird {
public:
    // Answers with the same single DAV for whatever period is asked, and keeps the two dates so
    // that the test can check what the dialog passed on. The DAV is cancelled, has a short code
    // and a total above a thousand, to exercise the CANCELADO mark, the zero filling to ten digits
    // and the thousands separator.
    std::unique_ptr<TColDAVEmitidos> BuscaDavsEmitidos(const QString& dataInicial, const QString& dataFinal) override
    {
        periodo = dataInicial + u'-' + dataFinal;
        auto lista = std::make_unique<TColDAVEmitidos>();
        auto d = std::make_unique<TDAVEmitidos>();
        d->SetCodigo(QStringLiteral("123"));
        d->SetTitulo(QStringLiteral("ORCAMENTO"));
        d->SetData(QDate(2024, 3, 14));
        d->SetTotal(1234.56);
        d->SetCancelado(true);
        d->SetCCF(QStringLiteral("000045"));
        lista->Add(std::move(d));
        return lista;
    }
    QString periodo;
};

class RelatorioDavImpressora : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        // The base class prepares the cash register first; the module is put in afterwards, so
        // that it is the one the dialog queries.
        CaixaBematechTeste::SetUp();
        auto modulo = std::make_unique<ModuloComDavs>();
        // The raw pointer is taken before ownership moves to the environment. It serves to read
        // periodo later and must not be deleted here.
        modulo_ = modulo.get();
        InstalaModulo(std::move(modulo));
    }
    ModuloComDavs* modulo_ = nullptr;
};

// Gives the field focus before typing, so the Return key that follows goes to the right control
// through KeyTarget.
void Digita(QWidget* d, const char* campo, const QString& texto)
{
    auto* c = FindControl<QLineEdit>(d, QString::fromLatin1(campo));
    c->setFocus();
    TypeText(c, texto);
}

} // namespace

TEST_F(RelatorioDavImpressora, ImprimeOsDavsDoPeriodoComoRelatorioGerencial)
{
    // Counters are compared before and after, so the test does not depend on the number the
    // simulated printer starts with.
    const simecf::Estado antes = Estado();
    ModalDriver driver;
    // The script has to be registered before Executa, which opens the dialog and does not return
    // until it is closed.
    driver.Expect<TFRelGerenDAVEmitidos>([](TFRelGerenDAVEmitidos* d) {
        // Only digits are typed; the slashes belong to the field, as the "//" left after clearing
        // shows.
        Digita(d, "DataIni", QStringLiteral("01032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        Digita(d, "DataFim", QStringLiteral("15032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        Mnemonico(d, Qt::Key_O);
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("DataIni"))->text(), QStringLiteral("//"))
            << "cleared after";
        // Printing leaves the dialog open for another period, so Escape is what ends it. That is
        // why Executa returns false below although the report came out.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFRelGerenDAVEmitidos dialogo;
    EXPECT_FALSE(dialogo.Executa());
    EXPECT_TRUE(driver.Finish());

    EXPECT_EQ(modulo_->periodo, QStringLiteral("01/03/2024-15/03/2024"));
    const QStringList papel = Documento(QStringLiteral("RG"));
    // A line is accepted whole, without its outer blanks, or as part of a longer printed line.
    // Centring and padding by the printer therefore do not matter, and neither the indentation nor
    // the order of the lines is checked here.
    for (const QString& linha :
         {QString(40, u'='), QStringLiteral("             DAV EMITIDOS"), QStringLiteral("DAV: 0000000123 - ORCAMENTO"),
          QStringLiteral("DATA DE EMISSAO: 14/03/2024"), QStringLiteral("VALOR TOTAL: 1.234,56 CANCELADO"),
          QStringLiteral("CCF: 000045"), QString(40, u'-')})
        EXPECT_TRUE(papel.contains(linha) || papel.contains(linha.trimmed())
                    || !papel.filter(linha.trimmed()).isEmpty())
            << linha.toStdString() << "\n"
            << papel.join(u'\n').toStdString();
    const simecf::Estado depois = Estado();
    // One report raises the counter by one, however many lines it has.
    EXPECT_EQ(depois.grg, antes.grg + 1);
    EXPECT_EQ(DriverEcfTeste::Documentos(QStringLiteral("RG")), 1);
    // The row must carry the numbers the printer shows after the report, so they are read from its
    // state instead of being written out here.
    EXPECT_EQ(CaixaBematechTeste::Documentos(),
              (TestDatabase::Lidas{{std::to_string(depois.coo), std::to_string(depois.gnf), std::to_string(depois.grg),
                                    "0", "RG", "15/03/2024", "10:00:00"}}));
}
