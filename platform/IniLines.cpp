/*
 * Parses an INI file into lines, sections and entries that are views into one byte array, and
 * builds edited copies from that model. Modelo's constructor splits the bytes with Quebra, sorts
 * each line with Classifica and indexes the first section of each name. GravaValor and ApagaChave
 * leave the model alone and return new bytes; only TrocaValor writes in place. To check an edit,
 * parse the returned bytes into a second Modelo and give both to DivergenciaLeitura.
 */
#include "platform/IniLines.h"

#include <algorithm>

namespace plataforma::ini {
namespace {

enum class Tipo { Outra, Secao, Chave, SemFechamento };

bool Branco(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Offsets are absolute, signature included: "a\r\nb" gives {0, 1, 3} and {3, 4, 4}. An empty file
// has no lines, and a final line ending does not add an empty one.
QList<Linha> Quebra(const QByteArray& a)
{
    QList<Linha> linhas;
    const char* p = a.constData();
    const qsizetype n = a.size();
    // Large files are common enough (years of sections) that growing the list step by step
    // shows: one count first.
    linhas.reserve(a.count('\n') + a.count('\r') + 1);
    // A UTF-8 signature (a file last saved by a text editor) is not part of the first line.
    qsizetype inicio = a.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qsizetype i = inicio; i < n; ++i) {
        const char c = p[i];
        if (c != '\n' && c != '\r' && c != '\0')
            continue;
        // CR LF counts as one ending; without the look ahead, the LF would make an extra empty
        // line.
        const qsizetype fim = c == '\r' && i + 1 < n && p[i + 1] == '\n' ? i + 2 : i + 1;
        linhas.append({inicio, i, fim});
        inicio = fim;
        i = fim - 1;
    }
    // A last line without an ending has fim equal to fimTexto, which is how the editing functions
    // recognise it.
    if (inicio < n)
        linhas.append({inicio, n, n});
    return linhas;
}

// Kind of the line and its name (section name or key name) and value.
Tipo Classifica(QByteArrayView texto, QByteArrayView* nome, QByteArrayView* valor)
{
    const QByteArrayView t = Apara(texto);
    if (t.isEmpty() || t.front() == ';' || t.front() == '#')
        return Tipo::Outra;
    if (t.front() == '[') {
        // The first "]" closes the name and the rest of the line is ignored: "[ Loja ] x=1" opens
        // section "Loja" and has no entry.
        const qsizetype fecha = t.indexOf(']');
        if (fecha < 0)
            return Tipo::SemFechamento;
        *nome = Apara(t.sliced(1, fecha - 1));
        return Tipo::Secao;
    }
    // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c". A line that starts
    // with "=" has no key and is no entry.
    const qsizetype igual = t.indexOf('=');
    if (igual <= 0)
        return Tipo::Outra;
    *nome = Apara(t.first(igual));
    *valor = Apara(t.sliced(igual + 1));
    return nome->isEmpty() ? Tipo::Outra : Tipo::Chave;
}

// The first real line ending in the file, so added lines match the existing ones; CR LF when there
// is none.
QByteArray FimDeLinha(const Modelo& m)
{
    // A NUL is a line end for reading only: new lines get a real one.
    for (const Linha& l : m.Linhas()) {
        if (l.fim > l.fimTexto && m.Bytes().at(l.fimTexto) != '\0')
            return m.Bytes().mid(l.fimTexto, l.fim - l.fimTexto);
    }
    return "\r\n";
}

QByteArray NovaSecao(const Modelo& m, const QByteArray& fim, QByteArrayView secao, QByteArrayView chave,
                     QByteArrayView valor)
{
    QByteArray saida = m.Bytes();
    // An unfinished last line is closed first, or the header would be glued to it. Then comes a
    // blank line, unless the file is empty: "[A]\r\nx=1" becomes
    // "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n".
    if (!m.Linhas().isEmpty() && m.Linhas().back().fim == m.Linhas().back().fimTexto)
        saida += fim;
    if (!saida.isEmpty())
        saida += fim;
    saida += '[' + secao.toByteArray() + ']' + fim + chave.toByteArray() + '=' + valor.toByteArray() + fim;
    return saida;
}

// An entry as a reader sees it. Equality leaves out `linha`, because an edit may move entries to
// other lines without changing what they say. The views need their Modelo alive.
struct Visto {
    QByteArrayView secao, chave, valor;
    qsizetype linha;
    bool operator==(const Visto& o) const { return secao == o.secao && chave == o.chave && valor == o.valor; }
};

// Every entry a reader can reach, in file order, but those named `chave` in the first
// section `secao`.
QList<Visto> Visiveis(const Modelo& m, QByteArrayView secao, QByteArrayView chave)
{
    const Secao* alvo = m.Acha(secao);
    QList<Visto> vistos;
    for (const Secao& s : m.Secoes()) {
        if (s.repetida)
            continue;
        for (const Entrada& e : m.Entradas(s)) {
            if (&s == alvo && MesmoNome(e.chave, chave))
                continue;
            vistos.append({s.nome, e.chave, e.valor, e.linha});
        }
    }
    return vistos;
}

} // namespace

unsigned char Minuscula(unsigned char c)
{
    // 0xD7 is the multiplication sign, not a letter; adding 0x20 would turn it into the division
    // sign.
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

// Only narrows the view, so the result still points into the caller's bytes; TrocaValor relies on
// that to locate a value.
QByteArrayView Apara(QByteArrayView v)
{
    while (!v.isEmpty() && Branco(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && Branco(v.back()))
        v.chop(1);
    return v;
}

// Each byte is lowered by Minuscula before mixing, so names equal under MesmoNome get the same
// hash, as QHash requires.
size_t qHash(const NomeSemCaixa& n, size_t semente)
{
    size_t h = semente ^ 1469598103934665603ULL;
    for (const char c : n.v)
        h = (h ^ Minuscula(uchar(c))) * 1099511628211ULL;
    return h;
}

// linhas_ is built from bytes_, so bytes_ must stay declared before it in the class.
Modelo::Modelo(QByteArray arquivo) : bytes_(std::move(arquivo)), linhas_(Quebra(bytes_))
{
    secoes_.reserve(bytes_.count('['));
    entradas_.reserve(bytes_.count('='));
    indice_.reserve(secoes_.capacity());
    const QByteArrayView a(bytes_);
    for (qsizetype i = 0; i < linhas_.size(); ++i) {
        QByteArrayView nome, valor;
        switch (Classifica(a.sliced(linhas_[i].inicio, linhas_[i].fimTexto - linhas_[i].inicio), &nome, &valor)) {
        case Tipo::Secao: {
            if (!secoes_.isEmpty())
                secoes_.back().fim = i;
            const qsizetype n = entradas_.size();
            const bool repetida = indice_.contains(NomeSemCaixa{nome});
            if (!repetida)
                indice_.insert(NomeSemCaixa{nome}, secoes_.size());
            // The entry range starts empty at the current end of entradas_, and each key found
            // later extends `ultima`. `fim` is provisional until the next header sets it.
            secoes_.append({nome, i, linhas_.size(), n, n, repetida});
            break;
        }
        case Tipo::Chave:
            // Keys above the first header go to a nameless section with header line -1, created
            // only when such a key exists.
            if (secoes_.isEmpty()) {
                indice_.insert(NomeSemCaixa{QByteArrayView("")}, 0);
                secoes_.append({QByteArrayView(""), -1, linhas_.size(), 0, 0, false});
            }
            entradas_.append({nome, valor, i});
            secoes_.back().ultima = entradas_.size();
            break;
        case Tipo::SemFechamento:
            // A header without "]" opens no section, so the keys below it are counted in the
            // section before. Only the first such line is kept, for Defeituoso.
            if (!semFechamento_)
                semFechamento_ = i;
            break;
        case Tipo::Outra:
            break;
        }
    }
}

const Secao* Modelo::Acha(QByteArrayView secao) const
{
    const auto it = indice_.constFind(NomeSemCaixa{secao});
    return it == indice_.cend() ? nullptr : &secoes_[*it];
}

// Null means the section or the key is missing; a key with nothing after "=" still returns its
// entry, with an empty value.
const Entrada* Modelo::Valor(QByteArrayView secao, QByteArrayView chave) const
{
    const Secao* s = Acha(secao);
    if (!s)
        return nullptr;
    for (const Entrada& e : Entradas(*s)) {
        if (MesmoNome(e.chave, chave))
            return &e;
    }
    return nullptr;
}

std::optional<Defeito> Modelo::Defeituoso() const
{
    if (bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF"))
        return Defeito{1, QStringLiteral("o arquivo está em UTF-16, não em texto ANSI")};
    if (semFechamento_)
        return Defeito{*semFechamento_ + 1, QStringLiteral("cabeçalho de seção sem \"]\"")};
    return std::nullopt;
}

// `e` must come from this model, and `novo` must have the length of the old value; the assertion
// checks that in debug builds only. The index stays valid because it hashes section names, not
// values.
bool Modelo::TrocaValor(const Entrada& e, QByteArrayView novo)
{
    Q_ASSERT(novo.size() == e.valor.size());
    if (!bytes_.isDetached())
        return false;
    // Not data(): on shared bytes it would copy them and leave every view behind.
    char* inicio = const_cast<char*>(bytes_.constData());
    std::copy(novo.begin(), novo.end(), inicio + (e.valor.data() - bytes_.constData()));
    return true;
}

QByteArray GravaValor(const Modelo& m, QByteArrayView secao, QByteArrayView chave, QByteArrayView valor)
{
    const QByteArray& a = m.Bytes();
    const QByteArray fim = FimDeLinha(m);
    const Secao* s = m.Acha(secao);
    // No section with a header line to edit: the entry goes into a new section at the end.
    if (!s || s->linha < 0)
        return NovaSecao(m, fim, secao, chave, valor);

    const std::span<const Entrada> entradas = m.Entradas(*s);
    for (const Entrada& e : entradas) {
        if (!MesmoNome(e.chave, chave))
            continue;
        // Keep the key as written and the blanks after "="; only the value changes.
        const Linha& l = m.Linhas()[e.linha];
        // The search cannot miss, since a line became an entry only by having "=". Everything from
        // the value to the end of the text is replaced: "k =  1" set to 25 becomes "k =  25".
        qsizetype v = a.indexOf('=', l.inicio) + 1;
        while (v < l.fimTexto && Branco(a.at(v)))
            ++v;
        return a.first(v) + valor.toByteArray() + a.sliced(l.fimTexto);
    }
    // A new key goes right after the section's last entry, or after its header when it has none,
    // so blank lines and comments before the next header stay below it. If that line is the
    // unfinished end of the file, it gets an ending first: "[A]\nx=1" plus y=2 becomes
    // "[A]\nx=1\ny=2\n".
    const Linha& ref = m.Linhas()[entradas.empty() ? s->linha : entradas.back().linha];
    const QByteArray fimRef = ref.fim > ref.fimTexto ? QByteArray() : fim;
    return a.first(ref.fim) + fimRef + chave.toByteArray() + '=' + valor.toByteArray() + fim + a.sliced(ref.fim);
}

QByteArray ApagaChave(const Modelo& m, QByteArrayView secao, QByteArrayView chave)
{
    const Secao* s = m.Acha(secao);
    if (!s)
        return m.Bytes();
    const QByteArrayView a(m.Bytes());
    QByteArray saida;
    qsizetype copiado = 0;
    // All duplicates go, because a second one left behind would become the value that Valor finds.
    // `copiado` marks how far the original has been handled: each pass copies the stretch before a
    // removed line and jumps past its ending.
    for (const Entrada& e : m.Entradas(*s)) {
        if (!MesmoNome(e.chave, chave))
            continue;
        const Linha& l = m.Linhas()[e.linha];
        saida += a.sliced(copiado, l.inicio - copiado);
        copiado = l.fim;
    }
    return saida.append(a.sliced(copiado));
}

std::optional<qsizetype> DivergenciaLeitura(const Modelo& antes, const Modelo& depois, QByteArrayView secao,
                                            QByteArrayView chave, std::optional<QByteArrayView> valor)
{
    const Entrada* alvo = depois.Valor(secao, chave);
    // Without `valor` the key must be gone. With it, the comparison uses the trimmed form, as the
    // model trims values when reading. A value containing a line end reads back cut short and is
    // caught here. If the key is missing, the last line number is reported.
    if (valor ? (!alvo || alvo->valor != Apara(*valor)) : alvo != nullptr)
        return alvo ? alvo->linha + 1 : depois.Linhas().size();
    const QList<Visto> a = Visiveis(antes, secao, chave), d = Visiveis(depois, secao, chave);
    for (qsizetype i = 0; i < std::min(a.size(), d.size()); ++i) {
        if (!(a[i] == d[i]))
            return a[i].linha + 1;
    }
    // One list is the start of the other, so the first surplus entry is the difference: with 3
    // entries before and 5 after, it is d[3]. The line number belongs to the longer side's file.
    if (a.size() != d.size())
        return (a.size() > d.size() ? a[d.size()].linha : d[a.size()].linha) + 1;
    return std::nullopt;
}

} // namespace plataforma::ini
