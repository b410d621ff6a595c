/*
 * Works out the tax figures of one invoice item from the note's and the item's values alone.
 * CalculaItemNota starts from Bases, then adds expenses, ICMS and substitution tax to the total
 * and sends what the base does not cover to exempt or others. CalculaItemConsumidor stops after
 * Bases and the no-ICMS step, so its total stays unset. CalculaIpiItem reads total, valorSt and
 * ipi, and so must run after CalculaItemNota on the same values.
 */
#include "data/sql/convenio/ItemNotaConvenio.h"

#include "core/config/FuncoesNumeros.h"

#include <algorithm>
#include <cmath>

namespace sql {

QString CodigoAliquota(double aliquota)
{
    // The rate is scaled to hundredths and zero-filled: 18 gives "1800" and 7 gives "0700".
    const qint64 n = EmInteiroEscalado(aliquota * 100, 0);
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).right(4);
}

QString CstConvenio(const QString& codTribut)
{
    const QString t = codTribut.trimmed();
    return t.isEmpty() ? QStringLiteral("000") : t.rightJustified(3, QLatin1Char('0'));
}

namespace {

bool Importacao(const ItemNotaConvenio& item)
{
    return item.cfop.startsWith(u'3');
}

bool FreteNoTotal(const NotaConvenio& n)
{
    return n.tipoFrete != u"1" || n.somarFreteCifTotalNf == u"S";
}

// Steps 1 to 6: rate, share, discount, bases and IPI; what the consumer series shares.
ValoresItemNota Bases(const NotaConvenio& n, const ItemNotaConvenio& i)
{
    ValoresItemNota v;
    v.aliquota = i.baseIcm != 0 ? CodigoAliquota(i.aliqIcm) : QStringLiteral("0000");
    v.percentualBase = i.aliqIcm > 0 ? i.baseIcm : 0;
    const double total = i.quantidade * i.precoUnit;
    // The note's percentage falls on the price already reduced by the unit discount: 10 units at
    // 5.00 with 0.50 off each and 10% on the note give 5.00 + 4.50 = 9.50.
    const double totDesc = i.descontoVlr * i.quantidade
                           + i.quantidade * (i.precoUnit - i.descontoVlr) * n.descontoPerc / 100 + i.descRateado;
    // An item of 30.00 in a note of 120.00 carries 0.25 of its discount and expenses. Without a
    // gross total the share is 1, which also avoids dividing by zero.
    v.participacao = n.totalBrutoItens > 0 ? total / n.totalBrutoItens : 1;
    v.desconto = totDesc + n.descontoVlr * v.participacao;
    v.liquido = total - v.desconto;
    const double pb = v.percentualBase / 100;
    v.baseIcms = v.liquido * pb;
    v.ipi = i.aliqIpi * total / 100;

    const bool importacao = Importacao(i);
    const bool calculada = importacao && n.calcBaseIcmsImportacao == 1;
    if (!importacao) {
        if (n.outrasDespesasTributadas == u"S")
            v.ipi += i.aliqIpi * n.outrasDespesas * v.participacao / 100;
        if (n.ipiIncideFrete == u"S")
            v.ipi += i.aliqIpi * n.frete * v.participacao / 100;
    } else if (calculada) {
        v.importacaoCalculada = true;
        v.aliquotaIpi = i.aliqIpi;
        v.ipi = 0;
        if (i.aliqIpi > 0) {
            v.baseIpi = total;
            v.ipi = i.aliqIpi / 100 * v.baseIpi;
        } else if (n.geraLivroIpi != u"0") {
            v.ipiOutras = total;
        } else {
            v.ipiIsenta = total;
        }
    } else {
        for (const double despesa : {n.frete, n.seguro, n.encForaNf})
            v.ipi += i.aliqIpi * despesa * v.participacao / 100;
    }

    if (n.freteIncideIcms == u"S" && n.icmsFreteEstado != u"S")
        v.baseIcms += n.frete * v.participacao * pb;

    if (!importacao) {
        if (n.outrasDespesasTributadas == u"S")
            v.baseIcms += n.outrasDespesas * v.participacao * pb;
        // Must follow the IPI steps above, as it adds the finished amount. The IPI enters whole,
        // not reduced by the base percentage.
        if ((n.ipiSempreBaseIcm == u"S" || n.pessoa == u"F") && v.percentualBase > 0)
            v.baseIcms += v.ipi;
    } else if (calculada) {
        // The customs base grosses the value up by the ICMS inside it: without item value
        // or with a rate of 100 there is no base to record, and the month cannot be filed.
        if (n.totalBrutoItens <= 0 || i.aliqIcm >= 100)
            throw ErroNotaConvenio(
                QStringLiteral(
                    "A nota fiscal de importação %1 não tem base de ICMS calculável (total dos itens %2, alíquota %3).")
                    .arg(n.numero, FormataNumeroBr(n.totalBrutoItens, 2), FormataNumeroBr(i.aliqIcm, 2))
                    .toStdString());
        const double valor = (i.precoUnit - i.descontoVlr) * i.quantidade;
        const double base = valor * (1 - n.descontoPerc / 100) + v.ipi + valor / n.totalBrutoItens * n.outrasDespesas;
        // With 1000.00 of goods, 100.00 of IPI, no other expenses and a rate of 18, the base is
        // 1100.00 / 0.82 = 1341.46.
        v.baseIcms = ArredondaDecimais(2, base / ((100 - i.aliqIcm) / 100));
    } else {
        v.baseIcms += n.seguro * v.participacao * pb;
        v.baseIcms += n.outrasDespesas * v.participacao * pb;
        v.baseIcms += v.ipi;
    }
    return v;
}

// Step 12: an operation whose books take no ICMS turns even the taxed part into others.
void SemIcmsNosLivros(const NotaConvenio& n, ValoresItemNota& v)
{
    if (v.baseIcms > 0 && n.geraLivros == u"3") {
        v.outras += v.baseIcms;
        v.baseIcms = 0;
        v.icms = 0;
        v.aliquota = QStringLiteral("0000");
    }
}

} // namespace

