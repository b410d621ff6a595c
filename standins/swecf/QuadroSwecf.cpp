/*
 * Turns the bytes of one command into a code and its fields, or into the printer's error text.
 * LeQuadro checks the envelope, finds the code in a table and matches the rest against that
 * entry's pattern. Even a refused frame gets a code, so the call can still be named.
 */
#include "standins/swecf/QuadroSwecf.h"

#include "platform/CodePage.h"

#include <QtCore/QRegularExpression>

namespace swecf {
namespace {

// A new pattern must group its alternatives, because LeQuadro puts the anchors around it as plain
// text. An empty pattern allows nothing after the code: ".05" followed by "1" gives ERRO-VALOR
// INVALIDO.
struct Definicao {
    const char* codigo;
    const char* campos; // the fields after the code, as one anchored pattern
};

// Longest codes first where one code starts another (".080" and ".08").
const Definicao kComandos[] = {
    {".01", R"((\d{13})(\d{7})(\d{9})(\d{12})([\^~].{23})(.{3})(.{40})?)"},
    {".02", R"(( {10}|0000)(\d{12}))"},
    {".03", R"(( {10}|0000)(\d{12})S)"},
    {".04", R"((\d{3}))"},
    {".05", ""},
    {".07", R"((.{2})(\d{12})(\d\d/\d\d/\d{4}))"},
    {".080", R"((.{40}))"},
    {".08", ""},
    {".10", R"((\d{2})(\d{12}))"},
    {".11510000", R"((\d{11})S)"},
    {".12", R"(([SN]{0,2})((?:[0-9].{0,40}){0,8}))"},
    {".13N", ""},
    {".13S", ""},
    {".14N", R"((\d{6}))"},
    {".15", R"((\d{4})(\d{4})(#?))"},
    {".17", ""},
    {".1900", R"((\d{4})(\d{2})( {20})?(\d{2})?)"},
    {".1901", R"(( {20})?)"},
    {".200N", R"( {15}0N {20})"},
    {".21", ""},
    {".22", ""},
    {".26", ""},
    {".27G", ""},
    {".271", ""},
    {".273", ""},
    {".28", ""},
    {".36", R"(([SN]))"},
    {".41S", ""},
    {".42", ""},
    {".43", ""},
};

const Definicao* Comando(const QString& corpo)
{
    // Keeps the longest code that fits, whatever the table order: a body starting with ".080" also
    // starts with ".08", but ".080" wins.
    const Definicao* achado = nullptr;
    for (const Definicao& d : kComandos)
        if (corpo.startsWith(QLatin1String(d.codigo)) && (!achado || qstrlen(d.codigo) > qstrlen(achado->codigo)))
            achado = &d;
    return achado;
}

} // namespace

Quadro LeQuadro(const QByteArray& enviado)
{
    Quadro q;
    const QString texto = plataforma::DeCp1252(enviado);
    if (texto.size() > kTamanhoMaximo || texto.size() < 3 || texto.at(0) != QChar(27) || texto.at(1) != u'.'
        || !texto.endsWith(u'}')) {
        q.codigo = texto.mid(1, 3);
        q.erro = QStringLiteral("ERRO-COMANDO INVALIDO");
        return q;
    }
    const QString corpo = texto.mid(1, texto.size() - 2);
    const Definicao* d = Comando(corpo);
    if (!d) {
        q.codigo = corpo.left(3);
        q.erro = QStringLiteral("ERRO-COMANDO INVALIDO");
        return q;
    }
    q.codigo = QLatin1String(d->codigo);
    // The dot must match line breaks too, since free-text fields may contain them.
    const QRegularExpression padrao(QStringLiteral("^") + QLatin1String(d->campos) + QStringLiteral("$"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = padrao.match(corpo.mid(q.codigo.size()));
    if (!m.hasMatch()) {
        q.erro = QStringLiteral("ERRO-VALOR INVALIDO");
        return q;
    }
    // Counts the groups in the pattern, not those that matched, so field indexes stay fixed:
    // ".1900" with "000112" gives "0001", "12" and two empty fields.
    for (int i = 1; i <= padrao.captureCount(); ++i)
        q.campos.append(m.captured(i));
    return q;
}

} // namespace swecf
