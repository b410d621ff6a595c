/*
 * Connects the import and search dialogs to the openings in Dialogos, so code that opens them
 * needs no knowledge of these classes. Nothing is built at registration; each opening constructs
 * its own dialog, runs it and destroys it on return.
 */
#include "closing/importacoes/forms/DialogosImportacao.h"

#include "closing/importacoes/forms/ImportOrc.h"
#include "closing/importacoes/forms/ImportPed.h"
#include "closing/importacoes/forms/PesqOrcs.h"
#include "closing/importacoes/forms/PesqPeds.h"
#include "core/controle/Dialogos.h"

#include <QtWidgets/QApplication>

void RegistraDialogosImportacao()
{
    Dialogos::ImportaOrcamento.Registra([] {
        // The parent is looked up at each opening, so it is the window active at that moment.
        TFImportOrc importacao(QApplication::activeWindow());
        importacao.exec();
    });
    Dialogos::ImportaPedido.Registra([] {
        TFImportPed importacao(QApplication::activeWindow());
        importacao.exec();
    });
    Dialogos::PesquisaOrcamento.Registra([](const QString& empresa) {
        TFPesqOrcs pesquisa(empresa, QApplication::activeWindow());
        return pesquisa.PesquisaOrcamento();
    });
    Dialogos::PesquisaPedido.Registra([](const QString& empresa, const QString& tipoPedido) {
        TFPesqPeds pesquisa(empresa, tipoPedido, QApplication::activeWindow());
        return pesquisa.PesquisaPedido();
    });
}
