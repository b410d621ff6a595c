/*
 * Passes one flag, livre_, between sections that share a thread. Waiting for it and giving it back
 * both run Qt events, so other handlers can execute inside those calls. Each guard's tomado_
 * decides whether it owes a return.
 */
#include "core/config/classProcUnic.h"

#include "core/config/ThreadInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

TProcUnic::TProcUnic()
{
    FinalizaProcesso();
}

void TProcUnic::IniciaProcesso()
{
    ExigeThreadInterface("TProcUnic");
    QCoreApplication::processEvents();
    while (!livre_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // No events run between the loop's last test and this line, so no handler can take the token
    // in between.
    livre_ = false;
}

void TProcUnic::FinalizaProcesso()
{
    ExigeThreadInterface("TProcUnic");
    livre_ = true;
    QCoreApplication::processEvents();
}

bool TProcUnic::TentaIniciarProcesso()
{
    ExigeThreadInterface("TProcUnic");
    if (!livre_)
        return false;
    livre_ = false;
    return true;
}

TGuardaProcesso::TGuardaProcesso(TProcUnic* token, Modo modo) : token_(token)
{
    if (modo == Adiado)
        return;
    if (!token_) {
        tomado_ = true;
        return;
    }
    if (modo == SemEsperar) {
        tomado_ = token_->TentaIniciarProcesso();
        return;
    }
    token_->IniciaProcesso();
    tomado_ = true;
}

void TGuardaProcesso::Devolve()
{
    if (!tomado_)
        return;
    // Cleared first because FinalizaProcesso runs events; a nested Devolve then returns at once.
    tomado_ = false;
    if (token_)
        token_->FinalizaProcesso();
}

void TGuardaProcesso::Retoma()
{
    if (tomado_)
        return;
    if (token_)
        token_->IniciaProcesso();
    // Set only after the wait, so an exception there leaves nothing to give back.
    tomado_ = true;
}