ValoresItemNota CalculaItemNota(const NotaConvenio& n, const ItemNotaConvenio& i)
{
    ValoresItemNota v = Bases(n, i);
    v.freteRateado = FreteNoTotal(n) ? n.frete * v.participacao : 0;
    v.total = v.liquido + v.ipi + v.freteRateado + n.seguro * v.participacao + n.outrasDespesas * v.participacao;

    v.icms = i.aliqIcm * v.baseIcms / 100;
    if (v.importacaoCalculada)
        v.total += v.icms;

    if (i.vlrIcmsSt > 0 && i.vlrBaseIcmsSt > 0) {
        v.baseSt = i.vlrBaseIcmsSt;
        v.valorSt = i.vlrIcmsSt;
    } else if (n.totalIcmsSubstrib > 0 && i.percBaseSubsTribSaida > 0 && i.percIcmsSubsTribSaida > 0) {
        v.baseSt = i.percBaseSubsTribSaida * v.liquido / 100;
        v.valorSt = i.percIcmsSubsTribSaida * v.baseSt / 100;
    }
    if (v.baseSt > 0 && v.valorSt > 0)
        v.total += v.valorSt;

    // Comes after the substitution tax has joined the total, so that tax is part of the remainder.
    // A total of 1000.00 with a base of 600.00 leaves 400.00; a base above the total leaves zero.
    const double resto = std::max(v.total - v.baseIcms, 0.0);
    const QString isentoOutras = i.isentoOutras.trimmed();
    // The item's own mark decides when it is filled in; only a blank one falls back to the note's
    // geraLivros.
    const bool paraIsentas = isentoOutras.isEmpty() ? n.geraLivros == u"0" : isentoOutras == u"0";
    (paraIsentas ? v.isenta : v.outras) += resto;

    if (n.icmsFreteEstado == u"S" && n.freteIncideIcms == u"S" && FreteNoTotal(n)) {
        const double frete = n.frete * v.participacao;
        if (isentoOutras != u"0")
            v.outras = std::max(v.outras - frete, 0.0);
        else
            v.isenta = std::max(v.isenta - frete, 0.0);
    }

    // Has to follow the split: with the base zeroed earlier, the remainder would include it and
    // others would receive it twice.
    SemIcmsNosLivros(n, v);
    v.cst = CstConvenio(i.codTribut);
    if (n.icmsBaseReduzida == u"S" && i.baseIcm > 0 && i.baseIcm < 100)
        v.total -= i.vlrIcms;
    // Rounding waits until here, so the exempt and others columns come from the unrounded total.
    v.total = ArredondaDecimais(2, v.total);
    v.valorSt = ArredondaDecimais(2, v.valorSt);
    v.ipi = ArredondaDecimais(2, v.ipi);
    return v;
}

ValoresItemNota CalculaItemConsumidor(const NotaConvenio& n, const ItemNotaConvenio& i)
{
    ValoresItemNota v = Bases(n, i);
    SemIcmsNosLivros(n, v);
    return v;
}

void CalculaIpiItem(const NotaConvenio& n, const ItemNotaConvenio& i, ValoresItemNota& v)
{
    const bool paraOutras = n.geraLivroIpi != u"0";
    v.aliquotaIpi = i.aliqIpi;
    if (!v.importacaoCalculada) {
        v.ipiIsenta = v.ipiOutras = 0;
        if (i.aliqIpi != 0) {
            if (v.valorSt > 0)
                (paraOutras ? v.ipiOutras : v.ipiIsenta) = v.valorSt;
        } else {
            (paraOutras ? v.ipiOutras : v.ipiIsenta) = v.total;
        }
        // A total of 1150.00 with 50.00 of substitution tax and 100.00 of IPI gives a base of
        // 1000.00. Without a rate the whole total went to one column above, which leaves no base.
        v.baseIpi = v.total - v.ipiIsenta - v.ipiOutras - v.ipi;
    } else if (i.aliqIpi > 0) {
        (paraOutras ? v.ipiOutras : v.ipiIsenta) += v.total - v.baseIpi - v.ipi;
    }
}

} // namespace sql
