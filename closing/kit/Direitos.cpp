#include "closing/kit/Direitos.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"

bool LiberaFuncao(DireitoOperador direito)
{
    const TOperador* operador = ControlePDV()->GetOperador();
    if (operador && (operador->*direito)())
        return true;
    if (ControlePDV()->SolicitaLiberacao())
        return true;
    Alerta(QStringLiteral("Você não tem permissão para usar esta função!"));
    return false;
}
