/*
 * Calls the registration function of each closing room in turn, so that start-up needs a single
 * call; a new room's dialogs become reachable by adding its call to this list.
 */
#include "fabricas/forms/DialogosFechamento.h"

#include "closing/caixa/forms/DialogosCaixa.h"
#include "closing/encerramento/forms/DialogosEncerramento.h"
#include "closing/importacoes/forms/DialogosImportacao.h"
#include "closing/operador/forms/DialogosOperador.h"
#include "closing/pagamentos/forms/DialogosPagamento.h"
#include "closing/pesquisas/forms/DialogosPesquisa.h"
#include "closing/receber/forms/ConsultaReceber.h"

void RegistraDialogosFechamento()
{
    RegistraDialogosOperador();
    RegistraDialogosCaixa();
    RegistraDialogosEncerramento();
    RegistraDialogosPagamento();
    RegistraDialogosReceber();
    RegistraDialogosPesquisa();
    RegistraDialogosImportacao();
}
