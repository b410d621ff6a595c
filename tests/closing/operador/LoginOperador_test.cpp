// The operator login's rules without the window: the failure count of the run and what a
// third failure does.
#include "closing/operador/LoginOperador.h"

#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "platform/WinIniFile.h"

#include <gtest/gtest.h>

namespace {

// Operator "00001", user DEMO, with the password stored as the register stores it.
void CadastraOperador(SaleEnvironment& ambiente, const QString& senha)
{
    // The lambda keeps its own copy of the password because it is stored and may run after this
    // function has returned.
    ambiente.banco().operadores[QStringLiteral("00001")] = [senha](TOperador& op) {
        op.SetCodigo(QStringLiteral("00001"));
        op.SetNome(QStringLiteral("Demo"));
        op.SetNomeUsuario(QStringLiteral("DEMO"));
        // The password is padded to eight characters before it is encoded, so "1234" is encoded as
        // "1234" followed by four spaces.
        op.SetSenha(Funcoes()->CodificaIni(senha.leftJustified(8), 8), *Funcoes());
    };
}

} // namespace

TEST(LoginOperador, TresFalhasEncerramMesmoComOCodigoCerto)
{
    SaleEnvironment ambiente;
    CadastraOperador(ambiente, QStringLiteral("1234"));
    EsqueceTermino();
    int terminos = 0;
    // The counter is a local captured by reference, so the previous receiver is kept and put back
    // before the test ends.
    ReceptorTermino anterior = DefineReceptorTermino([&] { ++terminos; });
    MessageScript script;
    TLoginOperador login;

    // Counts as the first of the three failures, although no operator was looked up by a code.
    script.Expect(QStringLiteral("Operador não pode ficar em branco!"), mtAlerta);
    EXPECT_FALSE(login.Confirma(QString(), QStringLiteral("1234"))) << "an empty code counts";
    script.Expect(QStringLiteral("Usuário e senha não conferem!"), mtAlerta);
    EXPECT_FALSE(login.Confirma(QStringLiteral("00001"), QStringLiteral("9")));
    // Two failures do not end the run; the third, just below, raises the count to one even though
    // its code exists.
    EXPECT_EQ(terminos, 0);
    script.Expect(QStringLiteral("Usuário e senha não conferem!"), mtAlerta);
    EXPECT_FALSE(login.Confirma(QStringLiteral("00001"), QStringLiteral("99")));
    EXPECT_EQ(terminos, 1);
    EXPECT_EQ(ControlePDV()->GetOperador(), nullptr);

    DefineReceptorTermino(std::move(anterior));
    EsqueceTermino();
}

TEST(LoginOperador, SenhaAparadaEMaiusculaEntraENomeVaiParaOTef)
{
    SaleEnvironment ambiente;
    CadastraOperador(ambiente, QStringLiteral("abc1"));
    MessageScript script;
    TLoginOperador login;
    // Stored as "abc1" and typed with spaces around it in upper case: both differences must be
    // ignored for the login to succeed.
    EXPECT_TRUE(login.Confirma(QStringLiteral("00001"), QStringLiteral("  ABC1 ")));
    ASSERT_NE(ControlePDV()->GetOperador(), nullptr);
    EXPECT_EQ(login.Nome(), QStringLiteral("DEMO"));
    // Read back from the file on disk, which shows that the name was written there and not only
    // kept in the login object.
    EXPECT_EQ(plataforma::WinIniFile(ambiente.pasta.Path(QStringLiteral("VorpaneTEF.Ini")))
                  .ReadString(QStringLiteral("TEF_DEDICADO"), QStringLiteral("OPERADOR")),
              QStringLiteral("DEMO"));
}
