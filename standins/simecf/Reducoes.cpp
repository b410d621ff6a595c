// The fiscal day: X reading, Z reduction with its fiscal-memory record, daylight-saving time
// and the fiscal-memory readings.
#include "standins/simecf/ImpressoraSimulada.h"

namespace simecf {
namespace {

// Label padded to 32 columns and amount right-aligned in 16, 48 in all. A longer label is not cut
// and pushes the amount to the right.
QString Linha(const QString& rotulo, qint64 centavos)
{
    return rotulo.leftJustified(kColunas - 16) + FormataValor(centavos).rightJustified(16);
}

// Labels come from the names and rates programmed now, amounts from t, paired by index; t needs an
// entry for each programmed rate, named non-fiscal totalizer and form.
QStringList LinhasDia(const Estado& e, const TotaisDia& t)
{
    QStringList l;
    // The third rate, ISS at "0500", is labelled "03S0500%"; one that is not ISS gets T.
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        l << Linha(QStringLiteral("%1%2%3%")
                       .arg(k + 1, 2, 10, QLatin1Char('0'))
                       .arg(QChar(e.aliquotas.at(k).iss ? u'S' : u'T'))
                       .arg(e.aliquotas.at(k).percentual),
                   t.aliquotas.at(k));
    l << Linha(QStringLiteral("Substituicao tributaria F1"), t.substituicao)
      << Linha(QStringLiteral("Isento I1"), t.isento) << Linha(QStringLiteral("Nao incidencia N1"), t.naoIncidencia)
      << Linha(QStringLiteral("Cancelamentos"), t.cancelamentos) << Linha(QStringLiteral("Descontos"), t.descontos)
      << Linha(QStringLiteral("Acrescimos"), t.acrescimos);
    for (qsizetype k = 0; k < e.naoFiscais.size(); ++k)
        if (!e.naoFiscais.at(k).isEmpty())
            l << Linha(e.naoFiscais.at(k), t.naoFiscais.at(k));
    l << Linha(QStringLiteral("Sangria"), t.sangrias) << Linha(QStringLiteral("Suprimento"), t.suprimentos);
    for (qsizetype k = 0; k < e.formas.size(); ++k)
        l << Linha(e.formas.at(k), t.formas.at(k));
    return l;
}

QStringList LinhasRegistro(const Estado& e, const RegistroZ& z, bool simplificada)
{
    QStringList l{QStringLiteral("CRZ:%1 COO:%2 CRO:%3")
                      .arg(z.crz, 4, 10, QLatin1Char('0'))
                      .arg(z.coo, 6, 10, QLatin1Char('0'))
                      .arg(z.cro, 3, 10, QLatin1Char('0')),
                  QStringLiteral("Movimento: ") + z.movimento.toString(QStringLiteral("dd/MM/yyyy")),
                  QStringLiteral("Emissao: ") + z.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                  Linha(QStringLiteral("Grande total"), z.grandeTotal)};
    if (!simplificada)
        l += LinhasDia(e, z.totais);
    return l;
}

// Gives at least three lines even with no records: two of heading and the count.
// ComandoSwecf::Leitura takes the first line without a check and relies on that.
QStringList LeituraDe(const Estado& e, const QList<const RegistroZ*>& registros, bool simplificada)
{
    QStringList l{QStringLiteral("LEITURA DA MEMORIA FISCAL")
                      + (simplificada ? QStringLiteral(" SIMPLIFICADA") : QString()),
                  QStringLiteral("FAB:") + e.identidade.serie};
    for (const RegistroZ* z : registros)
        l += LinhasRegistro(e, *z, simplificada);
    l << QStringLiteral("Registros: %1").arg(registros.size());
    return l;
}

// The pointers lead into e.memoriaFiscal and hold only until that list changes; both readings use
// them up before they return. Records keep the order in which the reductions were appended.
template <class Filtro> QList<const RegistroZ*> Registros(const Estado& e, Filtro dentro)
{
    QList<const RegistroZ*> r;
    for (const RegistroZ& z : e.memoriaFiscal)
        if (dentro(z))
            r.append(&z);
    return r;
}

} // namespace

QStringList ImpressoraSimulada::LinhasTotais() const
{
    return LinhasDia(e, e.dia);
}

void ImpressoraSimulada::LeituraX()
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    NovoDocumento(QStringLiteral("LX")); // a fiscal document: it takes a COO only
    Imprime(QStringLiteral("LEITURA X"));
    for (const QString& l : LinhasTotais())
        Imprime(l);
    Imprime(Linha(QStringLiteral("Grande total"), e.grandeTotal));
}

