// The rules of the reading dialogs, without widgets.
#include "fiscal/RegrasLeituras.h"

#include <gtest/gtest.h>

TEST(RegrasLeituras, CooDaMemoriaFitaDetalhe)
{
    struct Caso {
        const char* nome;
        QString texto;
        bool inicial;
        const char* reescrito;
        const char* mensagem;
    };
    // An empty message means the number was accepted, and just then is the text rewritten, with
    // zeros to six digits. Refused text comes back as typed, so the two blanks of the last case
    // stay. Blanks alone count as empty, and the flag picks which of the two fields the message
    // names.
    const Caso casos[] = {
        {"zero-filled", QStringLiteral("12"), true, "000012", ""},
        {"not an integer", QStringLiteral("12a"), true, "12a", "Valor inválido !"},
        {"empty initial", QString(), true, "", "Informe o COO inicial"},
        {"empty final", QStringLiteral("  "), false, "  ", "Informe o COO final"},
    };
    for (const Caso& c : casos) {
        const fiscal::VerificacaoCoo v = fiscal::VerificaCoo(c.texto, c.inicial);
        EXPECT_EQ(v.texto, QString::fromUtf8(c.reescrito)) << c.nome;
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
    }
    // Equal ends are a valid range of one coupon; the refusal needs the first to be greater.
    EXPECT_EQ(fiscal::VerificaOrdemCoo(QStringLiteral("000020"), QStringLiteral("000010")),
              QStringLiteral("COO inicial é maior que COO final"));
    EXPECT_EQ(fiscal::VerificaOrdemCoo(QStringLiteral("000010"), QStringLiteral("000010")), QString());
}

TEST(RegrasLeituras, ContadoresEEcf)
{
    // The flag changes nothing but the final full stop of the message; zero is accepted.
    EXPECT_EQ(fiscal::MensagemContadorNegativo(-1, true), QStringLiteral("Não é permitido valor negativo"));
    EXPECT_EQ(fiscal::MensagemContadorNegativo(-1, false), QStringLiteral("Não é permitido valor negativo."));
    EXPECT_EQ(fiscal::MensagemContadorNegativo(0, true), QString());
    // Filled to four digits, but an empty field stays empty instead of becoming 0000.
    EXPECT_EQ(fiscal::CompletaEcf(QStringLiteral("1")), QStringLiteral("0001"));
    EXPECT_EQ(fiscal::CompletaEcf(QString()), QString());
    EXPECT_EQ(fiscal::MaquinaDoEcf(QStringLiteral("1")), 1);
    EXPECT_EQ(fiscal::MaquinaDoEcf(QStringLiteral("0012")), 12);
    // No ECF typed gives machine 0 rather than an error.
    EXPECT_EQ(fiscal::MaquinaDoEcf(QString()), 0);
}
