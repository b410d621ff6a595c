/*
 * Turns the printer's state into fixed-width text replies. Each number is written at a set width
 * by Digitos, dates and times by their own short forms, and the fields are joined with commas, so
 * a reader finds a value by position alone; changing a width or the order shifts everything after
 * it. The functions only read the Estado they are given and keep nothing between calls.
 */
#include "standins/simecf/LayoutsEcf.h"

namespace simecf {
namespace {

QString Valores(const QList<qint64>& valores)
{
    QString s;
    for (qint64 v : valores)
        s += Digitos(v, 14);
    return s;
}

} // namespace

QString DataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

QString HoraCurta(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("hhmmss")) : QStringLiteral("000000");
}

QString Aliquotas(const Estado& e)
{
    QStringList l;
    // Slots past the programmed rates are filled with "0000", which keeps the length fixed: 16 x 4
    // digits plus 15 commas is 79.
    for (int k = 0; k < kNumAliquotas; ++k)
        l << (k < e.aliquotas.size() ? e.aliquotas.at(k).percentual : QStringLiteral("0000"));
    return l.join(u',');
}

QString IndicesIss(const Estado& e)
{
    QStringList l;
    // Positions are 1-based, so ISS rates at indexes 2 and 3 give "03,04".
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (e.aliquotas.at(k).iss)
            l << Digitos(k + 1, 2);
    return l.join(u',');
}

QString DadosUltimaReducao(const Estado& e)
{
    // Totals, dates, CRO, CRZ and COO come from the last record, while the rates, GNF, CDC, CCF
    // and GRG are those of the current state.
    const RegistroZ z = e.memoriaFiscal.isEmpty() ? RegistroZ() : e.memoriaFiscal.last();
    const TotaisDia& t = z.totais;
    const QString aliquotas = Aliquotas(e).remove(u',');
    const QStringList campos = {QStringLiteral("00"),
                                Digitos(z.grandeTotal, 18),
                                Digitos(t.cancelamentos, 14),
                                Digitos(t.descontos, 14),
                                aliquotas,
                                Valores(t.aliquotas) + Digitos(t.isento, 14) + Digitos(t.naoIncidencia, 14)
                                    + Digitos(t.substituicao, 14),
                                Valores(t.naoFiscais),
                                Digitos(t.acrescimos, 14),
                                Digitos(t.sangrias, 14),
                                Digitos(t.suprimentos, 14),
                                Digitos(e.gnf, 6),
                                Digitos(z.cro, 4),
                                Digitos(z.crz, 4),
                                Digitos(e.cdc, 4),
                                Digitos(z.coo, 6),
                                Digitos(e.ccf, 6),
                                QStringLiteral("00"),
                                DataCurta(z.movimento),
                                DataCurta(z.emissao.date()),
                                HoraCurta(z.emissao.time()),
                                Digitos(e.grg, 6),
                                QStringLiteral("00000000")};
    return campos.join(u',');
}

QString TotalizadoresParciais(const Estado& e)
{
    const TotaisDia& t = e.dia;
    // Here commas set the exempt, non-incidence and substitution totals apart; DadosUltimaReducao
    // runs them on to the rate totals.
    const QStringList campos = {Valores(t.aliquotas),        Digitos(t.isento, 14),     Digitos(t.naoIncidencia, 14),
                                Digitos(t.substituicao, 14), Valores(t.naoFiscais),     Digitos(t.sangrias, 14),
                                Digitos(t.suprimentos, 14),  Digitos(e.grandeTotal, 18)};
    return campos.join(u',');
}

QString Digitos(qint64 n, int largura)
{
    // Digitos(1250, 6) gives "001250". The last argument cuts a longer number to its leading
    // digits, so the fields after it stay in place.
    return QString::number(n).rightJustified(largura, u'0', true);
}

} // namespace simecf
