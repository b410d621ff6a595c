#pragma once
// The one line model of the INI files (code page 1252), for reading and for editing alike:
// a line ends at CR LF, LF, a lone CR or a NUL byte (the zeros a power cut leaves in the
// tail of a file); ";" or "#" starts a comment, "[name]" opens a section, "key=value" is
// an entry; names compare ignoring case. Edits touch only the line concerned, so comments,
// blank lines, order and line endings of everything else stay byte for byte.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>
#include <span>

namespace plataforma::ini {

// Lower case of a 1252 byte, accented capitals included.
unsigned char Minuscula(unsigned char c);
bool MesmoNome(QByteArrayView a, QByteArrayView b);
// Blanks around names and values: space, tab, vertical tab, form feed.
QByteArrayView Apara(QByteArrayView v);

struct Linha {
    qsizetype inicio;   // offset of the line in the file
    qsizetype fimTexto; // end of the text, before its line ending
    qsizetype fim;      // after the line ending
};

struct Entrada {
    QByteArrayView chave;
    QByteArrayView valor; // blanks trimmed, quotes kept
    qsizetype linha;
};

struct Secao {
    QByteArrayView nome;
    qsizetype linha;            // header line; -1 for the entries above the first header
    qsizetype fim;              // the next header line, or the number of lines
    qsizetype primeira, ultima; // its entries: Modelo::Entradas()[primeira, ultima)
    bool repetida;              // a later section of a name already seen: the profile functions never look there
};

// Why a file cannot be edited safely, and where.
struct Defeito {
    qsizetype linha; // 1-based
    QString motivo;
};

// A name as a hash key that ignores case.
struct NomeSemCaixa {
    QByteArrayView v;
    bool operator==(const NomeSemCaixa& o) const { return MesmoNome(v, o.v); }
};
size_t qHash(const NomeSemCaixa& n, size_t semente = 0);

class Modelo {
public:
    explicit Modelo(QByteArray arquivo);

    const QByteArray& Bytes() const { return bytes_; }
    const QList<Linha>& Linhas() const { return linhas_; }
    const QList<Secao>& Secoes() const { return secoes_; }
    std::span<const Entrada> Entradas(const Secao& s) const
    {
        return std::span<const Entrada>(entradas_.constData() + s.primeira, size_t(s.ultima - s.primeira));
    }
    // The first section of that name.
    const Secao* Acha(QByteArrayView secao) const;
    // The first entry of that name in the first section of that name.
    const Entrada* Valor(QByteArrayView secao, QByteArrayView chave) const;
    // A line whose meaning a reader cannot be sure of (a header without "]") or a file that
    // is not 1252 text at all (UTF-16): a rewrite would land where nobody reads it.
    std::optional<Defeito> Defeituoso() const;
    // The value of one of its entries replaced by bytes of the same length where they stand:
    // lines, sections and entries keep their places, so nothing is parsed again. False, and
    // nothing changed, when the bytes are shared with a copy.
    bool TrocaValor(const Entrada& e, QByteArrayView novo);

private:
    QByteArray bytes_; // changed only in place, so the views above stay valid
    QList<Linha> linhas_;
    QList<Secao> secoes_;
    QList<Entrada> entradas_; // of every section, in file order
    // Name -> first section, without copying a name: the views point into bytes_.
    QHash<NomeSemCaixa, qsizetype> indice_;
    std::optional<qsizetype> semFechamento_;
};

// Sets the first entry of the first matching section, adding the entry (or the section at
// the end) when missing.
QByteArray GravaValor(const Modelo& arquivo, QByteArrayView secao, QByteArrayView chave, QByteArrayView valor);
// Removes every entry named `chave` from the first matching section.
QByteArray ApagaChave(const Modelo& arquivo, QByteArrayView secao, QByteArrayView chave);
// The first line (1-based) where what a reader sees in `depois` differs from `antes`, apart
// from the entry [secao] chave, which must read `valor`; nullopt when the edit reads back.
std::optional<qsizetype> DivergenciaLeitura(const Modelo& antes, const Modelo& depois, QByteArrayView secao,
                                            QByteArrayView chave, std::optional<QByteArrayView> valor);

} // namespace plataforma::ini
