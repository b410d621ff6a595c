// A supply, a withdrawal and the day opening typed while the embedded database's file cannot
// be written (as the demo runs, the file made unwritable under the running till): each one
// printed, the failure told with the offer to try again, and everything recorded once the
// file takes writes again, so that the day's register file and withdrawal book agree with
// the printer's Z.
#include "CaixaSemBanco.h"

#include "data/firebird/Conexao.h"
#include "harness/ArquivoImutavel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace e2e;

TEST(DocumentosCaixaBancoFalho, ArquivoSemEscritaGravaNaVoltaEODiaConfereComAZ)
{
    CaixaTeclas caixa;
    const QString arquivo = caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
    if (!ArquivoImutavel(arquivo).Ok())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    std::optional<ArquivoImutavel> imutavel;
    std::unique_ptr<TConexaoSql> banco;
    ASSERT_NO_FATAL_FAILURE(DocumentosDeCaixaSemBanco(
        caixa, QStringLiteral("Operation not permitted"), [&] { imutavel.emplace(arquivo); }, [&] { imutavel.reset(); },
        [&]() -> TConexaoSql& {
            if (!banco)
                banco = ConexaoEm(caixa.pasta);
            return *banco;
        }));
    ASSERT_NO_FATAL_FAILURE(VendaEZConferidas(caixa, *banco));
}
