// The kit over the BEMAFI32 stand-in, built once more without Bematech_FI_NumeroCupom as an
// older version of the maker's library would be: it loads, and only that query fails.
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// Each member gives the table the exported name it binds to; that same name comes back from
// Ausentes() and in the message for a missing function.
class TFuncoesBemafiParcial : public TTabelaBiblioteca {
public:
    TFuncoesBemafiParcial() : TTabelaBiblioteca(QStringLiteral("BEMAFI32.DLL")) {}
    TFuncaoBiblioteca<int()> AbrePortaSerial{this, "Bematech_FI_AbrePortaSerial"};
    TFuncaoBiblioteca<int()> FechaPortaSerial{this, "Bematech_FI_FechaPortaSerial"};
    TFuncaoBiblioteca<int(char*)> NumeroCupom{this, "Bematech_FI_NumeroCupom"};
    TFuncaoBiblioteca<int(char*)> NumeroSerie{this, "Bematech_FI_NumeroSerie"};
};

// The stand-in keeps its state and finds its base folder through the environment.
class Bemafi32Kit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables are process-wide, so they must be set before a table loads the library,
        // and TearDown removes them so that no later test inherits this test's paths.
        qputenv(simecf::kVariavelEstado, QFile::encodeName(ctx.pasta.Path(QStringLiteral("simecf.json"))));
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    }
    void TearDown() override
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }
    void PoeBiblioteca()
    {
        // The copy has to carry this name: a table asking for BEMAFI32.DLL finds it in the base
        // folder as libBEMAFI32.so.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VORPANE_BEMAFI32_PARCIAL), ctx.pasta.Path(QStringLiteral("libBEMAFI32.so"))));
    }
    // Loading as the Bematech driver does: library, functions, then the port.
    void Carrega(TFuncoesBemafiParcial& f)
    {
        f.DefineAviso(AvisoPorExibeMensagem(ctx.driver()));
        f.Carrega(QStringLiteral(
            "Não foi possível carregar a biblioteca BEMAFI32.DLL!\rO ECF pode não funcionar corretamente."));
        // Only an answer of 1 counts as an open port; the closing function is handed over along
        // with it.
        f.AbrePorta([&f] { return f.AbrePortaSerial() == 1; }, f.FechaPortaSerial);
    }
    QString FalhaAoCarregar()
    {
        try {
            // The table lives inside the try block, so it is destroyed before the method returns
            // and each call loads and opens afresh. Loading and port failures both arrive as
            // ErroCarregaDll and differ only in their text.
            TFuncoesBemafiParcial f;
            Carrega(f);
        } catch (const ErroCarregaDll& e) {
            return e.Texto();
        }
        return QStringLiteral("<no error>");
    }

    DriverContext ctx;
};

} // namespace

TEST_F(Bemafi32Kit, WithoutOneNameItLoadsAndOnlyThatQueryFails)
{
    PoeBiblioteca();
    TFuncoesBemafiParcial f;
    Carrega(f);
    EXPECT_EQ(f.Ausentes(), QStringList{QStringLiteral("Bematech_FI_NumeroCupom")});

    TBufferResposta serie(20);
    EXPECT_EQ(f.NumeroSerie(serie.Dados()), 1);
    EXPECT_FALSE(serie.TextoSemBrancos().isEmpty());

    ctx.mensagens.Expect(QStringLiteral("Função Bematech_FI_NumeroCupom não encontrada na biblioteca BEMAFI32.DLL."),
                         mtErro);
    TBufferResposta coo(6);
    // An empty optional means the function could not be called at all, which no integer answer
    // from the library could express.
    EXPECT_EQ(f.NumeroCupom(coo.Dados()), std::nullopt);
    EXPECT_EQ(coo.Texto(), QStringLiteral("      ")) << "nothing was written to the buffer";
}

TEST_F(Bemafi32Kit, ExactTextsForAMissingLibraryAndARefusedPort)
{
    // Must run before PoeBiblioteca, while the base folder still has no library to load.
    EXPECT_EQ(
        FalhaAoCarregar(),
        QStringLiteral("Não foi possível carregar a biblioteca BEMAFI32.DLL!\rO ECF pode não funcionar corretamente."));

    PoeBiblioteca();
    simecf::AlteraEstado([](simecf::Estado& e) {
        // The first load below uses this refusal up, so the second one opens the port with no
        // further change to the state.
        e.falhas.append({QStringLiteral("Bematech_FI_AbrePortaSerial"), 0, 1, QStringLiteral("recusa"), -5});
    });
    EXPECT_EQ(FalhaAoCarregar(), QStringLiteral("Não foi possível abrir a porta de comunicação"));
    EXPECT_EQ(FalhaAoCarregar(), QStringLiteral("<no error>")) << "the fault was meant for one opening only";
}
