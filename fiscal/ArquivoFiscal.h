#pragma once
// One fiscal file on its way to disk: complete and signed, or not there at all. Lines are
// added field by field with their record code; every field must fill exactly its width
// and every record that has a fixed length must have it, so a value that does not fit is
// refused (naming file, record, line and field) before anything reaches disk. Gravar
// encodes in code page 1252 with CR LF, appends the EAD line and puts the file in place
// through a temporary file beside it, so a failure leaves neither a partial nor an
// unsigned file.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <initializer_list>
#include <stdexcept>

namespace fiscal {

// Every refusal and every failure of a fiscal file, in Portuguese, naming the file.
class ErroArquivoFiscal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Campo {
    QString nome; // as the operator's message names it
    int largura = 0;
    QString texto;
    // When not empty, the letters the field may hold: anything else refuses the line.
    QString letras = {};
};

class TArquivoFiscal {
public:
    // `caminho`: the final name; `tamanhos`: the fixed length of each record that has one.
    TArquivoFiscal(const QString& caminho, QHash<QString, int> tamanhos);

    // The record code followed by the fields; raises ErroArquivoFiscal on a field that
    // does not fill its width, a letter outside its set, a line of the wrong length or a
    // character that code page 1252 lacks.
    void Adiciona(const QString& registro, std::initializer_list<Campo> campos);
    // Lines of the record added so far.
    int Linhas(const QString& registro) const { return contagem_.value(registro); }
    // Signs and writes the file; raises ErroArquivoFiscal naming the file and the reason.
    void Grava();
    // Writes the file unsigned and without a line end after its last line, through a
    // temporary file: for a file its caller signs afterwards, as the signature line must
    // follow the last record directly.
    void GravaParaAssinar();

    const QString& Caminho() const { return caminho_; }
    QString Nome() const;

private:
    [[noreturn]] void Recusa(const QString& registro, const QString& motivo) const;
    bool AcrescentaAscii(const QString& registro, std::initializer_list<Campo> campos, qsizetype tamanhoLinha);

    QString caminho_;
    QHash<QString, int> tamanhos_;
    QHash<QString, int> contagem_;
    QByteArray corpo_;
    int linhas_ = 0;
};

// Removes an earlier file of that name; raises ErroArquivoFiscal when it stays.
void RemoveAnterior(const QString& caminho);

} // namespace fiscal
