#include "platform/IniLines.h"

#include <QtCore/QList>
#include <algorithm>
#include <optional>

namespace plataforma::ini {
namespace {

struct Linha {
    qsizetype inicio; // offset of the line in the file
    qsizetype fimTexto; // end of the text, before "\r\n" or "\n"
    qsizetype fim; // after the line ending
};

enum class Tipo { Outra, Secao, Chave };

bool Espaco(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView Apara(QByteArrayView v)
{
    while (!v.isEmpty() && Espaco(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && Espaco(v.back()))
        v.chop(1);
    return v;
}

QList<Linha> Linhas(const QByteArray& a)
{
    QList<Linha> linhas;
    qsizetype i = 0;
    while (i < a.size()) {
        qsizetype nl = a.indexOf('\n', i);
        const qsizetype fim = nl < 0 ? a.size() : nl + 1;
        qsizetype fimTexto = nl < 0 ? a.size() : nl;
        if (fimTexto > i && a.at(fimTexto - 1) == '\r')
            --fimTexto;
        linhas.append({i, fimTexto, fim});
        i = fim;
    }
    return linhas;
}

// Kind of the line and its name (section name or key name).
Tipo Classifica(QByteArrayView texto, QByteArrayView* nome)
{
    const QByteArrayView t = Apara(texto);
    if (t.isEmpty() || t.front() == ';' || t.front() == '#')
        return Tipo::Outra;
    if (t.front() == '[') {
        const qsizetype fecha = t.indexOf(']');
        if (fecha < 0)
            return Tipo::Outra;
        *nome = Apara(t.sliced(1, fecha - 1));
        return Tipo::Secao;
    }
    const qsizetype igual = t.indexOf('=');
    if (igual <= 0)
        return Tipo::Outra;
    *nome = Apara(t.first(igual));
    return nome->isEmpty() ? Tipo::Outra : Tipo::Chave;
}

QByteArrayView Texto(const QByteArray& a, const Linha& l)
{
    return QByteArrayView(a).sliced(l.inicio, l.fimTexto - l.inicio);
}

QByteArray FimDeLinha(const QByteArray& a, const QList<Linha>& linhas)
{
    for (const Linha& l : linhas) {
        if (l.fim > l.fimTexto)
            return a.mid(l.fimTexto, l.fim - l.fimTexto);
    }
    return "\r\n";
}

// The first section named `secao`: its header line and the line where it ends.
struct Trecho {
    qsizetype cabecalho;
    qsizetype ultima;
};

std::optional<Trecho> AchaSecao(const QByteArray& a, const QList<Linha>& linhas, QByteArrayView secao)
{
    std::optional<Trecho> achado;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QByteArrayView nome;
        if (Classifica(Texto(a, linhas[i]), &nome) != Tipo::Secao)
            continue;
        if (achado) {
            achado->ultima = i;
            return achado;
        }
        if (MesmoNome(nome, secao))
            achado = Trecho{i, linhas.size()};
    }
    return achado;
}

QByteArray NovaSecao(const QByteArray& a, const QByteArray& fim, QByteArrayView secao, QByteArrayView chave, QByteArrayView valor)
{
    QByteArray saida = a;
    if (!saida.isEmpty() && !saida.endsWith('\n'))
        saida += fim;
    if (!saida.isEmpty())
        saida += fim;
    saida += '[' + secao.toByteArray() + ']' + fim + chave.toByteArray() + '=' + valor.toByteArray() + fim;
    return saida;
}

} // namespace

unsigned char Minuscula(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 0x10;
    return c == 0x9F ? 0xFF : c;
}

bool MesmoNome(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (Minuscula(uchar(a[i])) != Minuscula(uchar(b[i])))
            return false;
    }
    return true;
}

QByteArray GravaValor(const QByteArray& a, QByteArrayView secao, QByteArrayView chave, QByteArrayView valor)
{
    const QList<Linha> linhas = Linhas(a);
    const QByteArray fim = FimDeLinha(a, linhas);
    const std::optional<Trecho> trecho = AchaSecao(a, linhas, secao);
    if (!trecho)
        return NovaSecao(a, fim, secao, chave, valor);

    qsizetype depoisDe = trecho->cabecalho;
    for (qsizetype i = trecho->cabecalho + 1; i < trecho->ultima; ++i) {
        QByteArrayView nome;
        if (Classifica(Texto(a, linhas[i]), &nome) != Tipo::Chave)
            continue;
        if (MesmoNome(nome, chave)) {
            // Keep the key as written and the blanks after "="; only the value changes.
            qsizetype v = a.indexOf('=', linhas[i].inicio) + 1;
            while (v < linhas[i].fimTexto && (a.at(v) == ' ' || a.at(v) == '\t'))
                ++v;
            return a.first(v) + valor.toByteArray() + a.sliced(linhas[i].fimTexto);
        }
        depoisDe = i;
    }
    const Linha& ref = linhas[depoisDe];
    const QByteArray fimRef = ref.fim > ref.fimTexto ? QByteArray() : fim;
    return a.first(ref.fim) + fimRef + chave.toByteArray() + '=' + valor.toByteArray() + fim + a.sliced(ref.fim);
}

QByteArray ApagaChave(const QByteArray& a, QByteArrayView secao, QByteArrayView chave)
{
    const QList<Linha> linhas = Linhas(a);
    const std::optional<Trecho> trecho = AchaSecao(a, linhas, secao);
    if (!trecho)
        return a;
    QByteArray saida = a.first(linhas[trecho->cabecalho].fim);
    for (qsizetype i = trecho->cabecalho + 1; i < trecho->ultima; ++i) {
        QByteArrayView nome;
        if (Classifica(Texto(a, linhas[i]), &nome) == Tipo::Chave && MesmoNome(nome, chave))
            continue;
        saida += QByteArrayView(a).sliced(linhas[i].inicio, linhas[i].fim - linhas[i].inicio);
    }
    const qsizetype resto = trecho->ultima < linhas.size() ? linhas[trecho->ultima].inicio : a.size();
    return saida + a.sliced(resto);
}

QByteArray SemSecoesRepetidas(const QByteArray& a)
{
    QList<QByteArrayView> vistas;
    QByteArray saida;
    bool copia = true;
    for (const Linha& l : Linhas(a)) {
        QByteArrayView nome;
        if (Classifica(Texto(a, l), &nome) == Tipo::Secao) {
            copia = std::none_of(vistas.cbegin(), vistas.cend(), [&](QByteArrayView v) { return MesmoNome(v, nome); });
            vistas.append(nome);
        }
        if (copia)
            saida += QByteArrayView(a).sliced(l.inicio, l.fim - l.inicio);
    }
    return saida;
}

} // namespace plataforma::ini
