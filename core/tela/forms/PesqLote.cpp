/*
 * Shows a product's lots in a modal grid where the operator types a quantity for each, then has
 * the model confirm them against the product. modelo_ holds the lines and the rules, and the grid
 * only mirrors it. Typed text reaches the model through itemChanged, and AtualizaTotais writes the
 * model's text and totals back with the grid's signals blocked. Keys pass through one event
 * filter, which turns them into button clicks or line actions. SelecionaLotes must load the model
 * before filling the grid and running the dialog.
 */
#include "core/tela/forms/PesqLote.h"

#include "core/config/FuncoesNumeros.h"
#include "core/controle/Dialogos.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Zero-based index of the last column, the only editable one. It must match the order of the
// header labels and of the texts in Preenche.
constexpr int kQuantidade = 5;

// Only digits, one "," and the editing keys reach the quantity cell.
class FiltroQuantidade : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        // Keys without printable text, such as Backspace and the arrows, go on to the editor. For
        // the others, returning true swallows the character the model refuses.
        if (texto.isEmpty() || !texto.at(0).isPrint())
            return false;
        return !TPesqLoteModelo::AceitaCaractere(static_cast<QLineEdit*>(alvo)->text(), texto.at(0));
    }
};

class DelegadoQuantidade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        // The filter is a child of the editor and is destroyed with it, so each new editor gets
        // its own. Its cast relies on the editor being a QLineEdit, Qt's default for text cells.
        editor->installEventFilter(new FiltroQuantidade(editor));
        return editor;
    }
};

// Quantities are whole hundredths: 1250 is shown as 12.50 in the local number format.
QString Centesimos(qint64 valor)
{
    return FormataNumeroBr(double(valor) / 100.0, 2);
}

} // namespace

TFPesqLote::TFPesqLote(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FPesqLote"));
    setWindowTitle(QStringLiteral("Lotes do Produto"));
    GridLotes = new QTableWidget(0, 6, this);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Fabricação"),
                                          QStringLiteral("Validade"), QStringLiteral("Preço"),
                                          QStringLiteral("Qtde Disponível"), QStringLiteral("Quantidade")});
    GridLotes->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    GridLotes->setItemDelegateForColumn(kQuantidade, new DelegadoQuantidade(GridLotes));
    TotalItens = new QLineEdit(this);
    TotalItens->setObjectName(QStringLiteral("TotalItens"));
    TotalLotes = new QLineEdit(this);
    TotalLotes->setObjectName(QStringLiteral("TotalLotes"));
    for (QLineEdit* total : {TotalItens, TotalLotes}) {
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight);
        total->setFocusPolicy(Qt::NoFocus);
    }
    BtOk = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    // QDialog lets Enter press an auto-default button. Switched off, Enter in the grid is left to
    // EnterLinha.
    for (QPushButton* b : {BtOk, BtCancelar})
        b->setAutoDefault(false);
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Total de itens informados"), TotalItens);
    totais->addRow(QStringLiteral("Total de lotes informados"), TotalLotes);
    auto* botoes = new QHBoxLayout;
    botoes->addLayout(totais);
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridLotes);
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFPesqLote::BtOkClick);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The delegate closes with SubmitModelCache when Enter ends the edit. It commits the text
    // first, so the model already has the quantity when EnterLinha runs. Leaving the cell in
    // another way does not count as Enter.
    connect(GridLotes->itemDelegateForColumn(kQuantidade), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint dica) {
                if (dica == QAbstractItemDelegate::SubmitModelCache)
                    EnterLinha(GridLotes->currentRow());
            });
    connect(GridLotes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* celula) {
        if (celula->column() == kQuantidade)
            modelo_.DefineQuantidade(celula->row(), celula->text());
    });
    // Watching the grid catches Enter and Delete before the table handles them. Watching the
    // dialog catches keys that the focused child left unhandled.
    GridLotes->installEventFilter(this);
    installEventFilter(this);
}

bool TFPesqLote::Seleciona(TProduto& item)
{
    TFPesqLote dialogo(QApplication::activeWindow());
    return dialogo.SelecionaLotes(item);
}

bool TFPesqLote::SelecionaLotes(TProduto& item)
{
    // Only the address is kept, so the product must outlive the dialog. exec blocks until the
    // choice is made, which holds for Seleciona's caller.
    item_ = &item;
    modelo_.Carrega(item);
    Preenche();
    GridLotes->setFocus();
    GridLotes->setCurrentCell(0, kQuantidade);
    return exec() == QDialog::Accepted;
}

