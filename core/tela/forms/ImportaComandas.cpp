/*
 * Shows the model's list of comandas in a grid and turns buttons and keys into calls on that
 * model. Adding or removing goes to the model first, and the grid is redrawn from it only when the
 * model accepts the change. The dialog closes as accepted once the model has confirmed, and that
 * result is what Importa returns to the dialog registry.
 */
#include "core/tela/forms/ImportaComandas.h"

#include "core/config/Mensagem.h"
#include "core/config/forms/Nomeado.h"
#include "core/controle/Dialogos.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFImportaComandas::TFImportaComandas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FImportaComandas"));
    setWindowTitle(QStringLiteral("Importação de Comandas"));
    edtComanda = Nomeado(new QLineEdit(this), "edtComanda");
    btnInserirComanda = Nomeado(new QPushButton(QStringLiteral("F2"), this), "btnInserirComanda");
    btnExcluirComanda = Nomeado(new QPushButton(QStringLiteral("F3"), this), "btnExcluirComanda");
    GridComandasEmAberto = Nomeado(new QTableWidget(0, 3, this), "GridComandasEmAberto");
    GridComandasEmAberto->setHorizontalHeaderLabels(
        {QStringLiteral("Comanda"), QStringLiteral("Data"), QStringLiteral("Valor ")});
    GridComandasEmAberto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridComandasEmAberto->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridComandasEmAberto->setSelectionMode(QAbstractItemView::SingleSelection);
    btCanc = Nomeado(new QPushButton(QStringLiteral("C&ancelar"), this), "btCanc");
    btOk = Nomeado(new QPushButton(QStringLiteral("F4 - &Ok"), this), "btOk");
    // A QDialog clicks an auto-default button on Enter. Here Enter moves the focus, and an Enter
    // that gets past the filter, such as a held key's repeat, must not press a button.
    for (QPushButton* b : {btnInserirComanda, btnExcluirComanda, btCanc, btOk})
        b->setAutoDefault(false);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Comanda"), this));
    entrada->addWidget(edtComanda);
    entrada->addWidget(btnInserirComanda);
    entrada->addWidget(btnExcluirComanda);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entrada);
    layout->addWidget(GridComandasEmAberto);
    layout->addLayout(botoes);
    connect(btnInserirComanda, &QPushButton::clicked, this, &TFImportaComandas::BtnInserirComandaClick);
    connect(btnExcluirComanda, &QPushButton::clicked, this, &TFImportaComandas::ExcluiComanda);
    connect(btOk, &QPushButton::clicked, this, &TFImportaComandas::BtOkClick);
    connect(btCanc, &QPushButton::clicked, this, &QDialog::reject);
    // This covers the children that exist at this point, so it comes after the widgets are built.
    // A widget added later would miss the shortcut keys unless it got the filter too.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    AtualizaGrade();
}

bool TFImportaComandas::Importa()
{
    // A new dialog, and with it a new model, is made for each call, so a cancelled list is not
    // carried into the next one.
    TFImportaComandas dialogo(QApplication::activeWindow());
    return dialogo.exec() == QDialog::Accepted;
}

void TFImportaComandas::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    edtComanda->setFocus();
}

void TFImportaComandas::BtnInserirComandaClick()
{
    // The empty box is reported for the button only. F2 calls AdicionaComanda directly and leaves
    // an empty text for the model to judge.
    if (edtComanda->text().trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Favor informar a comanda!"), mtAlerta);
        edtComanda->setFocus();
        return;
    }
    AdicionaComanda();
}

void TFImportaComandas::AdicionaComanda()
{
    // On a refusal the typed text stays in the box, so the operator can correct it.
    if (!modelo_.AdicionaComanda(edtComanda->text()))
        return;
    AtualizaGrade();
    edtComanda->clear();
    edtComanda->setFocus();
}

void TFImportaComandas::ExcluiComanda()
{
    // With no current row this passes -1, and the model decides on it.
    if (!modelo_.ExcluiComanda(GridComandasEmAberto->currentRow())) {
        edtComanda->setFocus();
        return;
    }
    // The row is read before the redraw, because shrinking the grid can move the current cell.
    // Removing row 2 of three leaves rows 0 and 1, so min(2, 1) selects row 1; an emptied list
    // gives -1, which names no cell.
    const int linha = GridComandasEmAberto->currentRow();
    AtualizaGrade();
    GridComandasEmAberto->setCurrentCell(std::min(linha, GridComandasEmAberto->rowCount() - 1), 0);
}

void TFImportaComandas::BtOkClick()
{
    // When the model does not confirm, the dialog stays open with its list.
    if (modelo_.Confirma())
        accept();
}

void TFImportaComandas::AtualizaGrade()
{
    // Grid row i shows linhas[i], and ExcluiComanda relies on this when it passes the grid's row
    // to the model. Sorting the grid by itself would break the match. setItem takes ownership of
    // the new cells and deletes those they replace.
    const QList<TLinhaComanda>& linhas = modelo_.Linhas();
    GridComandasEmAberto->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaComanda& l = linhas[i];
        auto* valor = new QTableWidgetItem(TImportaComandasModelo::FormataValor(l.vrTotComanda));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridComandasEmAberto->setItem(i, 0, new QTableWidgetItem(l.referencia));
        GridComandasEmAberto->setItem(i, 1, new QTableWidgetItem(l.dtVenda.toString(QStringLiteral("dd/MM/yyyy"))));
        GridComandasEmAberto->setItem(i, 2, valor);
    }
    btOk->setEnabled(modelo_.PodeConfirmar());
}

bool TFImportaComandas::FormKeyDown(int tecla)
{
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
        // Inside the grid, Up is left to the table so that it moves between rows; elsewhere it
        // goes back one control.
        if (GridComandasEmAberto->hasFocus())
            return false;
        focusPreviousChild();
        return true;
    case Qt::Key_F2:
        AdicionaComanda();
        return true;
    case Qt::Key_F3:
        ExcluiComanda();
        return true;
    case Qt::Key_F4:
        if (btOk->isEnabled())
            btOk->click();
        return true;
    default:
        return false;
    }
}

bool TFImportaComandas::eventFilter(QObject* alvo, QEvent* evento)
{
    // Repeats from a held key skip the shortcuts, so holding F3 removes one comanda and not a run
    // of them. They still reach the focused widget as ordinary keys.
    if (evento->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(evento)->isAutoRepeat())
        if (FormKeyDown(static_cast<QKeyEvent*>(evento)->key()))
            return true;
    return QDialog::eventFilter(alvo, evento);
}

void RegistraImportaComandas()
{
    Dialogos::ImportaComandas.Registra(&TFImportaComandas::Importa);
}
