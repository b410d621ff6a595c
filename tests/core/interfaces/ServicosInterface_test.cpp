/*
 * Checks the small services that keep operations from overlapping and connect to dialogs and
 * libraries. The guards work by scope: they take the single process token or disable the screen's
 * triggers on construction, and undo on destruction just what they changed themselves. Dialogs and
 * library functions are looked up at run time, and a failed lookup gives a neutral answer instead
 * of an error.
 */
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classProcUnic.h"
#include "core/controle/Dialogos.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

TEST(ProcUnic, GuardGivesBackOnlyATokenItTook)
{
    TProcUnic token;
    {
        TGuardaProcesso entrada(&token, TGuardaProcesso::SemEsperar);
        ASSERT_TRUE(entrada.Tomado());
        {
            TGuardaProcesso busca(&token, TGuardaProcesso::SemEsperar);
            EXPECT_FALSE(busca.Tomado()) << "a taken token is not taken twice";
        }
        EXPECT_FALSE(token.Livre()) << "the inner guard freed its caller's token";
        // The token can be given back early and taken again within the guard's life; after Retoma
        // the destructor has to free it once more.
        entrada.Devolve();
        EXPECT_TRUE(token.Livre());
        entrada.Retoma();
        EXPECT_FALSE(token.Livre());
    }
    EXPECT_TRUE(token.Livre());
}

TEST(GuardaOperacao, TriggersDisabledAndTokenHeldWhileTheCallRuns)
{
    // The operation guard takes the token held by the context, so one must be installed first;
    // Libera at the end clears it again.
    Contexto().InstalaProcUnic(std::make_unique<TProcUnic>());
    QPushButton finalizar, funcoes, jaDesativado;
    jaDesativado.setEnabled(false);
    {
        TGuardaOperacao guarda{&finalizar, &funcoes, &jaDesativado};
        EXPECT_FALSE(finalizar.isEnabled());
        EXPECT_FALSE(funcoes.isEnabled());
        EXPECT_TRUE(OperacaoEmAndamento());
        EXPECT_FALSE(ProcUnic()->Livre());
        EXPECT_FALSE(ProcUnic()->TentaIniciarProcesso()) << "a second Enter must start nothing";
    }
    EXPECT_TRUE(finalizar.isEnabled());
    EXPECT_TRUE(funcoes.isEnabled());
    EXPECT_FALSE(jaDesativado.isEnabled()) << "left as its screen had it";
    EXPECT_FALSE(OperacaoEmAndamento());
    EXPECT_TRUE(ProcUnic()->Livre());
    Contexto().Libera();
}

TEST(Dialogos, UnregisteredDialogAnswersAsCancelled)
{
    EXPECT_FALSE(Dialogos::ConfereSenhaLiberacao.Abre());
    EXPECT_TRUE(Dialogos::InformaClienteCat52.Abre().isEmpty());
    TProduto item;
    EXPECT_EQ(Dialogos::InformaSerial.Abre(item), nullptr);
    {
        // The registration lasts as long as this object, so the block's end removes the double.
        TRegistroDialogo registro(Dialogos::ConfereSenhaLiberacao, [] { return true; });
        EXPECT_TRUE(Dialogos::ConfereSenhaLiberacao.Abre());
    }
    EXPECT_FALSE(Dialogos::ConfereSenhaLiberacao.Registrado()) << "the double outlived its test";
}

TEST(CarregaFuncaoDll, FindsTheFunctionOnlyWhenLibraryAndNameExist)
{
    void* endereco = nullptr;
    EXPECT_FALSE(CarregaFuncaoDll(QStringLiteral("NAOEXISTE.DLL"), QStringLiteral("BlockInput"), endereco));
    // Here the library loads but has no function of that name, and the output pointer must stay
    // null.
    EXPECT_FALSE(CarregaFuncaoDll(QStringLiteral("crypto.dll"), QStringLiteral("BlockInput"), endereco));
    EXPECT_EQ(endereco, nullptr);
    EXPECT_TRUE(CarregaFuncaoDll(QStringLiteral("crypto.dll"), QStringLiteral("EVP_MD_CTX_new"), endereco));
    EXPECT_NE(endereco, nullptr);
}
