// Print retries: the question until a retry works or the operator gives up, with the
// driver's messages off only while retrying.
#include "core/controle/RepeticaoImpressao.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kPergunta = QStringLiteral("Impressora Não Responde. Tentar Novamente?");

TEST(RepeticaoImpressao, RepeteSemMensagensAteDarCertoOuDesistir)
{
    TZuvImp impressora;
    QList<bool> mensagensNaTentativa;
    int falhas = 1;
    const auto tentativa = [&] {
        mensagensNaTentativa << impressora.ExibeMensagens;
        // The decrement follows the comparison: with falhas at 1 the first attempt compares 1 and
        // fails, the second compares 0 and succeeds. Hence the two questions scripted below, one
        // before each attempt.
        return falhas-- <= 0;
    };
    {
        MessageScript script;
        script.Expect(kPergunta, mtInformacao, mbSimNao, mrSim).Expect(kPergunta, mtInformacao, mbSimNao, mrSim);
        EXPECT_TRUE(RepeteImpressao(impressora, kPergunta, tentativa));
    }
    EXPECT_EQ(mensagensNaTentativa, (QList<bool>{false, false}));
    EXPECT_TRUE(impressora.ExibeMensagens);

    MessageScript script;
    // By now falhas is below zero, so an attempt would succeed; the false result can come only
    // from the answer.
    script.Expect(kPergunta, mtInformacao, mbSimNao, mrNao);
    EXPECT_FALSE(RepeteImpressao(impressora, kPergunta, tentativa));
    EXPECT_EQ(mensagensNaTentativa.size(), 2) << "Não retries nothing";

    script.Expect(kPergunta, mtInformacao, mbSimNao, mrSim);
    // The explicit bool return type is needed because a lambda that only throws would be deduced
    // as returning void.
    EXPECT_THROW(RepeteImpressao(impressora, kPergunta, []() -> bool { throw std::runtime_error("porta"); }),
                 std::runtime_error);
    EXPECT_TRUE(impressora.ExibeMensagens) << "restored after a raise";
}

} // namespace
