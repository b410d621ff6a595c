#pragma once
// The back office's register file: a header line and then one fixed-column record per line,
// its type in column 1. Reading a line gives the values to write, by column of the till's
// table, and the values the importer resolves itself (a city by name, a product by
// reference, a stock count's date); it touches no database.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <stdexcept>

namespace cadastros {

// A field that cannot be read; the text names the field and its columns (never the line).
class ErroCampo : public std::runtime_error {
public:
    explicit ErroCampo(const QString& motivo);
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

struct Registro {
    QChar tipo;
    // Table columns, in the order of the record's layout (a field that fills two columns
    // gives two entries).
    QList<QPair<QString, QVariant>> colunas;
    // Values the importer resolves: "CIDADE" (name), "NBM", "REFERENCIA", "DATA" (QDate),
    // "CODPROD", "QUANTIDADE", "CUSTO", "VENDA", "LETRA", "DOCUMENTO".
    QVariantMap auxiliares;

    QVariant Coluna(const QString& nome) const;
    void DefineColuna(const QString& nome, const QVariant& valor);
    QVariant Auxiliar(const QString& nome) const { return auxiliares.value(nome); }
};

// The first line of every register file.
bool CabecalhoValido(const QString& linha);

// The record a line holds, or none for an empty line or a type this file does not use.
// Raises ErroCampo for a field the file rules refuse.
std::optional<Registro> LeRegistro(const QString& linha);

// Two-digit character codes, from the first pair; a pair that is not a number ends the
// text (a short password leaves blank pairs), which is then cut or blank-filled to 8.
QString DecodificaSenha(const QString& campo);

} // namespace cadastros
