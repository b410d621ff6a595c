/*
 * Checks the bytes of a fiscal text file against a family of record layouts, collecting findings
 * instead of stopping at the first. Verifica first scans the raw bytes for line ends, encoding and
 * the signature line, then has Linhas cut the file into records and checks their order, length,
 * fields and trailer count. The family's own rules run last, over the same records and the same
 * list of findings. Descreve turns the list into readable text.
 */
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QStringDecoder>

namespace fiscalcheck {

namespace {

constexpr int kTamanhoEad = 3 + 256;

QString Decodifica(const QByteArray& bytes)
{
    QStringDecoder cp1252("windows-1252");
    // The codec may be absent from the Qt build. Latin-1 also maps one byte to one character, so
    // column positions hold either way; the two differ only in bytes 80 to 9F.
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

// Accepts ASCII digits only. An empty text passes, so callers that need a length check it
// themselves.
bool SoDigitos(const QString& t)
{
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A byte that starts a well-formed UTF-8 sequence of two or more bytes: such text was
// written in UTF-8, not in 1252 (where these pairs are rare letters no till writes together).
bool SequenciaUtf8(const QByteArray& b, qsizetype i)
{
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the file does not count. For example, C3 A7 is reported, while the 1252 bytes E7 E3
    // are not, as E3 is no continuation byte.
    const auto u = [&](qsizetype k) { return k < b.size() ? uchar(b[k]) : 0; };
    const auto cont = [&](qsizetype k) { return (u(k) & 0xC0) == 0x80; };
    const uchar c = u(i);
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1);
    if (c >= 0xE0 && c <= 0xEF)
        return cont(i + 1) && cont(i + 2);
    if (c >= 0xF0 && c <= 0xF4)
        return cont(i + 1) && cont(i + 2) && cont(i + 3);
    return false;
}

// Returns an empty text when the value fits the field's type, otherwise the rule it breaks, which
// Verifica puts in the finding.
QString ProblemaCampo(const Campo& c, const QString& v)
{
    switch (c.tipo) {
    case Tipo::Texto:
        return {};
    case Tipo::Digitos:
        return SoDigitos(v) ? QString() : QStringLiteral("só dígitos");
    case Tipo::Data:
        // The digits are checked apart from the calendar: 20240230 is all digits but no valid
        // date, so it is reported.
        return SoDigitos(v)
                       && (v == QLatin1String("18991230") || QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid())
                   ? QString()
                   : QStringLiteral("data AAAAMMDD");
    case Tipo::DataDMA:
        return SoDigitos(v) && QDate::fromString(v, QStringLiteral("ddMMyyyy")).isValid()
                   ? QString()
                   : QStringLiteral("data DDMMAAAA");
    case Tipo::Hora: {
        const bool ok = SoDigitos(v) && v.size() == 6 && v.left(2).toInt() < 24 && v.mid(2, 2).toInt() < 60
                        && v.mid(4, 2).toInt() < 60;
        return ok ? QString() : QStringLiteral("hora hhmmss");
    }
    case Tipo::Letra:
        // The size test is needed because contains() would also accept an empty text or a run of
        // several of the letters.
        return v.size() == 1 && c.letras.contains(v) ? QString() : QStringLiteral("uma de \"%1\"").arg(c.letras);
    }
    return {};
}

} // namespace

QString LinhaLida::Valor(const QString& campo) const
{
    if (!leiaute)
        return {};
    // Layout columns count from 1 and mid() from 0: a field at column 3 with width 14 is mid(2,
    // 14). An unknown field or a line without a layout gives an empty text.
    for (const Campo& c : leiaute->campos)
        if (c.nome == campo)
            return texto.mid(c.inicio - 1, c.largura);
    return {};
}

void Acha(QList<Achado>& achados, const LinhaLida& l, const QString& campo, const QString& regra, const QString& texto)
{
    achados << Achado{l.numero, l.registro, campo, 0, 0, texto, regra};
}

QList<LinhaLida> Linhas(const QByteArray& arquivo, const Familia& familia)
{
    // These pointers lead into familia.registros and are handed out in LinhaLida::leiaute, so the
    // family must outlive the returned lines.
    QHash<QString, const Registro*> porCodigo;
    for (const Registro& r : familia.registros)
        porCodigo.insert(r.codigo, &r);
    QList<LinhaLida> linhas;
    const QList<QByteArray> brutas = arquivo.split('\n');
    for (int i = 0; i < brutas.size(); ++i) {
        QByteArray b = brutas[i];
        // A file that ends in LF leaves an empty last part after the split, which is no line. An
        // empty file therefore gives no lines at all.
        if (i == brutas.size() - 1 && b.isEmpty())
            break;
        if (b.endsWith('\r'))
            b.chop(1);
        LinhaLida l;
        l.numero = i + 1;
        l.texto = Decodifica(b);
        l.registro = l.texto.left(familia.larguraCodigo);
        // A family whose codes differ in width (the Convênio's "60" and "60M"): the longer
        // code a line begins with wins.
        if (porCodigo.contains(l.texto.left(familia.larguraCodigo + 1)))
            l.registro = l.texto.left(familia.larguraCodigo + 1);
        // Null for an unknown code; the line is kept so that Verifica can report it.
        l.leiaute = porCodigo.value(l.registro);
        // The signature is no record, so reading stops there. It is the second to last part when
        // the file ends in LF and the last when it does not; an EAD line further up stays in the
        // list as a record.
        if (l.texto.startsWith(QLatin1String("EAD")) && l.texto.size() == kTamanhoEad && i >= brutas.size() - 2)
            break;
        linhas << l;
    }
    return linhas;
}

QList<Achado> Verifica(const QByteArray& arquivo, const Familia& familia)
{
    QList<Achado> achados;
    const auto acha = [&](int linha, const QString& registro, const QString& regra, const QString& texto = {}) {
        achados << Achado{linha, registro, {}, 0, 0, texto, regra};
    };

    // Line ends and encoding, on the bytes.
    int numero = 1;
    // The line number rises only after the LF itself has been checked, so a bad line end is
    // reported on the line it closes.
    for (qsizetype i = 0; i < arquivo.size(); ++i) {
        const char c = arquivo[i];
        if (c == '\n' && (i == 0 || arquivo[i - 1] != '\r'))
            acha(numero, {}, QStringLiteral("linha terminada sem CR LF"));
        if (c == '\r' && (i + 1 >= arquivo.size() || arquivo[i + 1] != '\n'))
            acha(numero, {}, QStringLiteral("CR sem LF"));
        // Continuation bytes cannot start a sequence, so each one is reported once, showing its
        // first two bytes in hex.
        if (SequenciaUtf8(arquivo, i))
            acha(numero, {}, QStringLiteral("sequência UTF-8 num arquivo 1252"),
                 QString::fromLatin1(arquivo.mid(i, 2).toHex()));
        if (c == '\n')
            ++numero;
    }
    if (!arquivo.endsWith("\r\n"))
        acha(0, {}, QStringLiteral("o arquivo não termina em CR LF"));

    // The signature line.
    const QList<QByteArray> brutas = arquivo.split('\n');
    const QByteArray ultima = brutas.size() >= 2 ? brutas[brutas.size() - 2].trimmed() : QByteArray();
    bool eadOk = ultima.size() == kTamanhoEad && ultima.startsWith("EAD");
    for (int i = 3; eadOk && i < ultima.size(); ++i)
        eadOk = (ultima[i] >= '0' && ultima[i] <= '9') || (ultima[i] >= 'A' && ultima[i] <= 'F');
    if (!eadOk)
        acha(int(brutas.size()) - 1, {},
             QStringLiteral("a última linha deve ser \"EAD\" e 256 dígitos hexadecimais maiúsculos"),
             QString::fromLatin1(ultima.left(40)));

    const QList<LinhaLida> linhas = Linhas(arquivo, familia);
    if (linhas.isEmpty() || linhas.first().registro != familia.cabecalho)
        acha(1, linhas.isEmpty() ? QString() : linhas.first().registro,
             QStringLiteral("a primeira linha deve ser %1").arg(familia.cabecalho));
    if (!familia.trailer.isEmpty() && (linhas.isEmpty() || linhas.last().registro != familia.trailer))
        acha(linhas.isEmpty() ? 0 : linhas.last().numero, linhas.isEmpty() ? QString() : linhas.last().registro,
             QStringLiteral("a última linha antes da assinatura deve ser %1").arg(familia.trailer));

    int detalhes = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaLida& l = linhas[i];
        // Counted before the layout and length checks, so a malformed detail line still counts
        // towards the trailer's total.
        if (familia.detalhes.contains(l.registro))
            ++detalhes;
        if (!l.leiaute) {
            acha(l.numero, l.registro, QStringLiteral("registro desconhecido"), l.texto.left(20));
            continue;
        }
        if (i > 0 && l.registro == familia.cabecalho)
            acha(l.numero, l.registro, QStringLiteral("cabeçalho repetido"));
        if (i < linhas.size() - 1 && !familia.trailer.isEmpty() && l.registro == familia.trailer)
            acha(l.numero, l.registro, QStringLiteral("trailer fora do fim"));
        if (l.texto.size() != l.leiaute->tamanho) {
            acha(l.numero, l.registro,
                 QStringLiteral("tamanho %1, o leiaute pede %2").arg(l.texto.size()).arg(l.leiaute->tamanho));
            // With the wrong length the columns may have shifted, and checking the fields would
            // add misleading findings to the one that matters.
            continue;
        }
        for (const Campo& c : l.leiaute->campos) {
            const QString v = l.texto.mid(c.inicio - 1, c.largura);
            const QString problema = ProblemaCampo(c, v);
            if (!problema.isEmpty())
                achados << Achado{l.numero, l.registro, c.nome, c.inicio, c.largura, v, problema};
        }
    }
    if (!familia.trailer.isEmpty() && !linhas.isEmpty() && linhas.last().registro == familia.trailer) {
        const QString contagem = linhas.last().Valor(familia.campoContagem);
        // toInt() ignores leading zeros, so "000012" matches 12 detail lines. It would also take a
        // sign or surrounding spaces, which SoDigitos refuses.
        if (contagem.toInt() != detalhes || !SoDigitos(contagem))
            acha(linhas.last().numero, familia.trailer,
                 QStringLiteral("a contagem do trailer difere das %1 linhas de detalhe").arg(detalhes), contagem);
    }
    // The list still holds lines already reported as unknown or of the wrong length, so a rule
    // must be ready for an empty or shortened Valor().
    if (familia.regras)
        familia.regras(linhas, achados);
    return achados;
}

// One line of text per finding, leaving out the parts that are empty. No findings give an empty
// text.
QString Descreve(const QList<Achado>& achados)
{
    QStringList texto;
    for (const Achado& a : achados) {
        QString t = QStringLiteral("linha %1").arg(a.linha);
        if (!a.registro.isEmpty())
            t += QStringLiteral(" %1").arg(a.registro);
        // The last column is inclusive: column 3 with width 14 prints as 3-16.
        if (!a.campo.isEmpty())
            t += QStringLiteral(" campo %1 (colunas %2-%3)").arg(a.campo).arg(a.coluna).arg(a.coluna + a.largura - 1);
        t += QStringLiteral(": ") + a.regra;
        if (!a.texto.isEmpty())
            t += QStringLiteral(" [\"%1\"]").arg(a.texto);
        texto << t;
    }
    return texto.join(QLatin1Char('\n'));
}

} // namespace fiscalcheck
