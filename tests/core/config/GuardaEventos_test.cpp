#include "core/config/GuardaEventos.h"

#include "core/config/ErroComCausa.h"
#include "core/config/Mensagem.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

struct Falha : ErroComCausa {
    Falha(const char* texto, bool conhecida) : ErroComCausa(texto), conhecida(conhecida) {}
    bool CausaConhecida() const override { return conhecida; }
    bool conhecida;
};

void Falhou(const char* texto, bool conhecida = true)
{
    TrataExcecaoNaoPrevista(std::make_exception_ptr(Falha(texto, conhecida)));
}

} // namespace

// Keys typed ahead and handled in the loop of the first failure's message fail too (a server
// found silent refuses them at once): each such refusal is told once the first message is
// answered, in the order met, the same text only once, none lost; the screen's way back runs
// once, for the first.
TEST(GuardaEventos, FalhasDuranteAMensagemSaoDitasDepoisDela)
{
    QStringList mostradas;
    bool aninhou = false;
    const PresenterGuard guarda([&](const QString& texto, int, int) {
        mostradas << texto;
        if (!aninhou) {
            aninhou = true;
            Falhou("servidor calado");
            Falhou("servidor calado");
            Falhou("primeira");
            Falhou("outra", false);
        }
        return mrOk;
    });
    int recuperacoes = 0;
    const RecuperacaoEventos anterior = DefineRecuperacaoEventos([&] { ++recuperacoes; });
    Falhou("primeira");
    DefineRecuperacaoEventos(anterior);
    EXPECT_EQ(mostradas, QStringList({QStringLiteral("primeira"), QStringLiteral("servidor calado"),
                                      QStringLiteral("Ocorreu um erro não previsto; a operação em andamento foi "
                                                     "abandonada.\routra")}));
    EXPECT_EQ(recuperacoes, 1);

    mostradas.clear();
    aninhou = true;
    Falhou("depois");
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("depois")}) << "nothing left over from before";
}
