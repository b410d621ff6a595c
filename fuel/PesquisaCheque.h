#pragma once
// TFPesquisaCheque's rules: the cheques received from one drawer (a CPF or a CNPJ), each
// as a row of the lookup's grid.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

class TCheque;

class TPesquisaCheque {
public:
    struct Documento {
        QString digitos;
        QString mascara; // the edit's mask for the digits
        QString cliente; // code and name, or "CLIENTE NÃO CADASTRADO!"
    };

    // The grid's column titles, in order.
    static QStringList Titulos();
    static QStringList Linha(const TCheque& cheque);
    // "." "-" and "/" left out.
    static QString Digitos(const QString& documento);

    // Leaving the document box: an empty or invalid document is told and answers none.
    static std::optional<Documento> EntraDocumento(const QString& digitado);
    // The cheques of the document as typed; when none, those stored under its digits only.
    // None at all is told and answers an empty list.
    static QList<QStringList> Consulta(const QString& digitado, bool somenteDevolvidos);
};
