/*
 * Connects the openings declared in DialogosPosto with the Qt dialogs, so that the rules can open
 * a dialog without knowing its class. Registration only stores the lambdas; a dialog is built when
 * its opening is called.
 */
#include "fuel/forms/DialogosCombustivel.h"

#include "core/registros/classAbastecimento.h"
#include "fuel/DialogosPosto.h"
#include "fuel/forms/BicoEspecifico.h"
#include "fuel/forms/LancaAbastecimento.h"
#include "fuel/forms/LancaAfericao.h"
#include "fuel/forms/LancaDespesa.h"
#include "fuel/forms/ListaAbastecimento.h"
#include "fuel/forms/PesquisaCheque.h"
#include "fuel/forms/VisualizaAbast.h"

#include <QtWidgets/QApplication>

void RegistraDialogosCombustivel()
{
    DialogosPosto::ListaAbastecimentos.Registra(
        [](const QString& codTanque, const QString& descTanque, const QString& codBico, const QString& descBico) {
            // The active window is asked for at each opening, not at registration, so the dialog
            // belongs to the window in use at that moment.
            TFListaAbastecimento::SelecionaAbastecimentos(codTanque, descTanque, codBico, descBico,
                                                          QApplication::activeWindow());
        });
    DialogosPosto::VisualizaSelecao.Registra([] { TFVisualizaAbast::VisualizaSelecao(QApplication::activeWindow()); });
    // This opening and LancaAfericao hand the dialog's result back to the caller.
    DialogosPosto::LancaAbastecimento.Registra(
        [] { return TFLancaAbastecimento::LancaAbastecimento(QApplication::activeWindow()); });
    // The callback is held by the dialog as its own copy while it runs.
    DialogosPosto::LocalizaBico.Registra([](const std::function<bool(const QString&)>& clica) {
        TFBicoEspecifico::LocalizaBico(clica, QApplication::activeWindow());
    });
    DialogosPosto::LancaDespesa.Registra([] { TFLancaDespesa::LancaDespesas(QApplication::activeWindow()); });
    DialogosPosto::PesquisaCheque.Registra([] { TFPesquisaCheque::PesquisaCheque(QApplication::activeWindow()); });
    DialogosPosto::LancaAfericao.Registra([] { return TFLancaAfericao::LancaAfericao(QApplication::activeWindow()); });
}
