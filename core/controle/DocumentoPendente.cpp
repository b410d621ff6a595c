/*
 * Has the fiscal printer end its open documents and remembers in one flag whether the last try
 * failed. The flag lives only in memory, so after a restart only a direct call to
 * EncerraDocumentoPendente finds a document left behind.
 */
#include "core/controle/DocumentoPendente.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"

#include <exception>

namespace {

// A document the printer would not end, to be tried again before the next coupon.
bool pendente = false;

} // namespace

bool EncerraDocumentoPendente()
{
    // With no printer there is nothing to end, and the flag stays as it was.
    TZuvImp* impressora = ImpressoraFiscal();
    if (!impressora)
        return true;
    QString motivo;
    try {
        pendente = !impressora->FechaComprovantesPendentes();
    } catch (const std::exception& e) {
        // An exception proves nothing was ended, so it counts as still open.
        pendente = true;
        motivo = QStringLiteral("\r") + TextoExcecao(e);
    }
    if (!pendente)
        return true;
    const QString texto =
        QStringLiteral("A impressora está com um documento aberto (comprovante vinculado, relatório gerencial ou "
                       "comprovante não fiscal) que ela não encerrou.")
        + motivo
        + QStringLiteral("\rEnquanto ele estiver aberto, a impressora recusa cupons, documentos e a redução Z. "
                         "Confira a impressora (ligada, com papel e conectada): o caixa tentará encerrá-lo de novo "
                         "antes do próximo cupom e ao iniciar o sistema.");
    EscreveLog(texto);
    MostraMensagem(texto, mtAlerta);
    return false;
}

void ConfereDocumentoPendente()
{
    // The result is dropped because a failure has already been logged and shown.
    if (pendente)
        (void)EncerraDocumentoPendente();
}
