/*
 * Lets the operator pay with a client's open credits, chosen in a grid whose model,
 * SelecaoCreditos, keeps the choice and all sums in cents. InformaCreditos loads the model from
 * the database and from the credits already in the sale, then waits in Executa. Space and double
 * click go through AlternaAtual to the model, and its TotaisMudaram signal refreshes the totals.
 * Only after OK are the chosen credits written to the sale's list, which is created then if it
 * does not exist.
 */
#include "closing/pagamentos/forms/EncCredito.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/SelecaoCreditos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

TFEncCredito::TFEncCredito(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncCredito"));
    setWindowTitle(QStringLiteral("Pagamento com Crédito"));
    GridCreditos = new QTableView(this);
    GridCreditos->setObjectName(QStringLiteral("GridCreditos"));
    GridCreditos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCreditos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCreditos->verticalHeader()->setVisible(false);
    VlrTotal = NovoValor(this, "VlrTotal", 2, true);
    VlrSelecionado = NovoValor(this, "VlrSelecionado", 2, true);
    VlrRestante = NovoValor(this, "VlrRestante", 2, true);
    lbVlrRestante = new QLabel(QStringLiteral("Valor Restante"), this);
    lbVlrRestante->setObjectName(QStringLiteral("lbVlrRestante"));
    BarraStatus =
        new QLabel(QStringLiteral(" Para aproveitar o crédito utilize a <Barra de Espaço> ou <Duplo Clique>"), this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    // The text contains words in angle brackets, which automatic format detection could take for
    // markup and drop from view.
    BarraStatus->setTextFormat(Qt::PlainText);
    BarraStatus->setFrameShape(QFrame::StyledPanel);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    connect(BtOk, &QPushButton::clicked, this, &TFEncCredito::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(GridCreditos, &QTableView::doubleClicked, this, &TFEncCredito::AlternaAtual);

    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Total"), VlrTotal);
    totais->addRow(QStringLiteral("Selecionado"), VlrSelecionado);
    totais->addRow(lbVlrRestante, VlrRestante);
    auto* botoes = new QHBoxLayout;
    botoes->addLayout(totais);
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(GridCreditos, 1);
    tudo->addLayout(botoes);
    tudo->addWidget(BarraStatus);
    resize(720, 360);
}

// Returns the chosen credits' sum in cents, or 0 on cancel, in which case the sale's credits are
// not touched.
qint64 TFEncCredito::InformaCreditos(const QString& empresa, const QString& codCliente, qint64 aCobrir, qint64 restante)
{
    // Created before the grid or any handler uses it, and owned by the dialog as its Qt parent.
    selecao_ = new SelecaoCreditos(aCobrir, restante, this);
    connect(selecao_, &SelecaoCreditos::TotaisMudaram, this, &TFEncCredito::MostraTotais);
    TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    const auto abertos = DmPdvFisc()->BuscaCreditosCliente(empresa, codCliente);
    // The sale's list may still be null here, as the later test shows; it is passed so that
    // loading can take credits already in the sale into account.
    selecao_->Carrega(abertos.get(), enc.GetCreditos());
    GridCreditos->setModel(selecao_);
    GridCreditos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Called directly so that the totals are right when the dialog opens, without depending on a
    // signal from the load.
    MostraTotais();
    if (!Executa())
        return 0;
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    // A sale without an identified client passes an empty code.
    const QString cliente = enc.GetCliente() ? enc.GetCliente()->GetCodCliente() : QString();
    // The list is created only when confirmed, and must exist before PreencheLista, which receives
    // it by reference.
    if (!enc.GetCreditos())
        enc.SetCreditos(std::make_unique<TColCreditos>());
    // The document key is the PDV text followed directly by the COO, with no separator: "001" and
    // "000123" would give "001000123".
    selecao_->PreencheLista(*enc.GetCreditos(), cliente, ParamsEcf()->LocalConfig.PDV + coo);
    return selecao_->Selecionado();
}

void TFEncCredito::MostraTotais()
{
    VlrTotal->SetValue(selecao_->Total() / 100.0);
    VlrSelecionado->SetValue(selecao_->Selecionado() / 100.0);
    VlrRestante->SetValue(selecao_->Restante() / 100.0);
    // One field serves two meanings, so its caption changes with Troco() between the amount still
    // due and the change.
    lbVlrRestante->setText(selecao_->Troco() ? QStringLiteral("   Valor Troco") : QStringLiteral("Valor Restante"));
}

void TFEncCredito::AlternaAtual()
{
    const int linha = GridCreditos->currentIndex().row();
    // The question is passed as a callback, so the model decides whether and when to ask it. The
    // GerarTrocoCredito setting goes along with it.
    selecao_->Alterna(linha, ParamsEcf()->ParamEcf.GerarTrocoCredito,
                      [] { return Confirma(QStringLiteral("Deseja gerar troco do valor da diferença ?")); });
}

bool TFEncCredito::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == GridCreditos && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
        AlternaAtual();
        // Consuming the key keeps the table from also acting on the space itself.
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFEncCredito::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    // Focus and current cell are set after the base class has handled the event, so the space bar
    // works at once on the first credit.
    GridCreditos->setFocus();
    // The null test covers a dialog shown before InformaCreditos has built the model, and the row
    // count covers a client with no credits.
    if (selecao_ && selecao_->rowCount() > 0)
        GridCreditos->setCurrentIndex(selecao_->index(0, SelecaoCreditos::Usado));
}
