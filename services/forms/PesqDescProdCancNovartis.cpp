/*
 * Builds the list of products for a partial cancellation, one quantity and code at a time. Enter
 * in the code box reaches EdtCodProdExit through eventFilter; the product found there is appended
 * to both the grid and produtos_, and Delete on the grid takes it out of both. The two must change
 * together, because a row number is used directly as an index into the vector. SelecionaProdutos
 * finally moves the products into the list it returns.
 */
#include "services/forms/PesqDescProdCancNovartis.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFPesqDescProdCancNovartis::TFPesqDescProdCancNovartis(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FPesqDescProdCancNovartis"));
    setWindowTitle(QStringLiteral("FPesqDescProdCancNovartis"));
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    EdtQuantidade->SetValue(1);
    EdtCodProd = NovoCampo(this, "EdtCodProd", 20);
    GridProdCanc = new QTableWidget(0, 4, this);
    GridProdCanc->setObjectName(QStringLiteral("GridProdCanc"));
    GridProdCanc->setHorizontalHeaderLabels({QStringLiteral("Quantidade"), QStringLiteral("Codigo"),
                                             QStringLiteral("CodReferencia"), QStringLiteral("Descricao")});
    // The cells are for display only: an edited cell would no longer match the product held in
    // produtos_.
    GridProdCanc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProdCanc->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProdCanc->setSelectionMode(QAbstractItemView::SingleSelection);
    GridProdCanc->horizontalHeader()->setStretchLastSection(true);
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Quant."), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Código do produto"), this), 0, 1);
    campos->addWidget(EdtQuantidade, 1, 0);
    campos->addWidget(EdtCodProd, 1, 1);
    campos->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(GridProdCanc, 1);
    layout->addLayout(botoes);
    resize(560, 360);

    DefineVerificacao(EdtQuantidade, [this] { return EdtQuantidadeExit(); });
    connect(ok, &QPushButton::clicked, this, &TFPesqDescProdCancNovartis::Ok);
    connect(cancelar, &QPushButton::clicked, this, &TFPesqDescProdCancNovartis::reject);
    EdtQuantidade->setFocus();
}

// Defined here because the header only declares TProduto, and destroying the unique_ptrs of the
// vector needs the complete type.
TFPesqDescProdCancNovartis::~TFPesqDescProdCancNovartis() = default;

// A quantity of 0 or less is refused with a message and the focus goes back to the box; the result
// tells the dialog's verification whether the value stands.
bool TFPesqDescProdCancNovartis::EdtQuantidadeExit()
{
    if (EdtQuantidade->Value() > 0)
        return true;
    MostraMensagem(QStringLiteral("Informe a quantidade do produto."), mtAlerta);
    EdtQuantidade->setFocus();
    return false;
}

// An unknown code was shown by the search and adds nothing; the box keeps it to be mended.
void TFPesqDescProdCancNovartis::EdtCodProdExit()
{
    const QString codigo = EdtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        MostraMensagem(QStringLiteral("Informe o código do produto."), mtAlerta);
        EdtCodProd->setFocus();
        return;
    }
    // The search returns a product of our own, or null when the code is not found; in that case
    // neither the grid nor the vector has been touched yet.
    std::unique_ptr<TProduto> produto = DmPdvFisc()->BuscaProduto(codigo);
    if (!produto) {
        EdtCodProd->setFocus();
        return;
    }
    produto->SetQuantidade(EdtQuantidade->Value());
    // The row count before the insertion is the new row's index and also the product's future
    // place in the vector: with two products listed, the new one becomes row 2 and item 2.
    const int linha = GridProdCanc->rowCount();
    GridProdCanc->insertRow(linha);
    // The texts are taken while `produto` still owns the product; after the move into the vector
    // below the pointer is null.
    const QString colunas[] = {FormataNumeroBr(produto->GetQuantidade(), 3), produto->GetCodProd(),
                               produto->GetReferencia(), produto->GetDescricao()};
    for (int c = 0; c < 4; ++c)
        GridProdCanc->setItem(linha, c, new QTableWidgetItem(colunas[c]));
    // The new row becomes the current one, so Delete on the grid acts on the latest product until
    // another row is picked.
    GridProdCanc->setCurrentCell(linha, 0);
    produtos_.push_back(std::move(produto));
    // Ready for the next product: empty code, quantity 1, focus on the quantity.
    EdtCodProd->clear();
    EdtQuantidade->SetValue(1);
    EdtQuantidade->setFocus();
}

void TFPesqDescProdCancNovartis::RemoveLinha()
{
    // currentRow() is -1 when no cell is current. The upper bound keeps erase() inside the vector.
    const int linha = GridProdCanc->currentRow();
    if (linha < 0 || linha >= int(produtos_.size()))
        return;
    GridProdCanc->removeRow(linha);
    // Erasing the pointer also destroys the product, and the later ones move down one place just
    // as the grid rows did.
    produtos_.erase(produtos_.begin() + linha);
}

// A partial cancellation of nothing is refused here, before the network is asked.
bool TFPesqDescProdCancNovartis::PodeConfirmar()
{
    if (!produtos_.empty())
        return true;
    MostraMensagem(QStringLiteral("Informe o código do produto."), mtAlerta);
    EdtCodProd->setFocus();
    return false;
}

bool TFPesqDescProdCancNovartis::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true consumes the key, so Enter in the code box adds a product and goes no
        // further towards confirming the dialog.
        if (alvo == EdtCodProd && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            EdtCodProdExit();
            return true;
        }
        if (alvo == GridProdCanc && tecla == Qt::Key_Delete) {
            RemoveLinha();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Cancelling discards the products as well as the rows, keeping grid and vector in step.
void TFPesqDescProdCancNovartis::reject()
{
    GridProdCanc->setRowCount(0);
    produtos_.clear();
    PosDialog::reject();
}

std::unique_ptr<TColProdutos> TFPesqDescProdCancNovartis::SelecionaProdutos()
{
    if (!Executa())
        return nullptr;
    auto lista = std::make_unique<TColProdutos>();
    // Ownership passes to the list item by item. The vector is left holding null pointers, which
    // is why it is cleared afterwards.
    for (std::unique_ptr<TProduto>& p : produtos_)
        lista->AdicionaItem(std::move(p));
    produtos_.clear();
    return lista;
}
