/*
 * Runs a two-page dialog over a SelecaoChequesTroco model, which holds the choice and its totals
 * in cents while the widgets only show them. InformaChequesTroco builds the model, puts a
 * colouring proxy between it and the grid, loads the list and waits for the operator. Double click
 * and space both end in AlternaAtual, and the model's TotaisMudaram signal brings the new sums
 * back through MostraTotais. The entry page writes a cheque to the database, reloads the list and
 * chooses the new row through the same toggle. The sale's own list changes only after OK, whereas
 * a registered cheque is committed at once and stays registered if the dialog is cancelled.
 */
#include "closing/pagamentos/forms/EncChequeTroco.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/SelecaoChequesTroco.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QIdentityProxyModel>
#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

// Chosen cheques stand out in light green with blue text.
class CoresEscolhidos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // Only the two colour roles are answered here. An unmarked row returns an empty variant,
        // which makes the view fall back to its normal palette.
        if (papel == Qt::BackgroundRole || papel == Qt::ForegroundRole) {
            // The mark is read from the Selecionado column of the same row, whichever cell is
            // being painted. That column is hidden in the grid, but hiding affects only the view,
            // so the model still serves it.
            const QModelIndex marca = index(indice.row(), SelecaoChequesTroco::Selecionado);
            if (QIdentityProxyModel::data(marca, Qt::DisplayRole).toString() != QLatin1String("S"))
                return {};
            return papel == Qt::BackgroundRole ? QColor(164, 255, 209) : QColor(Qt::blue);
        }
        return QIdentityProxyModel::data(indice, papel);
    }
};

} // namespace

