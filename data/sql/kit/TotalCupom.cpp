#include "data/sql/kit/TotalCupom.h"

namespace sql {

QStringList ColunasMeiosPagamento(bool comCtf)
{
    QStringList colunas{QStringLiteral("VlrDinheiro"),   QStringLiteral("VlrCheque"),
                        QStringLiteral("VlrChPreDatado"), QStringLiteral("VlrCartao"),
                        QStringLiteral("VlrConvenio"),    QStringLiteral("VlrReceber"),
                        QStringLiteral("VlrTicket"),      QStringLiteral("VlrCredito"),
                        QStringLiteral("VlrFinanceira"),  QStringLiteral("VlrCartaFrete")};
    if (comCtf)
        colunas << QStringLiteral("VlrCTF");
    return colunas;
}

QString ExpressaoTotalLiquidoCupom(const QString& alias, bool comCtf)
{
    QStringList partes;
    for (const QString& coluna : ColunasMeiosPagamento(comCtf))
        partes << QStringLiteral("coalesce(%1.%2, 0)").arg(alias, coluna);
    return QStringLiteral("(%1 - coalesce(%2.VlrTroco, 0))").arg(partes.join(QStringLiteral(" + ")), alias);
}

} // namespace sql
