/*
 * Connects the kit's dialog hooks to the concrete dialogs of the closing, so that code using the
 * hooks needs none of these widget classes.
 */
#include "closing/encerramento/forms/DialogosEncerramento.h"

#include "closing/encerramento/forms/DescAcre.h"
#include "closing/encerramento/forms/InfClienteAv.h"
#include "closing/encerramento/forms/Midia.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/encerramento/forms/PesqFormPg.h"
#include "closing/kit/FabricaDialogos.h"

#include <QtWidgets/QApplication>

void RegistraDialogosEncerramento()
{
    RegistraTelaEncerramento();
    DialogosFechamento::InformaDescontoAcrescimo.Registra([](const QString& tipo, double base, double atual) {
        // The active window is looked up at each call, not at registration, so the dialog opens
        // over the window in use at that moment.
        TFDescAcre dialogo(QApplication::activeWindow());
        return dialogo.InformaDescontoAcrescimo(tipo, base, atual);
    });
    DialogosFechamento::InformaDadosCliente.Registra([](TEncerramento& encerramento, bool vendaContrato) {
        // The closing record is passed by reference: confirmed data goes straight into it, and
        // only the outcome is returned.
        TFInfClienteAv dialogo(encerramento, vendaContrato, QApplication::activeWindow());
        return dialogo.Informa();
    });
    DialogosFechamento::PerguntaMidia.Registra([] { return TFMidia::PerguntaMidia(QApplication::activeWindow()); });
    DialogosFechamento::SelecionaFormaPagto.Registra([] {
        TFPesqFormPg seletor(QApplication::activeWindow());
        return seletor.SelecionaFormaPagto();
    });
}
