/*
 * Lists the items that did not pass the checkout and asks whether they are delivered all the same.
 * Confirma builds the dialog, adds a row for each item and then shows it, and only the Sim answer
 * returns true. The grid keeps one blank row at its end while it is being filled, and showing the
 * dialog removes it.
 */
#include "core/tela/forms/ItensNaoBaixados.h"

#include "core/controle/Dialogos.h"
#include "core/controle/PrecondicoesEncerramento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFItensNaoBaixados::TFItensNaoBaixados(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FItensNaoBaixados"));
    setWindowTitle(QStringLiteral("Itens não baixados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    GridProdutos = new QTableWidget(0, 3, this);
    GridProdutos->setObjectName(QStringLiteral("GridProdutos"));
    GridProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtSim = new QPushButton(QStringLiteral("Sim - F4"), this);
    BtSim->setObjectName(QStringLiteral("BtSim"));
    BtNao = new QPushButton(QStringLiteral("Não - F5"), this);
    BtNao->setObjectName(QStringLiteral("BtNao"));
    for (QPushButton* b : {BtSim, BtNao})
        b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtSim);
    botoes->addWidget(BtNao);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Os Itens abaixo não passaram pelo CheckOut"), this));
    layout->addWidget(GridProdutos);
    layout->addWidget(new QLabel(QStringLiteral("Confirma a entrega dos mesmos?"), this));
    layout->addLayout(botoes);
    connect(BtSim, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtNao, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts must work wherever the focus is, so every child present now gets the filter,
    // the grid included.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Limpa();
}

void TFItensNaoBaixados::Limpa()
{
    // clear() wipes the header texts along with the cells, so the labels have to be set again
    // after it.
    GridProdutos->clear();
    GridProdutos->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QString()});
    GridProdutos->setColumnWidth(0, 400);
    GridProdutos->setColumnWidth(1, 80);
    GridProdutos->setColumnHidden(2, true);
    // The single blank row is where AdicionaLinha writes the first item.
    GridProdutos->setRowCount(1);
}

void TFItensNaoBaixados::AdicionaLinha(const QString& descricao, const QString& quantidade, const QString& codigo)
{
    // Fills the blank last row, then adds a new blank one. The first item goes to row 0 and the
    // count becomes 2; the second goes to row 1 and the count becomes 3.
    const int ultima = GridProdutos->rowCount() - 1;
    auto* celulaQuantidade = new QTableWidgetItem(quantidade);
    celulaQuantidade->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GridProdutos->setItem(ultima, 0, new QTableWidgetItem(descricao));
    GridProdutos->setItem(ultima, 1, celulaQuantidade);
    GridProdutos->setItem(ultima, 2, new QTableWidgetItem(codigo));
    GridProdutos->setRowCount(ultima + 2);
}

void TFItensNaoBaixados::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    const QTableWidgetItem* primeira = GridProdutos->item(0, 0);
    // Takes off the blank row left by the last AdicionaLinha, so two items show as two rows. An
    // empty list keeps its blank row. This counts on the rows being added before a single show, as
    // Confirma does, since another show would take off a real item.
    if (primeira && !primeira->text().isEmpty() && GridProdutos->rowCount() > 1)
        GridProdutos->setRowCount(GridProdutos->rowCount() - 1);
    // Starting on Não means that a stray press of the space bar does not confirm the delivery.
    BtNao->setFocus();
}

bool TFItensNaoBaixados::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    switch (static_cast<QKeyEvent*>(evento)->key()) {
    case Qt::Key_F4:
        BtSim->click();
        return true;
    case Qt::Key_F5:
        BtNao->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter only moves the focus, so pressing it by habit answers nothing.
        focusNextChild();
        return true;
    case Qt::Key_Up:
        // Up leaves the grid as well, instead of moving between its rows.
        focusPreviousChild();
        return true;
    default:
        // Escape is not handled here, so QDialog rejects on it and it counts as Não.
        return QDialog::eventFilter(alvo, evento);
    }
}

bool TFItensNaoBaixados::Confirma(const QList<TItemNaoBaixado>& itens)
{
    TFItensNaoBaixados dialogo(QApplication::activeWindow());
    for (const TItemNaoBaixado& item : itens)
        dialogo.AdicionaLinha(item.descricao, item.quantidade, item.codigo);
    return dialogo.exec() == QDialog::Accepted;
}

void RegistraItensNaoBaixados()
{
    Dialogos::ItensNaoBaixados.Registra(&TFItensNaoBaixados::Confirma);
}
