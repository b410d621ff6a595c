/*
 * Turns a column name chosen by a caller into a typed value when, trimmed and upper-cased, it is
 * on the customer list or fits the price pattern; otherwise the caller gets nullopt.
 */
#include "core/interfaces/ColunasPermitidas.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

std::optional<TColunaCliente> TColunaCliente::De(const QString& nome)
{
    static const QStringList permitidas = {QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"),
                                           QStringLiteral("CIDADE"),     QStringLiteral("NOMEFANTASIA"),
                                           QStringLiteral("FONE"),       QStringLiteral("CGCCPF")};
    const QString maiusculo = nome.trimmed().toUpper();
    if (!permitidas.contains(maiusculo))
        return std::nullopt;
    return TColunaCliente(maiusculo);
}

std::optional<TColunaProduto> TColunaProduto::De(const QString& nome)
{
    // `PRECO`, `PRECO7` and `PRECO99` fit; `PRECO0`, `PRECO05` and `PRECO100` do not.
    static const QRegularExpression preco(QStringLiteral("^PRECO([1-9][0-9]?)?$"));
    const QString maiusculo = nome.trimmed().toUpper();
    if (!preco.match(maiusculo).hasMatch())
        return std::nullopt;
    return TColunaProduto(maiusculo);
}