void TFPesqLote::Preenche()
{
    // Filling the cells would otherwise fire itemChanged and send each text back to the model as
    // if it had been typed.
    const QSignalBlocker bloqueio(GridLotes);
    const QList<TLinhaLote>& linhas = modelo_.Linhas();
    // A product without lots still gets one blank row, so the current cell set at opening exists.
    // That row has no cell items, which is why AtualizaTotais tests for null.
    GridLotes->setRowCount(std::max(1, int(linhas.size())));
    GridLotes->clearContents();
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaLote& l = linhas[i];
        const QStringList textos{l.codLote,
                                 l.fabricacao.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.validade.toString(QStringLiteral("dd/MM/yyyy")),
                                 FormataNumeroBr(l.preco, 2),
                                 Centesimos(l.disponivel),
                                 l.quantidade};
        for (int c = 0; c < textos.size(); ++c) {
            auto* celula = new QTableWidgetItem(textos[c]);
            if (c != kQuantidade)
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
            // Price, available quantity and typed quantity line up on the right.
            if (c >= 3)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridLotes->setItem(i, c, celula);
        }
    }
    AtualizaTotais();
}

void TFPesqLote::AtualizaTotais()
{
    const QSignalBlocker bloqueio(GridLotes);
    // The model may have changed a quantity, as ZeraQuantidade does, so its text replaces the one
    // in the cell.
    for (int i = 0; i < modelo_.Linhas().size(); ++i)
        if (QTableWidgetItem* celula = GridLotes->item(i, kQuantidade))
            celula->setText(modelo_.Linhas()[i].quantidade);
    TotalItens->setText(Centesimos(modelo_.TotalItens()));
    TotalLotes->setText(Centesimos(modelo_.TotalLotes()));
}

void TFPesqLote::EnterLinha(int linha)
{
    // The model judges the line and its answer moves the cursor. A refusal keeps it on the same
    // quantity, ProximaLinha goes one row down, and any other result puts the focus on Ok.
    const TPesqLoteModelo::ResultadoEnter resultado = modelo_.Enter(linha);
    AtualizaTotais();
    GridLotes->setFocus();
    if (resultado == TPesqLoteModelo::ResultadoEnter::Recusado)
        GridLotes->setCurrentCell(linha, kQuantidade);
    else if (resultado == TPesqLoteModelo::ResultadoEnter::ProximaLinha)
        GridLotes->setCurrentCell(linha + 1, kQuantidade);
    else
        BtOk->setFocus();
}

void TFPesqLote::BtOkClick()
{
    const bool confirmado = item_ && modelo_.Confirma(*item_);
    AtualizaTotais();
    // An unconfirmed choice leaves the dialog open with the totals refreshed, so the operator can
    // correct it.
    if (confirmado)
        accept();
}

// Returns true when the key has been used up, and eventFilter then stops it from going further.
bool TFPesqLote::FormKeyDown(QObject* alvo, int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        BtCancelar->click();
        return true;
    case Qt::Key_F4:
        BtOk->click();
        return true;
    case Qt::Key_Up:
        // Inside the grid or its editor, Up keeps its normal meaning. Elsewhere it moves the focus
        // to the previous control.
        if (GridLotes->hasFocus() || GridLotes->isAncestorOf(QApplication::focusWidget()))
            return false;
        focusPreviousChild();
        return true;
    // Keys that reach the grid from its open editor belong to the editor.
    case Qt::Key_Delete:
        if (alvo != GridLotes || !GridLotes->hasFocus())
            return false;
        modelo_.ZeraQuantidade(GridLotes->currentRow());
        AtualizaTotais();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alvo != GridLotes || !GridLotes->hasFocus())
            return false;
        EnterLinha(GridLotes->currentRow());
        return true;
    default:
        return false;
    }
}

bool TFPesqLote::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && FormKeyDown(alvo, static_cast<QKeyEvent*>(evento)->key()))
        return true;
    return QDialog::eventFilter(alvo, evento);
}

void RegistraPesqLote()
{
    // Callers reach the dialog through this hook and need not know the class.
    Dialogos::SelecionaLotes.Registra(&TFPesqLote::Seleciona);
}
