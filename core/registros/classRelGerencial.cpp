/*
 * Turns report cells into printable text and adds up the lines' quantities and values, keeping
 * totals as plain numbers until their GetTexto formats them.
 */
#include "core/registros/classRelGerencial.h"

#include "core/config/FuncoesNumeros.h"

QString TDesc::GetTexto() const
{
    // The cut comes before the blank test, so text starting with Largura spaces counts as blank.
    const QString texto = m_Texto.left(m_Largura);
    if (texto.trimmed().isEmpty())
        return QStringLiteral("SEM GRUPO").left(m_Largura);
    return texto;
}

QString TQuant::GetTexto(int nDecimaisQuant) const
{
    return FormataNumeroBr(GetQuantidade(), nDecimaisQuant);
}

QString TValor::GetTexto() const
{
    return FormataNumeroBr(GetValor(), 2);
}

TQuant TColRelGerencData::TotalQuantidade() const
{
    TQuant total;
    total.SetQuantidade(Soma([](const TRelGerencData& l) { return l.Quantidade.GetQuantidade(); }));
    return total;
}

TValor TColRelGerencData::TotalValor() const
{
    TValor total;
    total.SetValor(Soma([](const TRelGerencData& l) { return l.Valor.GetValor(); }));
    return total;
}
