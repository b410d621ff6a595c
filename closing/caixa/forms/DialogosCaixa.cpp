/*
 * Fills three dialog seams with lambdas that look up the active window at each call, not at
 * registration, so a dialog belongs to the window in front when it opens.
 */
#include "closing/caixa/forms/DialogosCaixa.h"

#include "closing/caixa/SangriaSuprimento.h"
#include "closing/caixa/forms/SangSupr.h"
#include "closing/caixa/forms/Turno.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/controle/Dialogos.h"

#include <QtWidgets/QApplication>

void RegistraDialogosCaixa()
{
    Dialogos::AberturaDia.Registra([] { TFSangSupr::Executa(ocAberturaDia, QApplication::activeWindow()); });
    Dialogos::SelecionaTurno.Registra([] { return TFTurno::SelecionaTurno(QApplication::activeWindow()); });
    DialogosFechamento::OperacaoCaixa.Registra([](int tag) { TFSangSupr::Executa(tag, QApplication::activeWindow()); });
}
