/*
 * Answers questions about the simulated printer's state and adds documents and lines to its
 * journal. Flags and dates are worked out from the state and the simulated clock on each call. The
 * Exige checks throw Recusa and change nothing, so they belong before NovoDocumento, as in
 * ImprimeLeitura. NovoDocumento in turn must come before any printing, because Imprime writes to
 * the last document.
 */
#include "standins/simecf/ImpressoraSimulada.h"

namespace simecf {

QString FormataValor(qint64 centavos)
{
    // The sign is taken apart because -5 / 100 is 0 and would lose it: -5 gives "-0,05" and 123456
    // gives "1234,56".
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return sinal + QString::number(a / 100) + u',' + QString::number(a % 100).rightJustified(2, u'0');
}

QDateTime AgoraEcf(const RelogioEcf& relogio)
{
    // The simulated device keeps its own clock, apart from the till's, as a real printer does.
    const QDateTime base = relogio.fixo.isValid() ? relogio.fixo : QDateTime::currentDateTime();
    return base.addSecs(relogio.deslocamentoSegundos);
}

QDateTime ImpressoraSimulada::Agora() const
{
    return AgoraEcf(e.relogio);
}

// Bits add up: low paper with a coupon open gives 64 + 2 = 66. An open "recebimento" does not set
// the 2.
int ImpressoraSimulada::St1() const
{
    int st1 = 0;
    if (e.papel == QLatin1String("fim"))
        st1 |= 128;
    else if (e.papel == QLatin1String("pouco"))
        st1 |= 64;
    if (e.cupom && e.cupom->tipo == QLatin1String("cupom"))
        st1 |= 2;
    return st1;
}

// Compares the date of the movement the Z closed, not of its printing: a Z taken on the 15th for
// the 14th answers false, so the 15th can still open. With the clock set back before that date it
// stays true.
bool ImpressoraSimulada::ZFeitaHoje() const
{
    return !e.memoriaFiscal.isEmpty() && !e.movimento.isValid() && e.memoriaFiscal.last().movimento >= Agora().date();
}

QDate ImpressoraSimulada::DataMovimento() const
{
    if (e.movimento.isValid())
        return e.movimento;
    // The day closed by its Z stays the printer's movement until the date changes, so a driver
    // comparing it with the last Z's can tell the operator why the printer refuses.
    return ZFeitaHoje() ? e.memoriaFiscal.last().movimento : QDate();
}

int ImpressoraSimulada::FlagsFiscais() const
{
    int f = 0;
    if (e.cupom && e.cupom->tipo == QLatin1String("cupom")) {
        // A coupon in its "pagamento" phase gives 1 + 32 + 2 = 35.
        f |= 1 | 32;
        if (e.cupom->fase != QLatin1String("itens"))
            f |= 2;
    } else if (e.ultimoCupom && e.ultimoCupom->tipo == QLatin1String("cupom") && !e.ultimoCupom->cancelado
               && e.ultimoCupom->coo == e.ultimoDocumentoCoo) {
        // Holds only while the closed coupon is the last document: the next NovoDocumento moves
        // ultimoDocumentoCoo on and the bit drops.
        f |= 32;
    }
    if (e.relogio.horarioVerao)
        f |= 4;
    if (ZFeitaHoje())
        f |= 8;
    if (e.memoriaFiscal.size() >= e.capacidadeMemoria)
        f |= 128;
    return f;
}

// The index serves both Estado::formas and the day's totals beside it; -1 means a blank or unknown
// name.
int ImpressoraSimulada::IndiceForma(const QString& nome) const
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return -1;
    for (qsizetype i = 0; i < e.formas.size(); ++i)
        if (e.formas.at(i).compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void ImpressoraSimulada::ExigeLivre() const
{
    if (e.cupom)
        throw Recusa(Motivo::Sequencia, QStringLiteral("há um cupom aberto"));
    if (!e.docAberto.isEmpty())
        throw Recusa(Motivo::Sequencia, QStringLiteral("há um documento aberto: ") + e.docAberto);
}

void ImpressoraSimulada::ExigeDiaAberto() const
{
    const QDate hoje = Agora().date();
    // With no movement yet and no Z for today both checks pass, and the first document opens the
    // day.
    if (e.movimento.isValid() && hoje > e.movimento)
        throw Recusa(Motivo::ReducaoPendente, QStringLiteral("redução Z pendente"));
    if (ZFeitaHoje())
        throw Recusa(Motivo::DiaEncerrado, QStringLiteral("redução Z do dia já emitida"));
}

void ImpressoraSimulada::ExigePapel() const
{
    if (e.papel == QLatin1String("fim"))
        throw Recusa(Motivo::SemPapel, QStringLiteral("sem papel"));
}

// The reference points into e.documentos, so do not keep it across another call: appending can
// move the list's elements.
Documento& ImpressoraSimulada::NovoDocumento(const QString& tipo)
{
    const QDateTime agora = Agora();
    // A reading of the fiscal memory is not movement: after the day's Z it must not reopen the day.
    if (!e.movimento.isValid() && tipo != QLatin1String("RZ") && tipo != QLatin1String("LMF"))
        e.movimento = agora.date();
    Documento d;
    d.coo = ++e.coo;
    d.tipo = tipo;
    d.emissao = agora;
    d.movimento = e.movimento.isValid() ? e.movimento : agora.date();
    // Stored before the heading is printed, since Imprime writes to the list's last entry; d is
    // only a copy and does not get the line.
    e.documentos.append(d);
    e.ultimoDocumentoCoo = d.coo;
    // "COO:" and six digits take the 10 columns left free, so the heading fills kColunas.
    Imprime(agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).leftJustified(kColunas - 10)
            + QStringLiteral("COO:%1").arg(d.coo, 6, 10, QLatin1Char('0')));
    return e.documentos.last();
}

// Needs a document in the journal, as last() is not valid on an empty list.
void ImpressoraSimulada::Imprime(const QString& linha)
{
    e.documentos.last().linhas.append(linha);
    // At 1 this line still prints and then the paper ends; -1 never counts down. Running out does
    // not stop a document already begun, since ExigePapel is a separate check.
    if (e.linhasAteFimPapel > 0 && --e.linhasAteFimPapel == 0)
        e.papel = QStringLiteral("fim");
}

void ImpressoraSimulada::ImprimeTexto(const QString& texto)
{
    QString t = texto;
    // The pair goes first, or "\r\n" would become two breaks and print an extra blank line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1);
    for (const QString& linha : t.split(u'\n'))
        ImprimeQuebrando(linha);
}

void ImpressoraSimulada::ImprimeQuebrando(const QString& linha)
{
    if (linha.isEmpty())
        Imprime(QString());
    const int colunas = Colunas();
    for (qsizetype i = 0; i < linha.size(); i += colunas)
        Imprime(linha.mid(i, colunas));
}

int ImpressoraSimulada::Colunas() const
{
    // The width must be above zero, or the loop in ImprimeQuebrando would not advance.
    return e.identidade.colunas > 0 ? e.identidade.colunas : kColunas;
}

void ImpressoraSimulada::ImprimeLeitura(const QStringList& linhas)
{
    // Both checks come before NovoDocumento, so a refused reading uses up no COO. ExigeDiaAberto
    // is not asked, so a reading is accepted with a Z pending or after the day's Z.
    ExigeLivre();
    ExigePapel();
    NovoDocumento(QStringLiteral("LMF")); // a fiscal document: it takes a COO only
    for (const QString& l : linhas)
        Imprime(l);
}

} // namespace simecf
