#include "data/sql/kit/AjusteCupom.h"

#include "data/sql/kit/TotalCupom.h"

namespace sql {

QString TabelaParteAjusteCupom(bool comEmpresa)
{
    // In whole cents (the local database's dialect has no 64-bit integers; a coupon's cents
    // fit in 32 bits), each share truncated toward zero as the printer truncates it: a
    // product and a quotient of whole numbers this size are exact in a double.
    const QString centavos = QStringLiteral("cast(round(%1 * 100, 0) as integer)");
    const QString chave =
        comEmpresa ? QStringLiteral("%1.codempresa, %1.pdv, %1.cupom") : QStringLiteral("%1.pdv, %1.cupom");
    const QString junta = comEmpresa ? QStringLiteral(" and v.codempresa = e.codempresa") : QString();
    const QString filtro = comEmpresa ? QStringLiteral("e.codempresa = :codEmp and ") : QString();
    // The printer's totaliser of an item: its place in the rate table, then F, I and N. A
    // rate or a service whose place the item does not keep still stands under a totaliser of
    // its own, named by its code: spreading it together with the exempt items would move
    // cents between totalisers the printer keeps apart.
    const QString totalizador =
        QStringLiteral("coalesce(lpad(cast(%1 as varchar(2)), 2, '0'), case when v.aliqicms > 0 or p.tipoprod = 'S' "
                       "then 'X' || %2 when v.tipoaliqzero = '2' then '17' when v.tipoaliqzero = '1' then '19' "
                       "else '18' end)")
            .arg(ExpressaoPosicaoItem(), ExpressaoTotalizadorItem());
    const QString itens =
        QStringLiteral("select %1, v.item, %2 as centavos, %3 as ajuste, %4 as tot from vendpdv v inner join encerra "
                       "e on v.pdv = e.pdv and v.cupom = e.cupom%5 left join produto p on p.codprod = v.codprod where "
                       "%6e.dt_movimento between :PDataIni and :PDataFim and coalesce(v.cancelado, 'N') <> 'S' and "
                       "(coalesce(e.vlracrescimo, 0) <> 0 or coalesce(e.vlrdesconto, 0) <> 0)")
            .arg(chave.arg(QStringLiteral("v")), centavos.arg(QStringLiteral("v.totalitem")),
                 centavos.arg(QStringLiteral("(coalesce(e.vlracrescimo, 0) - coalesce(e.vlrdesconto, 0))")),
                 totalizador, junta, filtro);
    // Each totaliser's base and the coupon's subtotal.
    const QString bases = QStringLiteral("select b.*, sum(b.base) over (partition by %1) as subtotal from (select "
                                         "%2, a.tot, a.ajuste, sum(a.centavos) as base from (%3) a group by %2, "
                                         "a.tot, a.ajuste) b")
                              .arg(chave.arg(QStringLiteral("b")), chave.arg(QStringLiteral("a")), itens);
    const QString partes =
        QStringLiteral("select s.*, trunc(cast(s.base as double precision) * s.ajuste / s.subtotal) as parte, "
                       "row_number() over (partition by %1 order by s.base desc, s.tot) as ordem from (%2) s "
                       "where s.subtotal <> 0")
            .arg(chave.arg(QStringLiteral("s")), bases);
    const QString porTotalizador =
        QStringLiteral("select %1, t.tot, t.base, t.parte + case when t.ordem = 1 then t.ajuste - sum(t.parte) over "
                       "(partition by %1) else 0 end as partetot from (%2) t")
            .arg(chave.arg(QStringLiteral("t")), partes);
    const QString junta2 = comEmpresa ? QStringLiteral("i.codempresa = c.codempresa and ") : QString();
    const QString porItem =
        QStringLiteral("select %1, i.item, i.tot, c.partetot, case when c.base = 0 then 0 else "
                       "trunc(cast(i.centavos as double precision) * c.partetot / c.base) end as parte, "
                       "row_number() over (partition by %1, i.tot order by i.centavos desc, i.item) as ordem "
                       "from (%2) i inner join (%3) c on %4i.pdv = c.pdv and i.cupom = c.cupom and i.tot = c.tot")
            .arg(chave.arg(QStringLiteral("i")), itens, porTotalizador, junta2);
    return QStringLiteral("(select %1, d.item, cast(d.parte + case when d.ordem = 1 then d.partetot - sum(d.parte) "
                          "over (partition by %1, d.tot) else 0 end as double precision) / 100 as parte from (%2) d)")
        .arg(chave.arg(QStringLiteral("d")), porItem);
}

} // namespace sql
