/*
 * Keeps a code edit and a list showing the same row, with logica_ deciding which row that is. A
 * change in either control goes to logica_ first, and MostraAtual then moves the list to its
 * answer. Row numbers are shared, so the list and logica_ must hold the same rows in the same
 * order.
 */
#include "closing/kit/forms/CodeLookupWidget.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

CodeLookupWidget::CodeLookupWidget(QLineEdit* codigo, QComboBox* lista)
    : QObject(codigo), codigo_(codigo), lista_(lista)
{
    lista_->setEditable(false);
    // textChanged also fires when the program sets the code, so the list follows that too;
    // activated fires only for the operator's choice.
    connect(codigo_, &QLineEdit::textChanged, this, &CodeLookupWidget::CodigoMudou);
    connect(lista_, &QComboBox::activated, this, &CodeLookupWidget::ListaEscolhida);
}

void CodeLookupWidget::Configura(const TDescricaoLookup& lookup)
{
    DefineLinhas(LinhasDoLookup(lookup));
}

void CodeLookupWidget::DefineLinhas(QList<CodeLookup::Linha> linhas)
{
    {
        const QSignalBlocker bloqueio(lista_);
        lista_->clear();
        for (const CodeLookup::Linha& linha : linhas)
            lista_->addItem(linha.descricao, linha.chave);
    }
    logica_.DefineLinhas(std::move(linhas));
    // The code already in the edit is looked up again among the new rows.
    logica_.DefineCodigo(codigo_->text());
    MostraAtual();
}

bool CodeLookupWidget::Enter()
{
    if (!logica_.Enter())
        return false;
    MostraAtual();
    lista_->setFocus();
    lista_->showPopup();
    return true;
}

void CodeLookupWidget::CodigoMudou(const QString& texto)
{
    logica_.DefineCodigo(texto);
    MostraAtual();
}

void CodeLookupWidget::ListaEscolhida(int linha)
{
    logica_.Escolhe(linha);
    if (logica_.Atual() != linha)
        return;
    // A changed text runs CodigoMudou at once, so both controls agree before Escolhido is emitted.
    codigo_->setText(logica_.Codigo());
    emit Escolhido(logica_.Codigo());
}

void CodeLookupWidget::MostraAtual()
{
    const QSignalBlocker bloqueio(lista_);
    lista_->setCurrentIndex(logica_.Atual());
}
