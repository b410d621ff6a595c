#pragma once
// Pairs a dialog's code edit with its lookup list of the database, over CodeLookup: typing a
// code moves the list to it, choosing in the list copies its key into the code, and Enter on
// an empty code drops the list down on its first row. The dialog owns both controls and
// keeps its own check of the code (padding, lookup in the database, messages).
#include "closing/kit/CodeLookup.h"

#include <QtCore/QObject>

class QComboBox;
class QLineEdit;
struct TDescricaoLookup;

class CodeLookupWidget : public QObject {
    Q_OBJECT
public:
    CodeLookupWidget(QLineEdit* codigo, QComboBox* lista);

    // Reads every row of the lookup's source: the key field, and the list fields (separated
    // by ";") joined by " - " as the list's text. A field the source lacks shows empty.
    void Configura(const TDescricaoLookup& lookup);
    void DefineLinhas(QList<CodeLookup::Linha> linhas);

    // Enter on the code edit: true when the code is empty and the list was dropped down,
    // focused, on its first row; the caller's check then keeps the operator there.
    bool Enter();

    const CodeLookup& Logica() const { return logica_; }
    QLineEdit* Codigo() const { return codigo_; }
    QComboBox* Lista() const { return lista_; }

signals:
    // The operator chose a row in the list; its key is already in the code edit.
    void Escolhido(const QString& chave);

private:
    void CodigoMudou(const QString& texto);
    void ListaEscolhida(int linha);
    void MostraAtual();

    CodeLookup logica_;
    QLineEdit* codigo_;
    QComboBox* lista_;
};
