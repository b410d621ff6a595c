// The table of the Sweda printer's texts and their explanations.
#include "devices/sweda/TextosSweda.h"

#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {

// Goes through the real table, so a line added to it is checked without touching the loop; only
// the total further down has to follow.
TEST(TextosSweda, CadaTextoTemUmaLinhaEUmaExplicacao)
{
    QSet<QString> textos, explicacoes;
    for (const TTextoSweda& linha : kTextosSweda) {
        const QString texto = QString::fromUtf8(linha.impressora);
        EXPECT_FALSE(texto.contains(u'}')) << "o \"}\" encerra o texto comparado: " << linha.impressora;
        EXPECT_FALSE(textos.contains(texto)) << "repetido: " << linha.impressora;
        textos.insert(texto);
        // Compares addresses, so the loop must keep its reference: a copy of the line would never
        // match what the search returns.
        EXPECT_EQ(ProcuraTextoSweda(texto), &linha) << "a primeira linha igual vence: " << linha.impressora;
        EXPECT_FALSE(ExplicacaoSweda(linha).isEmpty()) << linha.impressora;
        // A line with no explanation of its own still yields a text, shared with others, so only
        // those that bring their own must be unique.
        if (linha.explicacao) {
            EXPECT_FALSE(explicacoes.contains(ExplicacaoSweda(linha))) << "repetida: " << linha.explicacao;
            explicacoes.insert(ExplicacaoSweda(linha));
        }
    }
    // Counts distinct texts; adding or removing one means changing this number.
    EXPECT_EQ(textos.size(), 114);
    EXPECT_EQ(ProcuraTextoSweda(QString()), nullptr);
    // A single trailing blank is enough to miss.
    EXPECT_EQ(ProcuraTextoSweda(QStringLiteral("ERRO-COMANDO INVALIDO ")), nullptr) << "comparação exata";
}

TEST(TextosSweda, ExplicacoesDadasELinhasQueAsPartilham)
{
    struct Caso {
        const char* texto;
        const char* explicacao;
    };
    // The odd spacing, quotes and carets belong to the keys, because the search is exact; tidying
    // them here would break the match.
    const Caso casos[] = {
        {"ERRO-COMANDO INVALIDO", "O comando enviado não existe."},
        {"ENCERRAR O DIA !", "Redução Z Pendente.\rFavor Efetuar a Redução Z na Tela de Funções do ECF."},
        {"ERRO-INDICADOR TRIB. INVALIDO", "Alíquota não programada no ECF. !"},
        {"JA FEZ REDUCAO", "Não aceita repetição da redução"},
        {"TABELA CHEIA", "O limite de taxas cadastradas é 15."},
        {"ERRO- S E M   CLICHE", "Clichê não programado no ECF."},
        {"**ERRO-ESTORNAR CCD ANTES DE CANC CUPOM", "Não há item ou cupom a cancelar."},
        {"VIRADA DE DIA OU DEFEITO'", "Erro na mudança de horário de verão."},
        {"^DESLIGUE A IMPRESSORA^", "Strap de intervenção presente. Retire-o e religue o ECF."},
    };
    for (const Caso& c : casos) {
        const TTextoSweda* linha = ProcuraTextoSweda(QString::fromUtf8(c.texto));
        // Stops the test before the pointer is used when a text is not found.
        ASSERT_NE(linha, nullptr) << c.texto;
        EXPECT_EQ(ExplicacaoSweda(*linha), QString::fromUtf8(c.explicacao)) << c.texto;
    }
    // These two texts also carry an action besides their explanation.
    EXPECT_EQ(ProcuraTextoSweda(QStringLiteral("ERRO-CUPOM NAO TOTALIZADO"))->acao, TAcaoTextoSweda::Totaliza);
    EXPECT_EQ(ProcuraTextoSweda(QStringLiteral("ERRO-OPERACAO NAO ENCERRADA"))->acao, TAcaoTextoSweda::CancelaAberto);
}

} // namespace