TFEncChequeTroco::TFEncChequeTroco(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncChequeTroco"));
    setWindowTitle(QStringLiteral("Lançamento de cheque troco"));
    paginas_ = new QStackedWidget(this);
    lista_ = new QWidget(paginas_);
    inclusao_ = new QWidget(paginas_);
    // A QStackedWidget shows the first page added to it, so the list must go in before the entry
    // page.
    paginas_->addWidget(lista_);
    paginas_->addWidget(inclusao_);

    auto* aviso = new QLabel(
        QStringLiteral("Dê um duplo clique ou pressione a barra de espaço sobre o cheque desejado."), lista_);
    GridChequeTroco = new QTableView(lista_);
    GridChequeTroco->setObjectName(QStringLiteral("GridChequeTroco"));
    GridChequeTroco->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridChequeTroco->setSelectionMode(QAbstractItemView::SingleSelection);
    GridChequeTroco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridChequeTroco->verticalHeader()->setVisible(false);
    VlrCheques = NovoValor(lista_, "VlrCheques", 2, true);
    LbVlrRestante = new QLabel(lista_);
    LbVlrRestante->setObjectName(QStringLiteral("LbVlrRestante"));
    btIncCheque = NovoBotao(lista_, "btIncCheque", QStringLiteral("F2 - Incluir"));
    btOkCheques = NovoBotao(lista_, "btOkCheques", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(lista_, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Cheques:"), VlrCheques);
    totais->addRow(QStringLiteral("Valor restante:"), LbVlrRestante);
    auto* botoes = new QHBoxLayout;
    botoes->addLayout(totais);
    botoes->addStretch();
    botoes->addWidget(btIncCheque);
    botoes->addWidget(btOkCheques);
    botoes->addWidget(BtCancelar);
    auto* paginaLista = new QVBoxLayout(lista_);
    paginaLista->addWidget(aviso);
    paginaLista->addWidget(GridChequeTroco, 1);
    paginaLista->addLayout(botoes);

    CodBanco = NovoCampo(inclusao_, "CodBanco", 4);
    CodAgencia = NovoCampo(inclusao_, "CodAgencia", 5);
    CodConta = NovoCampo(inclusao_, "CodConta", 15);
    NumCheque = NovoCampo(inclusao_, "NumCheque", 10);
    Vencimento = NovoCampo(inclusao_, "Vencimento");
    // With this mask an untouched field reads as its two slashes and not as an empty string, so a
    // plain isEmpty test would not detect a missing date.
    Vencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    ValorCheque = NovoValor(inclusao_, "ValorCheque", 2);
    // Both pages live in one window, so the entry buttons take K and A as their accelerators,
    // leaving O and C to the list page.
    btOkInc = NovoBotao(inclusao_, "btOkInc", QStringLiteral("O&k"));
    btCancInc = NovoBotao(inclusao_, "btCancInc", QStringLiteral("C&ancelar"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Banco:"), CodBanco);
    campos->addRow(QStringLiteral("Agência:"), CodAgencia);
    campos->addRow(QStringLiteral("Conta/DV:"), CodConta);
    campos->addRow(QStringLiteral("Número:"), NumCheque);
    campos->addRow(QStringLiteral("Vencimento:"), Vencimento);
    campos->addRow(QStringLiteral("Valor:"), ValorCheque);
    auto* botoesInc = new QHBoxLayout;
    botoesInc->addStretch();
    botoesInc->addWidget(btOkInc);
    botoesInc->addWidget(btCancInc);
    auto* paginaInc = new QVBoxLayout(inclusao_);
    paginaInc->addLayout(campos);
    paginaInc->addLayout(botoesInc);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(paginas_);
    resize(640, 360);

    connect(btIncCheque, &QPushButton::clicked, this, &TFEncChequeTroco::MostraInclusao);
    connect(btOkCheques, &QPushButton::clicked, this, &TFEncChequeTroco::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btOkInc, &QPushButton::clicked, this, &TFEncChequeTroco::RegistraCheque);
    connect(btCancInc, &QPushButton::clicked, this, [this] {
        // Clearing before leaving makes the next F2 open a blank entry page.
        LimpaInclusao();
        MostraLista();
    });
    connect(GridChequeTroco, &QTableView::doubleClicked, this, &TFEncChequeTroco::AlternaAtual);
}

// Cancelling returns 0 and leaves the sale's list as it was. OK appends to that list without
// clearing it, so cheques already there stay.
qint64 TFEncChequeTroco::InformaChequesTroco(qint64 troco)
{
    // The model must exist before Carrega, MostraTotais or AlternaAtual runs, as all three use
    // selecao_ without a null check. The dialog is its Qt parent and frees it.
    selecao_ = new SelecaoChequesTroco(troco, this);
    // This signal is the only way MostraTotais gets called, so it is connected before the first
    // load.
    connect(selecao_, &SelecaoChequesTroco::TotaisMudaram, this, &TFEncChequeTroco::MostraTotais);
    auto* cores = new CoresEscolhidos(this);
    cores->setSourceModel(selecao_);
    GridChequeTroco->setModel(cores);
    // Columns can be hidden only once the model is set, because the header has no sections before
    // that.
    GridChequeTroco->setColumnHidden(SelecaoChequesTroco::CodBanco, true);
    GridChequeTroco->setColumnHidden(SelecaoChequesTroco::Selecionado, true);
    Carrega();
    if (!Executa())
        return 0;
    TColCheques& lista = *ImpressoraFiscal()->Encerramento()->GetChequesTroco();
    for (auto& cheque : selecao_->Escolhidos())
        lista.Adiciona(std::move(cheque));
    return selecao_->VlrCheques();
}

void TFEncChequeTroco::Carrega()
{
    auto cursor = DmPdvFisc()->BuscaChequesTroco();
    // The model gets a plain pointer; the cursor itself stays owned here and ends with this
    // method.
    selecao_->Carrega(cursor.get());
    GridChequeTroco->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A current row from the start lets the space bar act without a click first.
    if (selecao_->rowCount() > 0)
        GridChequeTroco->setCurrentIndex(GridChequeTroco->model()->index(0, SelecaoChequesTroco::Banco));
    MostraLista();
}

void TFEncChequeTroco::MostraLista()
{
    paginas_->setCurrentWidget(lista_);
    GridChequeTroco->setFocus();
}

void TFEncChequeTroco::MostraInclusao()
{
    paginas_->setCurrentWidget(inclusao_);
    CodBanco->setFocus();
}

void TFEncChequeTroco::MostraTotais()
{
    VlrCheques->SetValue(selecao_->VlrCheques() / 100.0);
    LbVlrRestante->setText(FormataNumeroBr(selecao_->Restante() / 100.0, 2));
}

void TFEncChequeTroco::AlternaAtual()
{
    // The grid's row comes from the proxy, yet it is valid in selecao_ because an identity proxy
    // keeps row numbers unchanged. A non-empty answer is the reason the toggle was refused, and it
    // is shown as is.
    const QString recusa = selecao_->Alterna(GridChequeTroco->currentIndex().row());
    if (!recusa.isEmpty())
        Informa(recusa);
    GridChequeTroco->setFocus();
}

void TFEncChequeTroco::LimpaInclusao()
{
    for (QLineEdit* campo : {CodBanco, CodAgencia, CodConta, NumCheque, Vencimento})
        campo->clear();
    ValorCheque->SetValue(0);
}

// Every field is checked before anything is written; the registered cheque is then looked
// for in the reloaded list, so a write that failed chooses nothing. A cheque listed before
// the write cannot have been written again: choosing it would give the earlier cheque, of
// its own value, for the one typed.
void TFEncChequeTroco::RegistraCheque()
{
    // The texts are trimmed once here, so the check, both searches and the written record all use
    // the same key. The value is held in cents: 150,25 typed becomes 15025, and SetValor later
    // gets 150.25 back.
    NovoChequeTroco novo{CodBanco->text().trimmed(), CodAgencia->text().trimmed(), CodConta->text().trimmed(),
                         NumCheque->text().trimmed(), EmCentavos(ValorCheque->Value())};
    const RecusaChequeTroco recusa = VerificaNovoChequeTroco(novo);
    if (!recusa.texto.isEmpty()) {
        Alerta(recusa.texto);
        // The array is indexed by the refusal's field number, so its order must follow that enum.
        // Position 0 is null and stands for a refusal that belongs to no field; the message then
        // appears without moving the focus.
        QWidget* campos[] = {nullptr, CodBanco, CodAgencia, CodConta, NumCheque, ValorCheque};
        if (QWidget* campo = campos[int(recusa.campo)])
            campo->setFocus();
        return;
    }
    // The due date is not part of NovoChequeTroco, so it has its own check. A failure leaves
    // everything typed in place.
    if (!ValidaData(*Funcoes(), Vencimento, QStringLiteral("Vencimento"), true))
        return;
    const bool jaListado = selecao_->Localiza(novo.banco, novo.agencia, novo.conta, novo.numero) >= 0;
    TCheque cheque;
    cheque.SetBanco(novo.banco);
    cheque.SetAgencia(novo.agencia);
    cheque.SetConta(novo.conta);
    cheque.SetNumCheque(novo.numero);
    cheque.SetDtEntrada(Vencimento->text());
    cheque.SetValor(novo.valor / 100.0);
    try {
        // The guard lives inside the try block, so on an exception it is destroyed before the
        // message opens, and no guard is held while the operator reads it.
        TGuardaTransacao transacao(*DmPdvFisc());
        DmPdvFisc()->GravaChequeTroco(cheque);
        transacao.Confirma();
    } catch (const std::exception& e) {
        Informa(QStringLiteral("Erro ao gravar Cheque Troco. ") + TextoExcecao(e));
    }
    // The reload follows success and failure alike, and through MostraLista it also brings the
    // list page back to the front.
    Carrega();
    const int linha = jaListado ? -1 : selecao_->Localiza(novo.banco, novo.agencia, novo.conta, novo.numero);
    if (linha >= 0) {
        // The row is made current first because AlternaAtual toggles whatever row is current.
        GridChequeTroco->setCurrentIndex(GridChequeTroco->model()->index(linha, SelecaoChequesTroco::Banco));
        // AlternaAtual is a toggle, so calling it on a row already chosen would release the
        // cheque.
        if (!selecao_->Linhas()[size_t(linha)].selecionado)
            AlternaAtual();
    }
    LimpaInclusao();
}

bool TFEncChequeTroco::PodeConfirmar()
{
    // While the entry page is in front the answer is no, so a half-typed cheque is not passed over
    // by confirming the list.
    return paginas_->currentWidget() == lista_;
}

bool TFEncChequeTroco::eventFilter(QObject* alvo, QEvent* evento)
{
    // Both keys are taken only on the list page; on the entry page a space or F2 goes on to the
    // base class. Space also requires the grid as target, so that it still presses a focused
    // button.
    if (evento->type() == QEvent::KeyPress && paginas_->currentWidget() == lista_) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Space && alvo == GridChequeTroco) {
            AlternaAtual();
            return true;
        }
        if (tecla == Qt::Key_F2) {
            MostraInclusao();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}
