#include "closing/kit/forms/CodeLookupWidget.h"

#include "closing/kit/CampoModelo.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

QString Texto(const QAbstractItemModel& fonte, int linha, int coluna)
{
    return coluna < 0 ? QString() : fonte.index(linha, coluna).data().toString();
}

// A list shows every row, not only the page a lazy source has read so far.
QList<CodeLookup::Linha> LinhasDe(const TDescricaoLookup& lookup)
{
    QAbstractItemModel& fonte = *lookup.fonte;
    BuscaTodasAsLinhas(fonte);
    const int chave = ColunaDoCampo(fonte, lookup.campoChave);
    QList<int> lista;
    for (const QString& campo : lookup.camposLista.split(u';', Qt::SkipEmptyParts))
        lista << ColunaDoCampo(fonte, campo.trimmed());
    QList<CodeLookup::Linha> linhas;
    for (int l = 0; l < fonte.rowCount(); ++l) {
        QStringList textos;
        for (int coluna : lista)
            textos << Texto(fonte, l, coluna);
        linhas.append({Texto(fonte, l, chave), textos.join(QStringLiteral(" - "))});
    }
    return linhas;
}

} // namespace

CodeLookupWidget::CodeLookupWidget(QLineEdit* codigo, QComboBox* lista)
    : QObject(codigo), codigo_(codigo), lista_(lista)
{
    lista_->setEditable(false);
    connect(codigo_, &QLineEdit::textChanged, this, &CodeLookupWidget::CodigoMudou);
    connect(lista_, &QComboBox::activated, this, &CodeLookupWidget::ListaEscolhida);
}

void CodeLookupWidget::Configura(const TDescricaoLookup& lookup)
{
    DefineLinhas(lookup.fonte ? LinhasDe(lookup) : QList<CodeLookup::Linha>());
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
    codigo_->setText(logica_.Codigo());
    emit Escolhido(logica_.Codigo());
}

void CodeLookupWidget::MostraAtual()
{
    const QSignalBlocker bloqueio(lista_);
    lista_->setCurrentIndex(logica_.Atual());
}
