#pragma once
// How texts cross into a maker's library and back. Libraries take and fill zero-ended
// code page 1252 strings; a reply of n characters gets a buffer of n blanks and a NUL, so a
// library that writes all n characters and its terminator stays inside it. Replies are read
// only up to their first NUL and by bounds-checked positions: a reply shorter than a field
// is unreadable, never a read past the end.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <optional>

// A text for the library: 1252, NUL-ended (constData() is what the library gets). A
// character that 1252 lacks becomes "?", so a text never stops a sale.
QByteArray TextoParaBiblioteca(const QString& texto);
// Its short form, for the driver calls that pass several texts on one line.
inline QByteArray B(const QString& texto)
{
    return TextoParaBiblioteca(texto);
}

class TBufferResposta {
public:
    // n blanks followed by a NUL.
    explicit TBufferResposta(int n);

    char* Dados() { return dados_.data(); }
    int Tamanho() const { return n_; }

    // The reply up to its first NUL (at most n characters), from 1252.
    QString Texto() const;
    QString TextoSemBrancos() const { return Texto().trimmed(); }
    // Characters de..ate (1-based, inclusive) of the reply; false when the reply is
    // shorter than ate or the range is empty.
    bool Trecho(int de, int ate, QString& trecho) const;

private:
    int n_;
    QByteArray dados_;
};

// A reply lost on its way back (no answer, or the printer went off): the command may or may
// not have been carried out, and only reading the printer tells.
inline bool RespostaPerdida(std::optional<int> codigo)
{
    return codigo && (*codigo == 0 || *codigo == -6);
}
