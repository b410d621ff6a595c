// A till set to the benefit card whose network library is missing from C:\TRNCENTR: the
// sale screen's show tells which library failed and the program ends, before any login.
// Run as a child process, so a program that went on to its login cannot hold the run.
#include "fabricas/forms/ProgramaVorpane.h"

#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "data/firebird/Conexao.h"
#include "harness/ChildTest.h"
#include "harness/DemoBaseFolder.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

const char* const kFilhoSemBiblioteca = "VORPANE_TESTE_TRNCENTRE_AUSENTE";

} // namespace

TEST(TrnCentreInicio, FilhoSemBiblioteca)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSemBiblioteca))
        GTEST_SKIP() << "run as the child of TrnCentreInicio.SemBibliotecaOProgramaTermina";
    MessageScript script;
    script.Expect(QStringLiteral("Não foi possível carregar a biblioteca TC32_CLI.dll!\r"
                                 "A comunicação com o cartão novartis não será feita."),
                  mtAlerta);
    ExecutaPrograma();
    EsqueceTermino();
}

TEST(TrnCentreInicio, SemBibliotecaOProgramaTermina)
{
    if (!qEnvironmentVariableIsEmpty(kFilhoSemBiblioteca))
        GTEST_SKIP() << "the child runs only its own test";
    TempBaseFolder pasta;
    PrepareDemoBaseFolder(pasta);
    sql::ParametrosConexao p;
    p.caminho = pasta.Path(QStringLiteral("VORPANE.FDB"));
    p.usuario = QStringLiteral("SYSDBA");
    TConexaoSql::Conecta(p)->ExecutaDireto(QStringLiteral("update ParamEcf set UsaCartaoNovartis = 'S'"));
    const ChildRun filho =
        RunChildTest(kFilhoSemBiblioteca, QStringLiteral("TrnCentreInicio.FilhoSemBiblioteca"), pasta.Path(), 60000);
    EXPECT_TRUE(filho.finished) << "the program went on without the library";
    EXPECT_TRUE(filho.passed) << filho.output.toStdString();
}
