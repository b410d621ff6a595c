/*
 * Rewrites a statement in one left-to-right pass that copies everything as written except a single
 * colon followed by a name character, which becomes "?" together with its name. Quoted texts and
 * comments are skipped whole: the helpers answer the index just past them and the pass resumes
 * there.
 */
#include "data/firebird/ParametrosNomeados.h"

#include <QtCore/QRegularExpression>

namespace sql {
namespace {

bool CaractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past the quoted text that starts at i (a doubled quote stays inside).
qsizetype FimDoLiteral(const QString& s, qsizetype i)
{
    const QChar aspa = s[i];
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != aspa)
            continue;
        if (j + 1 < s.size() && s[j + 1] == aspa) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// Reads s[i + 1] unchecked, so call it only where InicioDeComentario answered true.
qsizetype FimDoComentario(const QString& s, qsizetype i)
{
    if (s[i + 1] == u'-') {
        const qsizetype fim = s.indexOf(u'\n', i + 2);
        // The newline is left to the main pass, which copies it and so keeps the comment closed.
        return fim < 0 ? s.size() : fim;
    }
    const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
    return fim < 0 ? s.size() : fim + 2;
}

bool InicioDeComentario(const QString& s, qsizetype i)
{
    if (i + 1 >= s.size())
        return false;
    return (s[i] == u'-' && s[i + 1] == u'-') || (s[i] == u'/' && s[i + 1] == u'*');
}

} // namespace

SqlPosicional ConverteParametrosNomeados(const QString& sql)
{
    SqlPosicional r;
    r.texto.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype fim = i + 1;
        if (c == u'\'' || c == u'"')
            fim = FimDoLiteral(sql, i);
        else if (InicioDeComentario(sql, i))
            fim = FimDoComentario(sql, i);
        else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':')
            fim = i + 2;
        else if (c == u':' && i + 1 < sql.size() && CaractereDeNome(sql[i + 1])) {
            // With ":id" at i = 10, fim stops at 13 and the name is "ID".
            fim = i + 1;
            while (fim < sql.size() && CaractereDeNome(sql[fim]))
                ++fim;
            const QString nome = sql.mid(i + 1, fim - i - 1).toUpper();
            // Taken before the append, so positions count from 0: ":a, :b, :A" gives A the
            // positions 0 and 2.
            r.posicoes[nome].append(int(r.nomes.size()));
            r.nomes.append(nome);
            r.texto += u'?';
            i = fim;
            continue;
        }
        r.texto += QStringView(sql).mid(i, fim - i);
        i = fim;
    }
    return r;
}

bool Identificador(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(nome).hasMatch();
}

} // namespace sql
