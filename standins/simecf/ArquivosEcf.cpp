/*
 * Turns journal documents into lists of text lines and back, and moves such lists to and from
 * disk. A caller picks documents with one of the two filters, passes them to a builder and hands
 * the resulting lines to GravaTexto; LeTexto and LeDownloadMfd go the other way for the download
 * format. The builders touch neither the disk nor the state, and line ends are added on writing.
 * Failures surface as Recusa, so a command that meets one is refused and its state put back.
 */
#include "standins/simecf/ArquivosEcf.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "standins/simecf/ImpressoraSimulada.h"
#include "standins/simecf/LayoutsEcf.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace simecf {
namespace {

// Cuts before it pads, so the field has exactly n characters: at width 4, "AB" gains two blanks
// and "ABCDE" becomes "ABCD". The columns of Cat52 depend on it.
QString Largura(const QString& s, int n)
{
    return s.left(n).leftJustified(n);
}

QString Sep()
{
    return QString(kColunas, u'-');
}

// The remainder keeps the index inside the table, so 36 wraps to "0"; n must not be negative.
QChar Base36(int n)
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").at(n % 36);
}

} // namespace

void GravaTexto(const QString& caminho, const QStringList& linhas)
{
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
        throw Recusa(Motivo::Parametro, QStringLiteral("pasta inacessível: ") + caminho);
    QString texto;
    for (const QString& l : linhas)
        texto += l + QStringLiteral("\r\n");
    // Aplica puts the state back for a Recusa, so the write error is translated into one here.
    try {
        plataforma::GravaArquivoAtomico(caminho, plataforma::ParaCp1252Substituindo(texto));
    } catch (const plataforma::ErroGravacao& e) {
        throw Recusa(Motivo::Parametro, QString::fromUtf8(e.what()));
    }
}

QStringList LeTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Recusa(Motivo::Parametro, QStringLiteral("arquivo inexistente: ") + caminho);
    QString t = plataforma::DeCp1252(f.readAll());
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without this cut, split would return an extra empty line after the last one.
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

QList<Documento> DocumentosPorData(const Estado& e, QDate inicio, QDate fim)
{
    QList<Documento> r;
    for (const Documento& d : e.documentos)
        if (d.emissao.date() >= inicio && d.emissao.date() <= fim)
            r.append(d);
    return r;
}

QList<Documento> DocumentosPorCoo(const Estado& e, int inicio, int fim)
{
    QList<Documento> r;
    for (const Documento& d : e.documentos)
        if (d.coo >= inicio && d.coo <= fim)
            r.append(d);
    return r;
}

QStringList DownloadMfd(const Estado& e, const QList<Documento>& documentos)
{
    QStringList l{QStringLiteral("MFD ") + e.identidade.serie};
    for (const Documento& d : documentos) {
        l << QStringLiteral("#%1|%2|%3|%4")
                 .arg(d.coo)
                 .arg(d.tipo, d.emissao.toString(Qt::ISODate), d.movimento.toString(Qt::ISODate));
        for (const QString& x : d.linhas)
            l << u' ' + x;
    }
    return l;
}

QList<Documento> LeDownloadMfd(const QStringList& linhas)
{
    if (linhas.isEmpty() || !linhas.first().startsWith(QLatin1String("MFD ")))
        throw Recusa(Motivo::Parametro, QStringLiteral("arquivo MFD inválido"));
    QList<Documento> r;
    for (const QString& l : linhas.mid(1)) {
        // A leading blank marks a printed line of the document read last. Before the first
        // document there is nothing to attach it to, so it falls through and is refused below.
        if (l.startsWith(u' ') && !r.isEmpty()) {
            r.last().linhas << l.mid(1);
            continue;
        }
        const QStringList c = l.mid(1).split(u'|');
        Documento d;
        d.coo = c.value(0).toInt();
        d.tipo = c.value(1);
        d.emissao = QDateTime::fromString(c.value(2), Qt::ISODate);
        d.movimento = QDate::fromString(c.value(3), Qt::ISODate);
        // The fields are converted first and judged together here: toInt gives 0 for text that is
        // no number, which the test on the COO catches.
        if (!l.startsWith(u'#') || c.size() != 4 || d.coo <= 0 || !d.emissao.isValid() || !d.movimento.isValid())
            throw Recusa(Motivo::Parametro, QStringLiteral("registro MFD inválido: ") + l);
        r.append(d);
    }
    return r;
}

QStringList MfdFormatada(const Estado& e, const QList<Documento>& documentos)
{
    QStringList l;
    for (const Documento& d : documentos) {
        l << Sep()
          << d.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" COO:") + Digitos(d.coo, 6)
                 + u' ' + d.tipo
          << QStringLiteral("ECF:%1 FAB:%2").arg(e.identidade.numeroEcf, e.identidade.serie)
          << QStringLiteral("DATA DO MOVIMENTO: ") + d.movimento.toString(QStringLiteral("dd/MM/yyyy"));
        l += d.linhas;
    }
    return l;
}

// For 5 December 2024 the digits are 5, 12 and 24, which gives ".5CO".
QString ExtensaoCat52(QDate dia)
{
    return u'.' + Base36(dia.day()) + Base36(dia.month()) + Base36(dia.year() - 2000);
}

// The day goes into E01 and selects nothing: the caller must pass documents already filtered.
QStringList Cat52(const Estado& e, const QList<Documento>& documentosDoDia, QDate dia)
{
    QStringList l{QStringLiteral("E01") + Largura(e.identidade.serie, 20) + Largura(e.identidade.numeroEcf, 3)
                  + dia.toString(QStringLiteral("yyyyMMdd"))};
    for (const Documento& d : documentosDoDia)
        l << QStringLiteral("E14") + Largura(e.identidade.serie, 20) + Digitos(d.coo, 6) + Largura(d.tipo, 4)
                 + d.emissao.toString(QStringLiteral("yyyyMMddhhmmss"));
    return l;
}

} // namespace simecf
