// The printer-made Sintegra dialog: the year completed on leaving it, the checks of month,
// year and postal code, a printer that writes no SINTEGRA.TXT, and the driver the dialog
// looks for when the process has none.
#include "fiscal/GeraSintegraECF.h"
#include "fiscal/forms/GeraSintegraECF.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEmpresa.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class GeraSintegraECF : public ::testing::Test {
protected:
    void SetUp() override { Cep(QStringLiteral("80.000-000")); }
    void TearDown() override
    {
        Contexto().InstalaEmpresa(nullptr);
        ExpectNoTopLevelWindow();
    }
    static void Cep(const QString& cep)
    {
        auto e = std::make_unique<TEmpresa>();
        e->SetCep(cep);
        Contexto().InstalaEmpresa(std::move(e));
    }
    // Types month and year, leaves the year with Enter and presses F4.
    static void Digita(TFGeraSintegraECF* d, const QString& mes, const QString& ano)
    {
        d->NMes->setFocus();
        d->NMes->selectAll();
        TypeText(d->NMes, mes);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d->NAno);
        d->NAno->selectAll();
        TypeText(d->NAno, ano);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    }

    SaleEnvironment ambiente_;
};

} // namespace

TEST_F(GeraSintegraECF, AnoCompletado)
{
    const std::pair<int, int> casos[] = {{9, 2009},  {5, 2005},    {69, 2069}, {70, 1970},
                                         {85, 1985}, {2009, 2009}, {0, 0}};
    for (const auto& [digitado, ano] : casos)
        EXPECT_EQ(fiscal::MontaAno(digitado), ano) << digitado;
}

// The year is completed as it is left; without a year, or without a postal code, nothing
// runs; the printer that answers without writing the file is told.
TEST_F(GeraSintegraECF, ChecagensEArquivoQueOEcfNaoGerou)
{
    MessageScript script;
    script.Expect(QStringLiteral("O Campo Ano Deve Ser Preenchido Corretamente !"), mtAlerta);
    script.Expect(QStringLiteral("CEP não cadastrado para a filial!"), mtAlerta);
    script.Expect(QStringLiteral("O ECF não gerou o arquivo SINTEGRA.TXT."), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFGeraSintegraECF>([](TFGeraSintegraECF* d) {
        Digita(d, QStringLiteral("3"), QStringLiteral("0"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_EQ(QApplication::focusWidget(), d->NAno);
        Digita(d, QStringLiteral("3"), QStringLiteral("9"));
        EXPECT_EQ(d->NAno->Value(), 2009);
        Cep(QStringLiteral("--"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        Cep(QStringLiteral("80000-000"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->btOk->isEnabled());
        EXPECT_FALSE(d->LbFrente->isVisible());
        EXPECT_EQ(StatusAtual(), 0);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFGeraSintegraECF d;
    EXPECT_FALSE(d.Executa());
    EXPECT_TRUE(driver.Finish());
}

// Without a driver in the process the dialog looks for one and keeps the settings object:
// the demonstration printer and an unknown brand give none.
TEST_F(GeraSintegraECF, SemDriverNoProcesso)
{
    const TParamsEcf* antes = ParamsEcf();
    for (const QString& marca : {QStringLiteral("DEMONSTRAÇÃO"), QStringLiteral("MARCA DESCONHECIDA")}) {
        SCOPED_TRACE(marca.toStdString());
        Contexto().InstalaImpressoraFiscal(nullptr);
        ambiente_.params().Impressora.MARCA = marca;
        MessageScript script;
        script.Expect(QStringLiteral("A Impressora não está configurada.\rO Arquivo Sintegra não poderá ser gerado."),
                      mtInformacao);
        EXPECT_FALSE(fiscal::ValidaGeracao());
        EXPECT_EQ(ImpressoraFiscal(), nullptr);
    }
    EXPECT_EQ(ParamsEcf(), antes);
}

// The maker library's settings the dialog leaves in the system folder, read as its lines.
TEST_F(GeraSintegraECF, ConfiguracaoDaBibliotecaNaPastaDoSistema)
{
    const auto linhas = [](const char* nome) {
        QFile f(plataforma::MapeiaCaminho(QStringLiteral("C:\\WINDOWS\\system32\\") + QLatin1String(nome)));
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                   : QStringList{};
    };
    const struct {
        const char* marca;
        const char* modelo;
        QStringList bema;
    } casos[] = {
        {"BEMATECH", "MP4000-THFI", {"[Sistema]", "Porta=COM2", "ModeloImp=BEMATECH", "[MFD]", "Impressora=1"}},
        {"BEMATECH", "MP20-FI II", {"[Sistema]", "Porta=COM2", "ModeloImp=BEMATECH", "[MFD]", "Impressora=0"}},
        {"YANCO", "", {"[Sistema]", "Porta=COM2", "ModeloImp=YANCO", "[MFD]", "Impressora=0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.marca) + " " + c.modelo);
        fiscal::ConfiguraBibliotecaEcf(QLatin1String(c.marca), QLatin1String(c.modelo), QStringLiteral("COM2"));
        EXPECT_EQ(linhas("BemaFi32.Ini"), c.bema);
    }
    EXPECT_TRUE(linhas("CIF.Ini").isEmpty());
    fiscal::ConfiguraBibliotecaEcf(QStringLiteral("DIGIARTE"), QString(), QStringLiteral("COM3"));
    EXPECT_EQ(linhas("CIF.Ini"), (QStringList{"[PORT]", "COM=3"}));
    fiscal::ConfiguraBibliotecaEcf(QStringLiteral("SWEDA"), QString(), QStringLiteral("COM4"));
    EXPECT_EQ(linhas("CIF.Ini"), (QStringList{"[PORT]", "COM=3"})) << "other brands write nothing";
}

TEST_F(GeraSintegraECF, TextosDoDialogo)
{
    TFGeraSintegraECF d;
    EXPECT_EQ(d.btOk->text(), QStringLiteral("F4 - &Ok"));
    EXPECT_EQ(d.LbFrente->text(), QStringLiteral("Aguarde, gerando Sintegra"));
}
