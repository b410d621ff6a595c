#pragma once
// A code edit paired with a lookup list of the database: typing a code moves the list to
// it, choosing a row copies its key into the code, and Enter on an empty code drops the
// list down on its first row. Widget-free; the forms mirror it in their controls.
#include <QtCore/QList>
#include <QtCore/QString>

struct TDescricaoLookup;

class CodeLookup {
public:
    struct Linha {
        QString chave;
        QString descricao;
    };

    void DefineLinhas(QList<Linha> linhas);
    // The row whose key equals the code, or -1; the list follows it.
    int DefineCodigo(const QString& codigo);
    // Copies the row's key into the code; an invalid row changes nothing.
    void Escolhe(int linha);
    // Enter on the code edit: true when the list must drop down (the code is empty),
    // and the first row is then current.
    bool Enter();

    const QString& Codigo() const { return codigo_; }
    int Atual() const { return atual_; }
    const QList<Linha>& Linhas() const { return linhas_; }

private:
    QList<Linha> linhas_;
    QString codigo_;
    int atual_ = -1;
};

// Every row of a lookup's source: the key field, and the list fields (separated by ";")
// joined by " - " as the row's text. A field the source lacks reads empty.
QList<CodeLookup::Linha> LinhasDoLookup(const TDescricaoLookup& lookup);
