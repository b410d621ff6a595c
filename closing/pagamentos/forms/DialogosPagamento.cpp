/*
 * Connects the dialog slots of DialogosFechamento to the payment dialogs, so that code using the
 * slots needs no dialog header. RegistraDialogosPagamento only stores the handlers; a dialog is
 * created when its slot is called, and amounts cross in cents. It has to run before the first of
 * these slots is used.
 */
#include "closing/pagamentos/forms/DialogosPagamento.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/pagamentos/forms/EncCartaFrete.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "closing/pagamentos/forms/EncCheque.h"
#include "closing/pagamentos/forms/EncChequeTroco.h"
#include "closing/pagamentos/forms/EncConvenio.h"
#include "closing/pagamentos/forms/EncCredito.h"
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "closing/pagamentos/forms/EncFinanceira.h"
#include "closing/pagamentos/forms/EncReceber.h"
#include "closing/pagamentos/forms/EncTicket.h"
#include "core/config/FuncoesNumeros.h"

#include <QtWidgets/QApplication>

// The handlers capture nothing, so they can outlive this call.
void RegistraDialogosPagamento()
{
    // The active window is looked up at each call, not at registration, so the dialog belongs to
    // the window then in front, or to none when no window of the application is active.
    DialogosFechamento::InformaDinheiro.Registra(
        [] { return EmCentavos(TFEncDinheiro::InformaValor(QApplication::activeWindow())); });
    DialogosFechamento::InformaTicket.Registra(
        [](PaymentContext& contexto) { TFEncTicket::Informa(contexto, QApplication::activeWindow()); });
    DialogosFechamento::InformaCartoes.Registra(
        [](PaymentContext& contexto, const QString& cupom, const QString& rede, qint64 restante) {
            // The dialog lives on the stack and is gone when the handler returns. This handler
            // gives no result back; the context is passed by reference to the dialog.
            TFEncCartao dialogo(contexto, QApplication::activeWindow());
            dialogo.InformaCartoes(cupom, rede, restante);
        });
    DialogosFechamento::InformaReceber.Registra([](PaymentContext& contexto) {
        TFEncReceber dialogo(contexto, QApplication::activeWindow());
        return dialogo.InformaReceber();
    });
    DialogosFechamento::InformaFinanciamento.Registra([](qint64 restante) {
        // No payment context here, so the outcome travels only in the returned value.
        TFEncFinanceira dialogo(QApplication::activeWindow());
        return dialogo.InformaFinanciamento(restante);
    });
    DialogosFechamento::InformaCreditos.Registra(
        [](const QString& empresa, const QString& cliente, qint64 aCobrir, qint64 restante) {
            // aCobrir is the amount the credits may cover and restante what is still open; both
            // are numbers of the same type, so their order matters.
            TFEncCredito dialogo(QApplication::activeWindow());
            return dialogo.InformaCreditos(empresa, cliente, aCobrir, restante);
        });
    DialogosFechamento::InformaCartasFrete.Registra([](qint64 aPagar) {
        TFEncCartaFrete dialogo(QApplication::activeWindow());
        return dialogo.InformaCartasFrete(aPagar);
    });
    DialogosFechamento::InformaChequesTroco.Registra([](qint64 troco) {
        TFEncChequeTroco dialogo(QApplication::activeWindow());
        return dialogo.InformaChequesTroco(troco);
    });
    DialogosFechamento::InformaConvenios.Registra([](qint64 restante) {
        TFEncConvenio dialogo(QApplication::activeWindow());
        return dialogo.InformaConvenios(restante);
    });
    // Three amounts of the same type follow one another, so swapping two of them would still
    // compile.
    DialogosFechamento::InformaCheques.Registra([](qint64 cheques, qint64 preDatados, qint64 restante) {
        TFEncCheque dialogo(QApplication::activeWindow());
        return dialogo.InformaCheques(cheques, preDatados, restante);
    });
}
