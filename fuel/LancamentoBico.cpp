/*
 * Tells the operator why OK was refused and writes the row of a hand-typed fuelling or
 * calibration. A refusal is shown first, then may clear the nozzle through the virtual LimpaBico,
 * so a derived dialog's own clearing runs too.
 */
#include "fuel/LancamentoBico.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classBico.h"
#include "core/registros/classOperador.h"

std::optional<Combustivel::Recusa> TLancamentoBico::Informa(std::optional<Combustivel::Recusa> recusa)
{
    if (!recusa)
        return recusa;
    MostraMensagem(recusa->texto, recusa->tipo);
    if (recusa->acao == Combustivel::Recusa::LimpaBico)
        LimpaBico();
    return recusa;
}

bool GravaDigitado(const TBico& bico, const Digitado& d)
{
    // Taken from the fields, not cut out of the displays, so short codes stay whole.
    const QString tanque = bico.GetCodTanque();
    // One reading of the clock serves both date and time, so a row written around midnight cannot
    // mix two days.
    const QDateTime agora = Relogio().Agora();
    const TOperador* operador = ControlePDV()->GetOperador();
    // The grade drops the character between the tank code's two pairs: "01.03" is sent as "0103".
    return DmPdvFisc()->GravaAbastecimento(
        agora.date().toString(QStringLiteral("dd/MM/yyyy")), agora.time().toString(QStringLiteral("hh:mm:ss")),
        bico.GetCodBico(), bico.GetDescProd().left(30).trimmed(), bico.GetCodProd().trimmed(),
        tanque.left(2) + tanque.mid(3, 2), d.situacao, operador ? operador->GetNomeUsuario() : QString(), d.litros,
        d.valor, d.precoUnitario, d.desconto, d.encerranteFinal);
}
