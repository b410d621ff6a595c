#include "data/sql/kit/AjusteCupom.h"

namespace sql {

QString TabelaParteAjusteCupom()
{
    // In whole cents (the local database's dialect has no 64-bit integers; a coupon's cents
    // fit in 32 bits), the share truncated toward zero as the printer truncates it: a
    // product and a quotient of whole numbers this size are exact in a double.
    const QString centavos = QStringLiteral("cast(round(%1 * 100, 0) as integer)");
    const QString cupom = QStringLiteral("partition by v.codempresa, v.pdv, v.cupom");
    const QString itens =
        QStringLiteral("select v.codempresa, v.pdv, v.cupom, v.item, %1 as centavos, %2 as ajuste, "
                       "sum(%1) over (%3) as subtotal, "
                       "row_number() over (%3 order by v.totalitem desc, v.item) as ordem "
                       "from vendpdv v inner join encerra e on v.pdv = e.pdv and v.cupom = e.cupom and "
                       "v.codempresa = e.codempresa where e.codempresa = :codEmp and e.dt_movimento between "
                       ":PDataIni and :PDataFim and coalesce(v.cancelado, 'N') <> 'S' and "
                       "(coalesce(e.vlracrescimo, 0) <> 0 or coalesce(e.vlrdesconto, 0) <> 0)")
            .arg(centavos.arg(QStringLiteral("v.totalitem")),
                 centavos.arg(QStringLiteral("(coalesce(e.vlracrescimo, 0) - coalesce(e.vlrdesconto, 0))")), cupom);
    const QString partes =
        QStringLiteral("select b.*, trunc(cast(b.centavos as double precision) * b.ajuste / b.subtotal) as parte "
                       "from (%1) b where b.subtotal <> 0")
            .arg(itens);
    return QStringLiteral("(select s.codempresa, s.pdv, s.cupom, s.item, cast(s.parte + case when s.ordem = 1 then "
                          "s.ajuste - sum(s.parte) over (partition by s.codempresa, s.pdv, s.cupom) else 0 end "
                          "as double precision) / 100 as parte from (%1) s)")
        .arg(partes);
}

} // namespace sql