// Closes the day: the totals go into a fiscal-memory record, are printed from it, and only then
// are zeroed. ExigeDiaAberto is not called, because this command must still work when the movement
// date has passed.
void ImpressoraSimulada::ReducaoZ()
{
    ExigeLivre();
    if (ZFeitaHoje())
        throw Recusa(Motivo::DiaEncerrado, QStringLiteral("redução Z do dia já emitida"));
    if (e.memoriaFiscal.size() >= e.capacidadeMemoria)
        throw Recusa(Motivo::MemoriaLotada, QStringLiteral("memória fiscal lotada"));
    ExigePapel();
    const QDate movimento = e.movimento.isValid() ? e.movimento : Agora().date();
    NovoDocumento(QStringLiteral("RZ"));
    RegistroZ z;
    z.crz = ++e.crz;
    // Read after NovoDocumento, so it is the COO of the RZ document itself; Sintegra finds the
    // day's coupons by that match.
    z.coo = e.coo;
    z.cro = e.identidade.cro;
    z.movimento = movimento;
    z.emissao = Agora();
    z.grandeTotal = e.grandeTotal;
    z.totais = e.dia;
    e.memoriaFiscal.append(z);
    Imprime(QStringLiteral("REDUCAO Z"));
    for (const QString& l : LinhasRegistro(e, z, false))
        Imprime(l);
    // The grand total is not part of this reset; it runs on from one reduction to the next.
    e.dia = TotaisDia();
    // One zero per programmed form, since LinhasDia reads this list by the form's index.
    e.dia.formas = QList<qint64>(e.formas.size(), 0);
    // Has to come before the clock change below: with a valid movement date TrocaHorarioVerao
    // would mark the change as pending again.
    e.movimento = QDate();
    if (e.relogio.trocaVeraoPendente) {
        e.relogio.trocaVeraoPendente = false;
        TrocaHorarioVerao();
    }
}

// Each call toggles. With movement, a second request before the Z withdraws the first; without it,
// the clock moves at once by an hour, so an offset of 0 becomes 3600 and the next call brings back
// 0.
void ImpressoraSimulada::TrocaHorarioVerao()
{
    if (e.movimento.isValid()) {
        // Not with movement since the last Z: the change waits for the next one.
        e.relogio.trocaVeraoPendente = !e.relogio.trocaVeraoPendente;
        return;
    }
    e.relogio.horarioVerao = !e.relogio.horarioVerao;
    e.relogio.deslocamentoSegundos += e.relogio.horarioVerao ? 3600 : -3600;
}

QStringList ImpressoraSimulada::LeituraMemoriaFiscal(QDate inicio, QDate fim, bool simplificada) const
{
    // Both ends are included, and a one-day period is valid. A period without reductions is no
    // refusal: it gives a reading with a count of 0.
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        throw Recusa(Motivo::Parametro, QStringLiteral("período inválido"));
    return LeituraDe(e, Registros(e, [&](const RegistroZ& z) { return z.movimento >= inicio && z.movimento <= fim; }),
                     simplificada);
}

QStringList ImpressoraSimulada::LeituraMemoriaFiscal(int crzInicial, int crzFinal, bool simplificada) const
{
    // crzFinal may lie beyond the last reduction; the reading then ends with the last one held.
    if (crzInicial < 1 || crzFinal < crzInicial)
        throw Recusa(Motivo::Parametro, QStringLiteral("intervalo de reduções inválido"));
    return LeituraDe(e, Registros(e, [&](const RegistroZ& z) { return z.crz >= crzInicial && z.crz <= crzFinal; }),
                     simplificada);
}

} // namespace simecf
