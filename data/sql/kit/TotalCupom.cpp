/*
 * Builds fragments of SQL text for other statements to embed; nothing here opens a query. Aliases
 * and conditions are pasted in as written, not bound as parameters, and v, p and e are fixed names
 * that the surrounding statement must supply. One group values a coupon from its closing row,
 * falling back on its items. The other derives the totaliser code of an item and of a Z detail
 * row, so that the two can be matched in a join or shown in the same form.
 */
#include "data/sql/kit/TotalCupom.h"

namespace sql {

QStringList ColunasMeiosPagamento(bool comCtf)
{
    QStringList colunas{QStringLiteral("VlrDinheiro"),  QStringLiteral("VlrCheque"),   QStringLiteral("VlrChPreDatado"),
                        QStringLiteral("VlrCartao"),    QStringLiteral("VlrConvenio"), QStringLiteral("VlrReceber"),
                        QStringLiteral("VlrTicket"),    QStringLiteral("VlrCredito"),  QStringLiteral("VlrFinanceira"),
                        QStringLiteral("VlrCartaFrete")};
    // Naming a column the table lacks would make the whole statement fail, hence the flag.
    if (comCtf)
        colunas << QStringLiteral("VlrCTF");
    return colunas;
}

QString CondicaoItemCanceladoSozinho(bool comCancelamentoItem)
{
    // The coalesces count a missing closing row as not cancelled, so a cancelled item without one
    // still passes, and the result is never null.
    return QStringLiteral("(coalesce(v.cancelado, 'N') = 'S' and (coalesce(e.cancelado, 'N') <> 'S'%1))")
        .arg(comCancelamentoItem ? QStringLiteral(" or coalesce(v.CancelamentoItem, 'N') = 'S'") : QString());
}

QString ExpressaoTotalLiquidoCupom(const QString& alias, bool comCtf, bool comCancelamentoItem)
{
    QStringList partes;
    // Each column gets its own coalesce, because a single null would turn the whole sum null.
    for (const QString& coluna : ColunasMeiosPagamento(comCtf))
        partes << QStringLiteral("coalesce(%1.%2, 0)").arg(alias, coluna);
    const QString pago = partes.join(QStringLiteral(" + "));
    // An item cancelled by itself before left the coupon then, on its own line of the
    // cancellations. A database that cannot tell it apart counts it here, so the day's
    // cancellations still add up to the printer's.
    const QString itens =
        QStringLiteral("(select coalesce(sum(ic.TotalItem), 0) from VendPdv ic where ic.CodEmpresa = "
                       "%1.CodEmpresa and ic.Pdv = %1.Pdv and ic.Cupom = %1.Cupom%2)")
            .arg(alias,
                 comCancelamentoItem ? QStringLiteral(" and coalesce(ic.CancelamentoItem, 'N') <> 'S'") : QString());
    // Cash 50.00 with change 3.50 gives 46.50. The items are summed only for a cancelled coupon
    // whose means add up to 0; the change is not taken from them.
    return QStringLiteral("(case when coalesce(%1.Cancelado, 'N') = 'S' and %2 = 0 then %3 else %2 - "
                          "coalesce(%1.VlrTroco, 0) end)")
        .arg(alias, pago, itens);
}

QString ExpressaoTotalizadorItem()
{
    // The order of the tests matters: a service is "S" even with an ICMS rate. A null rate fails
    // the > 0 test and falls through to the untaxed letters.
    return QStringLiteral(
        "case when p.tipoprod = 'S' then 'S' "
        "when v.aliqicms > 0 then 'T' || lpad(cast(cast(v.aliqicms * 100 as integer) as varchar(4)), 4, '0') "
        "when v.tipoaliqzero = '2' then 'F' when v.tipoaliqzero = '1' then 'N' else 'I' end");
}

QString ExpressaoPosicaoItem()
{
    // Both characters are tested as digits before the cast, which would raise an error on other
    // text. "02" gives 2; "2" or "FF" gives null.
    return QStringLiteral("case when char_length(trim(v.codaliqicms)) = 2 and substring(trim(v.codaliqicms) from 1 "
                          "for 1) between '0' and '9' and substring(trim(v.codaliqicms) from 2 for 1) between '0' "
                          "and '9' then cast(trim(v.codaliqicms) as integer) end");
}

QString CondicaoTotalizadorDoItem(const QString& alias, const QString& cancelado)
{
    // The detail's code as an item's: an ISS rate "S", an untaxed total without its number.
    const QString doDetalhe =
        QStringLiteral("case when substring(%1.codigoaliquota from 1 for 1) = 'S' then 'S' "
                       "when substring(%1.codigoaliquota from 1 for 1) in ('F', 'I', 'N') then trim(trailing '1' from "
                       "%1.codigoaliquota) else %1.codigoaliquota end");
    // Without the place the item was sent to, a rate goes by its code alone, a service with
    // an ISS rate under the day's first ISS rate, and an untaxed service (the driver's own
    // code) under no ISS rate.
    const QString posicao =
        QStringLiteral("coalesce(%2, case when substring(%1.codigoaliquota from 1 for 1) <> 'S' then %1.sequencia "
                       "when coalesce(v.tipoaliqzero, '') = '' then (select min(s.sequencia) from detalhereducoesz s "
                       "where s.codempresa = %1.codempresa and s.maquina = %1.maquina and s.numserie = %1.numserie "
                       "and s.datamovimento = %1.datamovimento and s.codigoaliquota starting with 'S') else -1 end)")
            .arg(QStringLiteral("%1"), ExpressaoPosicaoItem());
    // An item at 7 % sent to place "02" matches the T0700 row with sequencia 2, not one with
    // sequencia 5; without a place it matches either. The condition is parenthesised because it
    // may contain an "or", and it must not be null, or neither branch would hold.
    return QStringLiteral("((%2) and %1.codigoaliquota = 'Can-T' or not (%2) and %3 = %4 and "
                          "(substring(%1.codigoaliquota from 1 for 1) not in ('T', 'S') or %1.sequencia = %5))")
        .arg(alias, cancelado, doDetalhe.arg(alias), ExpressaoTotalizadorItem(), posicao.arg(alias));
}

QString ExpressaoTotalizadorDoItem(const QString& cancelado)
{
    // A null place stays null through the cast and the concatenation, so the rate's whole code
    // becomes null.
    const QString posicao = QStringLiteral("lpad(cast(%1 as varchar(2)), 2, '0')").arg(ExpressaoPosicaoItem());
    // %1 is left open here and filled twice below, once for the ISS rate and once for the ICMS
    // rate.
    const QString percentual = QStringLiteral("lpad(cast(cast(%1 * 100 as integer) as varchar(4)), 4, '0')");
    // Place 3 at 17 % gives 03T1700, the form ExpressaoCodigoTotalizador gives a detail row.
    return QStringLiteral("case when %1 then 'Can-T' "
                          "when p.tipoprod = 'S' then %2 || 'S' || %3 when v.aliqicms > 0 then %2 || 'T' || %4 "
                          "when v.tipoaliqzero = '2' then 'F1' when v.tipoaliqzero = '1' then 'N1' else 'I1' end")
        .arg(cancelado, posicao, percentual.arg(QStringLiteral("p.aliqiss")),
             percentual.arg(QStringLiteral("v.aliqicms")));
}

QString ExpressaoCodigoTotalizador(const QString& alias)
{
    // The last character decides whether an untaxed code is already numbered: "F" becomes "F1",
    // while "F1" or "F2" is kept.
    return QStringLiteral("case when substring(%1.codigoaliquota from 1 for 1) in ('T', 'S') then "
                          "lpad(cast(%1.sequencia as varchar(2)), 2, '0') || %1.codigoaliquota "
                          "when substring(%1.codigoaliquota from 1 for 1) in ('F', 'I', 'N') and "
                          "substring(%1.codigoaliquota from char_length(%1.codigoaliquota) for 1) "
                          "not between '0' and '9' then %1.codigoaliquota || '1' else %1.codigoaliquota end")
        .arg(alias);
}

} // namespace sql
