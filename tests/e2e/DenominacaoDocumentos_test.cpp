// A document's kind in the register of the printer's other documents follows the document, on
// every family's driver (the README's switches) and whatever the path that records it: two
// receivable settlements paid by card on the embedded database, the first recorded at once, the
// second after the database file refused its commit (made unwritable once the paper was out),
// from its note once the file takes writes again. The receipt, its linked voucher and the
// card's TEF receipt of each are checked against the paper in the register and in R06.
#include "LiquidacaoNoCartao.h"

#include "harness/ArquivoImutavel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace e2e;

namespace {

class DenominacaoDocumentos : public ::testing::TestWithParam<Leiame> {};

} // namespace

TEST_P(DenominacaoDocumentos, LiquidacaoNoCartaoGravadaJaOuPelaAnotacao)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, GetParam().opcao));
    const QString arquivo = caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
    if (!ArquivoImutavel(arquivo).Ok())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    std::optional<ArquivoImutavel> imutavel;
    LiquidacoesJaEPelaAnotacao(
        caixa, [&] { return ConexaoEm(caixa.pasta); }, [&] { imutavel.emplace(arquivo); }, [&] { imutavel.reset(); });
}

INSTANTIATE_TEST_SUITE_P(Trocas, DenominacaoDocumentos, ::testing::ValuesIn(kLeiame),
                         [](const ::testing::TestParamInfo<Leiame>& i) { return std::string(i.param.nome); });
