/*
 * Checks an operator's right, then falls back on a supervisor's release.
 */
#include "closing/kit/Direitos.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"

bool LiberaFuncao(DireitoOperador direito, const QString& recusa)
{
    const TOperador* operador = ControlePDV()->GetOperador();
    // With no operator logged in, the right is not read and the release is requested directly.
    if (operador && (operador->*direito)())
        return true;
    if (ControlePDV()->SolicitaLiberacao())
        return true;
    Alerta(recusa);
    return false;
}
