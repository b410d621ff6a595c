/*
 * Gives a new quote its starting values: dated today or on the given day, not cancelled, with an
 * empty item list.
 */
#include "core/registros/classDAV.h"

#include "core/config/Relogio.h"

TOrcamento::TOrcamento() : TOrcamento(Relogio().Hoje()) {}

TOrcamento::TOrcamento(const QDate& hoje)
{
    SetTipoDav(QStringLiteral("99"));
    SetData(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    SetCancelado(QStringLiteral("N"));
    SetTipo(QStringLiteral("ORCAMENTO"));
    SetItens(std::make_unique<TColProdutos>());
}
