/*
 * Records fuellings as calibrations and builds the text of their receipt. The heading comes from
 * the current operator and shift, each calibrated fuelling appends its nozzle lines, and the
 * finished text is printed only if the operator agrees.
 */
#include "fuel/Afericao.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/TextoTurno.h"
#include "core/registros/classOperador.h"
#include "fuel/SelecaoAbastecimentos.h"

namespace Afericao {

QStringList Cabecalho()
{
    // Without an operator the shift is looked up with an empty salesman code.
    const TOperador* operador = ControlePDV()->GetOperador();
    const QString codVendedor = operador ? operador->GetCodVendedor() : QString();
    QString turno;
    DmPdvFisc()->BuscaTurnoAtual(codVendedor, turno);
    const TCamposTurno campos = LeTextoTurno(turno);
    return {QStringLiteral("                   AFERICAO                     "),
            QStringLiteral("VENDEDOR: ") + codVendedor + QStringLiteral(" - ") + campos.nomeVendedor,
            QStringLiteral("TURNO.: ") + campos.codTurno + QStringLiteral(" - ") + campos.descricao,
            QStringLiteral(" ")};
}

// The nozzle number is characters 4-5 of the code: "01/05" prints as "05".
QStringList LinhasBico(const QString& codBico, double litros)
{
    return {QStringLiteral("Bico..: ") + codBico.mid(3, 2), QStringLiteral("Litros: ") + FormataNumeroBr(litros, 3),
            QStringLiteral(" ")};
}

// Copies, since a fuelling taken out of the selection is freed with it.
bool Afere(const std::vector<TAbastecimento>& abastecimentos, QStringList& texto)
{
    for (const TAbastecimento& a : abastecimentos) {
        if (!DmPdvFisc()->GravaAfericao(a.GetHora(), a.GetCodBico(), a.GetData().date()))
            return false;
        texto << LinhasBico(a.GetCodBico(), a.GetLitros());
        // Runs only after the calibration was recorded, so a fuelling whose recording failed stays
        // in the selection.
        RetiraDaSelecao(a.GetCodBico(), a.GetHora(), a.GetData());
    }
    return true;
}

void OfereceComprovante(const QStringList& texto)
{
    if (MostraMensagem(QStringLiteral("Deseja imprimir comprovante?"), mtConfirmacao, mbSimNao) != mrSim)
        return;
    // Created after the question is answered, so the guard spans the printing and not the wait for
    // the operator.
    TGuardaOperacao ocupado;
    ControlePDV()->ImprimeRelatorioGerencial(texto);
}

} // namespace Afericao
