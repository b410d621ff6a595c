/*
 * Splits one coupon item into gross, discount, surcharge and net value, and names the totalizer it
 * falls under. CalculaItemCupom gets that code from CodigoTotalizador, which leaves nonzero rates
 * to CodigoAliquota; no state is kept between calls.
 */
#include "data/sql/convenio/ItemCupomConvenio.h"

#include "core/config/FuncoesNumeros.h"
#include "data/sql/convenio/ItemNotaConvenio.h"

#include <algorithm>

namespace sql {

QString CodigoTotalizador(const QString& tipoProd, const QString& tipoAliqZero, double aliquota)
{
    if (tipoProd == u"S")
        return QStringLiteral("ISS");
    if (tipoAliqZero == u"1")
        return QStringLiteral("N");
    if (tipoAliqZero == u"2")
        return QStringLiteral("F");
    if (tipoAliqZero == u"3")
        return QStringLiteral("I");
    return aliquota != 0 ? CodigoAliquota(aliquota) : QStringLiteral("I");
}

QString SituacaoReducaoZ(const QString& totalizador)
{
    if (totalizador.contains(u'S'))
        return QStringLiteral("ISS");
    const QString t = totalizador.trimmed().toUpper();
    return t.startsWith(u'T') ? t.mid(1, 4) : t.left(1);
}

double ValoresItemCupom::Icms(double aliquota) const
{
    return std::max(aliquota * valor / 100, 0.01);
}

ValoresItemCupom CalculaItemCupom(const ItemCupomConvenio& i)
{
    ValoresItemCupom v;
    v.bruto = i.totalItem + i.vlrDesc;
    // The share's sign picks its side: -2.00 adds 2.00 to the discount and nothing to the
    // surcharge.
    v.acrescimo = std::max(i.parteCupom, 0.0);
    v.desconto = i.vlrDesc + std::max(-i.parteCupom, 0.0);
    const double bruto2 = ArredondaDecimais(2, v.bruto);
    // Leaves one cent before the surcharge: a gross of 10.00 with a discount of 10.00 gets a
    // discount of 9.99.
    if (ArredondaDecimais(2, v.desconto) >= bruto2)
        v.desconto = bruto2 - 0.01;
    v.valor = v.bruto - v.desconto + v.acrescimo;
    v.totalizador = CodigoTotalizador(i.tipoProd, i.tipoAliqZero, i.aliqIcms);
    v.tributado = v.totalizador != u"N" && v.totalizador != u"ISS" && v.totalizador != u"F" && v.totalizador != u"I";
    return v;
}

} // namespace sql
