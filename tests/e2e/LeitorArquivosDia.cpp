/*
 * Turns three text formats into structs of totals. The sales file is split here on its bars and
 * read by position; the other two go through the fiscalcheck layouts and are read by field name.
 * Money ends up as integer cents and quantities as thousandths, so sums carry no rounding. The
 * sales file depends on line order, as child records belong to the last day, totaliser or coupon
 * seen, and what does not fit is noted in `achados` instead of stopping the read.
 */
#include "LeitorArquivosDia.h"

#include "harness/fiscalcheck/FiscalCheck.h"

namespace dia {

// Works on the text, with no floating point: "1234,5" gives 1234 and "5", padded to "50", so
// 123450. Decimals past the second are cut, not rounded, and a text without a comma counts as
// whole units. Empty text gives 0.
qint64 CentavosVirgula(const QString& texto)
{
    const QStringList partes = texto.split(u',');
    const qint64 inteiros = partes.value(0).toLongLong();
    const QString decimais = partes.value(1).leftJustified(2, u'0').left(2);
    return inteiros * 100 + decimais.toLongLong();
}

// The decimals are implied, so "0000001790" is already 1790 cents. Blank or non-numeric text gives
// 0.
qint64 CentavosDigitos(const QString& texto)
{
    return texto.trimmed().toLongLong();
}

// Same method as CentavosVirgula with three decimals: "1,5" is padded to "500" and gives 1500.
qint64 Milesimos(const QString& texto)
{
    const QStringList partes = texto.split(u',');
    return partes.value(0).toLongLong() * 1000 + partes.value(1).leftJustified(3, u'0').left(3).toLongLong();
}

QString ResumoProduto::Texto() const
{
    // Chained arg() calls fill the lowest marker left, so the calls must keep the order of the
    // numbers; Qt reads %10 and %11 as two-digit markers.
    return QStringLiteral("QTD=%1 QTD_CANC=%2 VL_ITEM=%3 VL_DESC=%4 VL_CANC=%5 VL_ACMO=%6 VL_BC_ICMS=%7 VL_ICMS=%8 "
                          "VL_ISEN=%9 VL_NT=%10 VL_ICMS_ST=%11")
        .arg(quantidade)
        .arg(quantidadeCancelada)
        .arg(bruto)
        .arg(desconto)
        .arg(cancelado)
        .arg(acrescimo)
        .arg(base)
        .arg(icms)
        .arg(isento)
        .arg(naoTributado)
        .arg(substituicao);
}

// LeAtoCotepe compares two inventory lines through this text, so a field missing here would also
// drop out of that comparison.
QString ItemInventario::Texto() const
{
    return QStringLiteral("QTD=%1 VL_UNIT=%2 VL_ITEM=%3").arg(quantidade).arg(valorUnitario).arg(valor);
}

QStringList Linhas(const QByteArray& arquivo)
{
    QStringList linhas;
    for (QByteArray b : arquivo.split('\n')) {
        b.chop(b.endsWith('\r') ? 1 : 0);
        // The piece after the final line feed is empty and is dropped here, along with blank
        // lines.
        if (!b.isEmpty() && !b.startsWith("EAD"))
            linhas << QString::fromLatin1(b);
    }
    return linhas;
}

AtoCotepe LeAtoCotepe(const QByteArray& arquivo)
{
    // Fields between the first and the last "|": C405 DT_DOC, CRO, CRZ, NUM_COO_FIN, GT_FIN,
    // VL_BRT; C420 COD_TOT_PAR, VLR_ACUM_TOT; C425 COD_ITEM, QTD, UNID, VL_ITEM; C460
    // COD_MOD, COD_SIT, NUM_DOC, DT_DOC, VL_DOC; C470 COD_ITEM, QTD, QTD_CANC, UNID, VL_ITEM;
    // C490 CST, CFOP, ALIQ, VL_OPR; C495 ALIQ_ICMS, COD_ITEM, QTD, QTD_CANC, UNID, VL_ITEM,
    // VL_DESC, VL_CANC, VL_ACMO, VL_BC_ICMS, VL_ICMS, VL_ISEN, VL_NT, VL_ICMS_ST; H005 DT_INV,
    // VL_INV; H010 COD_ITEM, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP, COD_PART, TXT_COMPL, COD_CTA.
    AtoCotepe a;
    // Null until the first C405. Afterwards it points into `a.dias`, where inserting further days
    // does not move the entries already there.
    DiaAtoCotepe* d = nullptr;
    // C425 and C470 lines do not name their parent, so the last C420 code and C460 number are kept
    // for them.
    QString totalizador, coo;
    // Notes a line that came before any C405 and returns false, which keeps the caller from using
    // the null `d`.
    const auto noDia = [&a, &d](const QString& linha) {
        if (!d)
            a.achados << QStringLiteral("registro antes do seu C405: ") + linha;
        return d != nullptr;
    };
    for (const QString& linha : Linhas(arquivo)) {
        // Cuts the outer bars, then splits: "|H005|31032024|150,00|" gives "H005", "31032024" and
        // "150,00". Element 0 is the record type, so the sizes tested below are the number of
        // fields plus one.
        const QStringList f = linha.mid(1, linha.size() - 2).split(u'|');
        const QString& r = f[0];
        if (r == u"0190" && f.size() == 3) {
            a.unidades[f[1]] = f[2];
        } else if (r == u"C400" && f.size() == 5) {
            a.modelo = f[2], a.serie = f[3], a.ecf = f[4];
        } else if (r == u"C405" && f.size() == 7) {
            // A repeated date is noted but still read: its header values replace the earlier ones,
            // while the sums go on adding to the same day.
            if (a.dias.contains(f[1]))
                a.achados << QStringLiteral("C405 repetido: ") + linha;
            d = &a.dias[f[1]];
            d->cro = f[2], d->crz = f[3], d->coo = f[4];
            d->gt = CentavosVirgula(f[5]), d->bruta = CentavosVirgula(f[6]);
        } else if (r == u"C420" && f.size() == 5) {
            totalizador = f[1];
            if (noDia(linha))
                d->c420[totalizador] += CentavosVirgula(f[2]);
        } else if (r == u"C425" && f.size() == 7) {
            if (noDia(linha))
                d->c425[totalizador] += CentavosVirgula(f[4]);
        } else if (r == u"C460" && f.size() == 10) {
            coo = f[3];
            if (noDia(linha)) {
                d->situacao[coo] = f[2];
                d->c460[coo] = CentavosVirgula(f[5]);
                // Adding zero creates the entry, so a coupon without items shows a sum of 0
                // instead of being absent from `c470`.
                d->c470[coo] += 0;
            }
        } else if (r == u"C470" && f.size() == 11) {
            if (noDia(linha))
                d->c470[coo] += CentavosVirgula(f[5]);
        } else if (r == u"C490" && f.size() == 8) {
            // Lines that differ in CST or CFOP but share a rate are added together.
            if (noDia(linha))
                d->c490[f[3]] += CentavosVirgula(f[4]);
        } else if (r == u"C495" && f.size() == 15) {
            // The record gives the rate before the product; the key turns them round, as in
            // "000010 17,00".
            const QString chave = f[2] + u' ' + f[1];
            // Has to be asked before operator[] below, which creates the entry. On a repeat the
            // later line's figures win.
            if (a.c495.contains(chave))
                a.achados << QStringLiteral("C495 repetido: ") + linha;
            ResumoProduto& p = a.c495[chave];
            p.quantidade = Milesimos(f[3]);
            p.quantidadeCancelada = Milesimos(f[4]);
            p.bruto = CentavosVirgula(f[6]);
            p.desconto = CentavosVirgula(f[7]);
            p.cancelado = CentavosVirgula(f[8]);
            p.acrescimo = CentavosVirgula(f[9]);
            p.base = CentavosVirgula(f[10]);
            p.icms = CentavosVirgula(f[11]);
            p.isento = CentavosVirgula(f[12]);
            p.naoTributado = CentavosVirgula(f[13]);
            p.substituicao = CentavosVirgula(f[14]);
        } else if (r == u"H005" && f.size() == 3) {
            a.h005[f[1]] = CentavosVirgula(f[2]);
        } else if (r == u"H010" && f.size() == 10) {
            const ItemInventario i{Milesimos(f[3]), CentavosVirgula(f[4]), CentavosVirgula(f[5])};
            // A product may come again under another H005 with the same figures. One that differs
            // is noted, and the later line is the one kept.
            if (a.h010.contains(f[1]) && a.h010.value(f[1]).Texto() != i.Texto())
                a.achados << QStringLiteral("H010 que difere do de outro H005: ") + linha;
            a.h010[f[1]] = i;
        } else if (r.startsWith(u'C') && r != u"C001" && r != u"C990" && r != u"C410") {
            // Also reached by a known C record with an unexpected number of fields, since the size
            // is part of the conditions above. C001, C990 and C410 are passed over on purpose.
            a.achados << QStringLiteral("registro não lido: ") + linha;
        }
    }
    return a;
}

// Records are told apart by `registro`. Values that may come in several lines are added up; the
// R04 figures are assigned, so a later line for the same COO replaces the earlier one.
Movimento LeMovimento(const QByteArray& arquivo)
{
    Movimento m;
    for (const fiscalcheck::LinhaLida& l : fiscalcheck::Linhas(arquivo, fiscalcheck::MovimentoEcf())) {
        const auto v = [&l](const char* campo) { return l.Valor(QString::fromLatin1(campo)); };
        if (l.registro == u"R01") {
            m.serie = v("serie").trimmed();
            m.cnpjSh = v("cnpjsh"), m.ieSh = v("iesh"), m.imSh = v("imsh");
        } else if (l.registro == u"R02") {
            m.crz = v("crz"), m.coo = v("coo"), m.bruta = CentavosDigitos(v("vendabruta"));
        } else if (l.registro == u"R03") {
            m.r03[v("totalizador").trimmed()] += CentavosDigitos(v("valor"));
        } else if (l.registro == u"R04") {
            m.r04[v("coo")] = CentavosDigitos(v("totalliquido"));
            m.r04Cancelado[v("coo")] = v("cancelado");
            m.r04Desconto[v("coo")] = CentavosDigitos(v("desconto"));
            m.r04Acrescimo[v("coo")] = CentavosDigitos(v("acrescimo"));
        } else if (l.registro == u"R05") {
            // With a live item of 1000 and a cancelled one of 500, `r05` holds 1000 and `r05Todos`
            // 1500. A coupon whose items are all cancelled gets no entry in `r05`.
            if (v("cancelado") != u"S")
                m.r05[v("coo")] += CentavosDigitos(v("totalitem"));
            m.r05Totalizador[v("coo") + u' ' + v("item")] = v("totalizador").trimmed();
            m.r05Cancelado[v("coo") + u' ' + v("item")] = v("cancelado");
            m.r05Todos[v("coo")] += CentavosDigitos(v("totalitem"));
            // Discounts and surcharges are summed for cancelled items too, so they go with
            // `r05Todos`, not with `r05`.
            m.r05Desconto[v("coo")] += CentavosDigitos(v("desconto"));
            m.r05Acrescimo[v("coo")] += CentavosDigitos(v("acrescimo"));
        } else if (l.registro == u"R06") {
            m.r06 << v("denominacao") + u' ' + v("coo");
            m.r06Emissao[v("coo")] = v("data") + v("hora");
            m.r06Cdc[v("coo")] = v("cdc");
            m.r06Denominacao[v("coo")] = v("denominacao");
        } else if (l.registro == u"R07") {
            // The pair holds the payment means and its cents. The COO goes to `r07Coo` in the same
            // step, so equal indexes in both lists speak of the same line.
            m.r07 << std::pair{v("meio").trimmed(), CentavosDigitos(v("valor"))};
            m.r07Coo << v("coo");
        }
    }
    return m;
}

Convenio LeConvenio(const QByteArray& arquivo)
{
    Convenio c;
    const fiscalcheck::Familia familia = fiscalcheck::Convenio5795(3);
    for (const fiscalcheck::LinhaLida& l : fiscalcheck::Linhas(arquivo, familia)) {
        const auto v = [&l](const char* campo) { return l.Valor(QString::fromLatin1(campo)); };
        // Counts by the first two characters, so 60M, 60A and 60D all fall under "60" and can be
        // set against the two-character types of record 90.
        ++c.contagem[l.registro.left(2)];
        if (l.registro == u"60M") {
            // operator[] creates the day when needed, so the 60M and its 60A and 60D may come in
            // any order.
            Dia60& d = c.dias[v("data")];
            d.serie = v("serie").trimmed(), d.cooInicial = v("cooinicial"), d.cooFinal = v("coofinal");
            d.crz = v("crz"), d.cro = v("cro");
            d.bruta = CentavosDigitos(v("vendabruta")), d.gt = CentavosDigitos(v("totalgeral"));
        } else if (l.registro == u"60A") {
            c.dias[v("data")].r60a[v("situacao").trimmed()] += CentavosDigitos(v("valor"));
        } else if (l.registro == u"60D") {
            c.dias[v("data")].r60d[v("produto").trimmed()] += CentavosDigitos(v("valor"));
        } else if (l.registro == u"90") {
            // Pairs of a record type and its count of lines, eight digits each.
            const QString totais = v("totais");
            // Steps through groups of ten characters: "50000000126000000034" gives 12 for "50" and
            // 34 for "60". An incomplete group at the end is left out, and one whose type is blank
            // is skipped below.
            for (int i = 0; i + 10 <= totais.size(); i += 10)
                if (totais.mid(i, 2).trimmed().size() == 2)
                    c.contagem90[totais.mid(i, 2)] = totais.mid(i + 2, 8).toInt();
        }
    }
    return c;
}

} // namespace dia
