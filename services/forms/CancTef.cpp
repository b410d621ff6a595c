/*
 * Loads a coupon's card payments into a grid and cancels through the same TCancelamentoTef object
 * that loaded them. The check on the coupon field fills both that object and the grid; confirming
 * then calls Cancela, which takes no argument and works from what the object holds. The enabled
 * state of BtCancelar marks a cancellation in progress: PodeConfirmar turns it off and done()
 * refuses to close until it is on again.
 */
#include "services/forms/CancTef.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "core/registros/classCartao.h"
#include "services/forms/EsperaTef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

QString Valor(double valor)
{
    // Always two decimals and no thousands separator: 1234.5 gives "1234,50".
    return QString::number(valor, 'f', 2).replace(u'.', u',');
}

} // namespace

// cancelamento_ receives *espera_, so espera_ has to remain the earlier member in the class
// declaration.
TFCancTEF::TFCancTEF(std::unique_ptr<ITemporizadorEspera> espera, QWidget* parent)
    : PosDialog(parent), espera_(OuEventos(std::move(espera))), cancelamento_(*espera_)
{
    setObjectName(QStringLiteral("FCancTEF"));
    setWindowTitle(QStringLiteral("Cancelamento do TEF"));
    Cupom = NovoCampo(this, "Cupom", 6);
    GridCartoes = new QTableWidget(0, 5, this);
    GridCartoes->setObjectName(QStringLiteral("GridCartoes"));
    GridCartoes->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"),
                                            QStringLiteral("Valor da Venda"), QStringLiteral("Administradora"),
                                            QStringLiteral("Documento")});
    GridCartoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCartoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCartoes->verticalHeader()->hide();
    // Widths in the order of the headings above; CupomExit fills its cells in that same order, so
    // the three lists change together.
    const int larguras[] = {64, 64, 85, 186, 98};
    int colunas = 0;
    // Never narrower than its heading, which a larger font would otherwise cut.
    for (int i = 0; i < 5; ++i) {
        GridCartoes->setColumnWidth(i, std::max(larguras[i], GridCartoes->horizontalHeader()->sectionSizeHint(i)));
        colunas += GridCartoes->columnWidth(i);
    }
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));

    auto* cupom = new QHBoxLayout;
    cupom->addWidget(new QLabel(QStringLiteral("Nº do Cupom Fiscal"), this));
    cupom->addWidget(Cupom);
    cupom->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cupom);
    layout->addWidget(GridCartoes);
    layout->addLayout(botoes);
    // Wide enough for every column, so "Documento" never hides behind a scroll bar.
    const QMargins margens = layout->contentsMargins();
    // The frame counts twice, once for each side. With the base widths the columns add up to 497;
    // with a frame of 1 and margins of 9 that makes 517, so the minimum of 540 applies.
    resize(std::max(540, colunas + 2 * GridCartoes->frameWidth() + margens.left() + margens.right()), 260);

    // Ties the coupon field to the check that loads the grid, so the payments are on display
    // before a confirmation.
    DefineVerificacao(Cupom, [this] { return CupomExit(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtCancelar, &QPushButton::clicked, this, [this] { reject(); });
    Cupom->setFocus();
}

TFCancTEF::~TFCancTEF() = default;

bool TFCancTEF::CupomExit()
{
    // Emptied before loading, so a coupon that fails to load does not leave the previous one's
    // payments on screen.
    GridCartoes->setRowCount(0);
    const bool carregado = cancelamento_.CarregaCupom(Cupom->text());
    // Written back even when loading fails, so the field shows the number in the form
    // cancelamento_ used.
    Cupom->setText(cancelamento_.Cupom());
    if (!carregado)
        return false;
    // Cartoes() is dereferenced without a test, which relies on CarregaCupom having answered true.
    const TColCartoes& cartoes = *cancelamento_.Cartoes();
    // The rows must exist before the cells are set: setItem stores nothing for a row beyond the
    // count.
    GridCartoes->setRowCount(cartoes.Count());
    for (int i = 0; i < cartoes.Count(); ++i) {
        const TCartao& c = *cartoes.GetCartao(i);
        const QString colunas[] = {c.GetData(), c.GetHora(), Valor(c.GetVlrConvenio()), c.GetRede(),
                                   c.GetNsuDocumento()};
        // The table takes ownership of each item and deletes it when the rows are cleared or the
        // table goes.
        for (int j = 0; j < 5; ++j)
            GridCartoes->setItem(i, j, new QTableWidgetItem(colunas[j]));
    }
    return true;
}

bool TFCancTEF::PodeConfirmar()
{
    // The network, the pause and the printer take seconds with nothing else moving.
    setCursor(Qt::WaitCursor);
    // The casts give the list one common element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(BtOk), static_cast<QWidget*>(BtCancelar), static_cast<QWidget*>(Cupom)})
        w->setEnabled(false);
    // Also when the cancellation raises: with its cancel button off the dialog could not close.
    const auto fim = qScopeGuard([this] {
        // done() tests this button, so it has to be on again by the time the caller receives the
        // answer and closes the dialog.
        BtCancelar->setEnabled(true);
        unsetCursor();
    });
    cancelamento_.Cancela();
    // Runs while the controls are still off, so clicks queued during the cancellation find
    // disabled buttons and a queued close request is refused by done().
    QCoreApplication::processEvents();
    MensagemStatus(kStatusFuncoesEcf);
    // An exception from Cancela skips the status line and this answer, but the guard still
    // restores the button and the cursor.
    return true;
}

// Neither Esc nor the close box interrupts a cancellation in progress.
void TFCancTEF::done(int resultado)
{
    if (!BtCancelar->isEnabled())
        return;
    PosDialog::done(resultado);
}
