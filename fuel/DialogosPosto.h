#pragma once
// The fuel station's dialogs that the waiting room opens. The room never names a concrete
// dialog: the forms register the real ones, tests register doubles, and an opening nobody
// registered does nothing (the room then keeps its lists as they were).
#include "core/controle/Dialogos.h"

#include <functional>
#include <memory>

class TColAbastecimento;

namespace DialogosPosto {

// TFListaAbastecimento.SelecionaAbastecimentos(tank code, tank description, nozzle code,
// nozzle description): edits AbastecimentosSelecionados.
extern TDialogo<void(const QString& codTanque, const QString& descTanque, const QString& codBico,
                     const QString& descBico)>
    ListaAbastecimentos;
// TFLancaAbastecimento.LancaAbastecimento and TFLancaAfericao: every pending fuelling
// afterwards (null when none).
extern TDialogo<std::unique_ptr<TColAbastecimento>()> LancaAbastecimento;
extern TDialogo<std::unique_ptr<TColAbastecimento>()> LancaAfericao;
// TFVisualizaAbast.VisualizaSelecao: edits AbastecimentosSelecionados.
extern TDialogo<void()> VisualizaSelecao;
// TFBicoEspecifico.LocalizaBico: asks a nozzle number and clicks the button of its stored
// code through the room's callback, which answers false when the room has no such button.
extern TDialogo<void(const std::function<bool(const QString& codBico)>& clicaBico)> LocalizaBico;
// TFPesquisaCheque and TFLancaDespesa.
extern TDialogo<void()> PesquisaCheque;
extern TDialogo<void()> LancaDespesa;
// TFInfClienteVendaContrato: the contract customer's code, empty when none was given.
extern TDialogo<QString()> InformaClienteContrato;

} // namespace DialogosPosto
