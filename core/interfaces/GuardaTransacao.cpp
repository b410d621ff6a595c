/*
 * Ties one database transaction to a scope, with encerrada_ deciding whether the destructor still
 * has to roll back.
 */
#include "core/interfaces/GuardaTransacao.h"

#include "core/config/LogPassos.h"

#include <exception>

TGuardaTransacao::TGuardaTransacao(TDmPdvFisc& banco) : banco_(banco)
{
    banco_.IniciaTransacao(kIdTransacao);
}

TGuardaTransacao::~TGuardaTransacao()
{
    if (encerrada_)
        return;
    try {
        banco_.DesfazTransacao(kIdTransacao);
    } catch (const std::exception& e) {
        // nobody is left to be told: a scope end must not raise
        EscreveLog(QStringLiteral("Falha ao desfazer a transação: ") + QString::fromUtf8(e.what()));
    }
}

void TGuardaTransacao::Confirma()
{
    banco_.ConfirmaTransacao(kIdTransacao);
    // Reached only when the commit did not raise.
    encerrada_ = true;
}

void TGuardaTransacao::Desfaz()
{
    // Set before the call, so a rollback that raises is not tried again by the destructor.
    encerrada_ = true;
    banco_.DesfazTransacao(kIdTransacao);
}
