/*
 * Puts a cheque reading into its edits and reports a damaged one.
 */
#include "services/forms/CamposCmc7.h"

#include "core/config/Mensagem.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QLineEdit>

void CamposCmc7::Mostra(const QString& digitado, const cmc7::TLeitura& l, const QString& nomeBanco) const
{
    // An unchanged line is left alone, which keeps the cursor in place; a rewritten one is set
    // with signals blocked, so textChanged handlers do not run.
    if (l.linha != digitado) {
        const QSignalBlocker bloqueio(CodBarra);
        CodBarra->setText(l.linha);
    }
    CodBanco->setText(l.banco);
    MostraBanco->setText(nomeBanco);
    CodAgen->setText(l.agencia);
    NumCheque->setText(l.numero);
    Conta->setText(l.conta);
}

void AvisaLeituraDanificada()
{
    MostraMensagem(QString::fromUtf8(cmc7::kErroLeitora), mtErro);
}
