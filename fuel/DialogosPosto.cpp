/*
 * Defines the single shared object behind each dialog opening that the header declares extern.
 * Each is built with its form's name alone; forms or tests register the implementation on it, and
 * callers open the dialog through it.
 */
#include "fuel/DialogosPosto.h"

#include "core/registros/classAbastecimento.h"

namespace DialogosPosto {

TDialogo<void(const QString&, const QString&, const QString&, const QString&)>
    ListaAbastecimentos("TFListaAbastecimento");
TDialogo<std::unique_ptr<TColAbastecimento>()> LancaAbastecimento("TFLancaAbastecimento");
TDialogo<std::unique_ptr<TColAbastecimento>()> LancaAfericao("TFLancaAfericao");
TDialogo<void()> VisualizaSelecao("TFVisualizaAbast");
TDialogo<void(const std::function<bool(const QString&)>&)> LocalizaBico("TFBicoEspecifico");
TDialogo<void()> PesquisaCheque("TFPesquisaCheque");
TDialogo<void()> LancaDespesa("TFLancaDespesa");
TDialogo<QString()> InformaClienteContrato("TFInfClienteVendaContrato");

} // namespace DialogosPosto
