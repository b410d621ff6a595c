#pragma once
// One column of a fetched row, read as the caller needs it. Null reads as "", 0 or an
// invalid date; CHAR loses its trailing blanks; text read as a number must be a number
// written the Brazilian way, else ErroBanco.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

namespace sql {

struct Coluna {
    QString nome; // the alias as the statement gives it
    unsigned tipo = 0;
    int subtipo = 0;
    int escala = 0;
    unsigned tamanho = 0;
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    unsigned charset = 0;
};

// The position of the first column of that name, without case (a select may repeat a
// name); -1 when absent. A scan: a statement has tens of columns at most.
int PosicaoColuna(const std::vector<Coluna>& colunas, QAnyStringView nome);

class Campo {
public:
    // dados: the row's message buffer; blob: the blob's content when the column is one.
    Campo(const Coluna& coluna, const unsigned char* dados, const QByteArray* blob);

    const QString& Nome() const { return coluna_->nome; }
    bool Nulo() const;
    QString Texto() const;
    qint64 Int64() const;
    int Inteiro() const;
    double Double() const;
    QDate Data() const;
    QDateTime DataHora() const; // a dialect-1 DATE keeps its time
    QByteArray Bytes() const;   // raw bytes (blobs, OCTETS); text as code page 1252
    // The value in the column's own kind (whole number, double, date, date and time,
    // text, bytes of a binary blob); null is an invalid QVariant.
    QVariant Variante() const;

private:
    const unsigned char* valor() const { return dados_ + coluna_->deslocamento; }
    bool numerico() const;
    double numero() const; // numeric columns only
    QString textoBruto() const;
    [[noreturn]] void Falha(const QString& motivo) const;

    const Coluna* coluna_;
    const unsigned char* dados_;
    const QByteArray* blob_;
};

} // namespace sql
