/*
 * Connects the search dialogs to the hooks through which other code opens them. Each registered
 * function builds its dialog on the stack when called, runs it and passes on its result, so no
 * dialog outlives its call. The parent is the window active at that moment, not at registration.
 */
#include "closing/pesquisas/forms/DialogosPesquisa.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/pesquisas/forms/PesqClienteECF.h"
#include "closing/pesquisas/forms/PesqGrade.h"
#include "closing/pesquisas/forms/PesqPreco.h"
#include "closing/pesquisas/forms/PesqProd.h"
#include "closing/pesquisas/forms/Serial.h"
#include "core/controle/Dialogos.h"
#include "core/registros/classProduto.h"

#include <QtWidgets/QApplication>

namespace {

// The code starts empty and stays so unless the search fills it in.
QString PesquisaCliente(TFPesqClienteECF::Uso uso)
{
    TFPesqClienteECF pesquisa(uso, QApplication::activeWindow());
    QString codigo;
    pesquisa.PesquisaCliente(codigo);
    return codigo;
}

} // namespace

void RegistraDialogosPesquisa()
{
    Dialogos::PesquisaProduto.Registra([] {
        TFPesqProd pesquisa(QApplication::activeWindow());
        return pesquisa.PesquisaProduto();
    });
    Dialogos::ConsultaPreco.Registra([] {
        TFPesqPreco consulta(QApplication::activeWindow());
        return consulta.ConsultaPreco();
    });
    // The plain consultation drops the code; the closing's hook below returns it.
    Dialogos::PesquisaCliente.Registra([] { PesquisaCliente(TFPesqClienteECF::Uso::Consulta); });
    DialogosFechamento::PesquisaClienteEncerramento.Registra(
        [] { return PesquisaCliente(TFPesqClienteECF::Uso::Selecao); });
    // The item is passed by reference, so the dialog works on the caller's own product.
    Dialogos::SelecionaGrade.Registra([](TProduto& item) {
        TFPesqGrade grade(QApplication::activeWindow());
        grade.SelecionaGrade(item);
    });
    Dialogos::InformaSerial.Registra([](TProduto& item) {
        TFSerial serial(item, QApplication::activeWindow());
        return serial.InformaSerial();
    });
}
