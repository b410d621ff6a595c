/*
 * Logs an operator in through two checks that share one state, the operator held by the sale
 * controller. The code check looks the operator up and hands it over; the password check reads it
 * back from there, so the code has to be checked first. A refusal shows its message, records which
 * field takes the focus and returns false. Confirming runs both checks and counts failures, while
 * cancelling and closing decide whether the operator found may stay.
 */
#include "closing/operador/LoginOperador.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/registros/classVendedor.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <exception>

namespace {

constexpr int kTentativasLogin = 3;

} // namespace

bool TLoginOperador::Recusa(const QString& texto, int tipo, Campo foco)
{
    MostraMensagem(texto, tipo);
    foco_ = foco;
    // Only a refused code blanks the name; after a wrong password the operator found still shows.
    if (foco == Campo::Codigo)
        nome_.clear();
    return false;
}

bool TLoginOperador::VerificaOperador(const QString& codigo)
{
    TControlePDV& controle = *ControlePDV();
    // Cleared before the lookup, so a blank or unknown code leaves no earlier operator for the
    // password check to match.
    controle.SetOperador(nullptr);
    if (codigo.trimmed().isEmpty())
        return Recusa(QStringLiteral("Operador não pode ficar em branco!"), mtAlerta, Campo::Codigo);
    std::unique_ptr<TOperador> operador = DmPdvFisc()->BuscaOperador(codigo.trimmed());
    if (!operador)
        return Recusa(QStringLiteral("Operador não encontrado!"), mtAlerta, Campo::Codigo);
    codigo_ = operador->GetCodigo();
    nome_ = operador->GetNome().toUpper();
    // These copies are taken before the move below, which leaves the local pointer empty.
    const QString usuario = operador->GetNomeUsuario();
    const QString vendedor = operador->GetCodVendedor();
    controle.SetOperador(std::move(operador));
    if (usuario.trimmed().isEmpty())
        return Recusa(QStringLiteral("- Operador sem usuário definido.\r- Corrija no cadastro de operadores"),
                      mtInformacao, Campo::Codigo);
    if (!ParamsEcf()->ParamEcf.VendedorOperador)
        return true;
    if (vendedor.trimmed().isEmpty())
        return Recusa(QStringLiteral("Operador sem vendedor definido."), mtInformacao, Campo::Codigo);
    // The salesman lookup shows its own message when it finds nobody.
    return DmPdvFisc()->BuscaVendedor(vendedor) != nullptr;
}

bool TLoginOperador::VerificaSenha(const QString& senhaDigitada)
{
    const TOperador* operador = ControlePDV()->GetOperador();
    if (operador && operador->ConfereSenha(senhaDigitada.trimmed()))
        return true;
    return Recusa(QStringLiteral("Usuário e senha não conferem!"), mtAlerta, Campo::Senha);
}

bool TLoginOperador::Confirma(const QString& codigo, const QString& senhaDigitada)
{
    if (VerificaOperador(codigo) && VerificaSenha(senhaDigitada)) {
        GravaOperadorTef(nome_);
        return true;
    }
    // Any refusal counts, even a blank code. The count is kept in the controller, not in this
    // object: results 1 and 2 only return false, 3 ends the program.
    if (ControlePDV()->IncrementaFalhasLogin() >= kTentativasLogin) {
        EscreveLog(QStringLiteral("Terceira tentativa de login sem sucesso"));
        ControlePDV()->SetOperador(nullptr);
        TerminaAplicacao();
    }
    return false;
}

void TLoginOperador::Cancela()
{
    // With no operator left, AoFechar skips its password check and shows no message.
    ControlePDV()->SetOperador(nullptr);
}

void TLoginOperador::AoFechar(const QString& senhaDigitada)
{
    // The operator test comes first, so closing with nobody found raises no password alert.
    if (ControlePDV()->GetOperador() && !VerificaSenha(senhaDigitada))
        ControlePDV()->SetOperador(nullptr);
}

void GravaOperadorTef(const QString& nome)
{
    // The TEF library only shows the name: a failed write must not keep anyone out.
    try {
        plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneTEF.Ini")));
        ini.WriteString(QStringLiteral("TEF_DEDICADO"), QStringLiteral("OPERADOR"), nome);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Não gravou o operador no VorpaneTEF.Ini: ") + QString::fromLocal8Bit(e.what()));
    }
}
