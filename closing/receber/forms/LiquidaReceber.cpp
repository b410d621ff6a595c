/*
 * Takes the payment for the documents chosen in the consultation and has the settlement recorded.
 * Amounts are kept in whole cents in modelo_.valores, and Calcula derives the paid, change and
 * remaining figures that MostraValores displays. Each means of payment opens its own dialog;
 * cheques, agreements and cards also live as lists in the shared closing record, so amounts and
 * lists must change together. When nothing remains, BtFinalizarClick runs gravacao_, which drives
 * TLiquidacaoReceber, and closes the dialog. The caller sets the customer and the total first,
 * then calls Liquida for the outcome.
 */
#include "closing/receber/forms/LiquidaReceber.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/VendaEmFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/receber/LiquidacaoReceber.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kInferior = QStringLiteral("Valor informado inferior ao valor a pagar!");

// A means of payment counts as available only if the printer has both a code and a name for it,
// the two values PreparaRecebimento passes on.
bool TemFormaPagto(int forma)
{
    const TParFormaPagto& f = ImpressoraFiscal()->FormaPagto(static_cast<TFormaPagtoEcf>(forma));
    return !f.codigo.isEmpty() && !f.nome.isEmpty();
}

// Cents to text with two decimals, for display only: 15025 is formatted from 150.25. Calculations
// stay in cents.
QString Valor(qint64 centavos)
{
    return Funcoes()->FormataDecimais(2, centavos / 100.0);
}

// The approved cards, net of the network's surcharge: what they paid of the documents.
qint64 TotalCartoes()
{
    // A charge of 103.00 that includes a surcharge of 3.00 counts as 10000 cents towards the
    // documents.
    const TColCartoes& cartoes = *EncerramentoDaVenda().GetCartoes();
    return EmCentavos(cartoes.Total() - cartoes.TotalAcrescimo());
}

} // namespace

TFLiquidaReceber::TFLiquidaReceber(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FLiquidaReceber"));
    setWindowTitle(QStringLiteral("Liquidação"));
    // The recording sits behind a callable, so BtFinalizarClick knows only its result. Anotada is
    // reported as Falhou, which the consultation treats like Gravada: it closes in both cases.
    gravacao_ = [this](const ClosingModel& modelo) {
        TLiquidacaoReceber::Acoes acoes;
        // Capturing `this` holds because the settlement object is local to this call and ends
        // before the dialog does.
        acoes.guarda = [this] {
            return std::make_unique<TGuardaOperacao>(std::initializer_list<QObject*>{
                BtFinalizar, dinheiro_.botao, cheque_.botao, convenio_.botao, cartao_.botao});
        };
        TLiquidacaoReceber liquidacao(std::move(acoes));
        return liquidacao.GravaLiquidacao(modelo) == TLiquidacaoReceber::Resultado::Gravada ? Resultado::Gravada
                                                                                            : Resultado::Falhou;
    };

    LbCliente = new QLabel(this);
    LbCliente->setObjectName(QStringLiteral("LbCliente"));
    QFont grande = LbCliente->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    LbCliente->setFont(grande);

    auto* paineis = new QGridLayout;
    int linha = 0;
    // A means the printer lacks still gets its widgets and its grid row, only hidden, so the other
    // code can write to its label without a test.
    for (auto [painel, nome, texto, forma] : {std::tuple{&dinheiro_, "Dinheiro", "F3 - Dinheiro", int(fpDinheiro)},
                                              {&cheque_, "Cheque", "F4 - Cheque", int(fpCheque)},
                                              {&convenio_, "Convenio", "F6 - Convênio", int(fpConvenio)},
                                              {&cartao_, "Cartao", "F8 - TEF (Cartão)", int(fpCartao)}}) {
        *painel = NovoPainel(nome, QString::fromUtf8(texto), forma);
        paineis->addWidget(painel->botao, linha, 0);
        paineis->addWidget(painel->total, linha, 1);
        ++linha;
    }
    // The card pays part of the amount from F8 only: its panel is never offered.
    cartao_.botao->setVisible(false);
    cartao_.total->setVisible(false);
    // BtCartaoClick does not look at this flag; it asks TemFormaPagto itself, which is why F8
    // still works with the panel hidden.
    cartao_.ativo = false;

    LbTotalPagar = NovoValor("LbTotalPagar");
    LbTotalPago = NovoValor("LbTotalPago");
    LbTroco = NovoValor("LbTroco");
    LbValorRestante = NovoValor("LbValorRestante");
    TabDescAcreFin = new QFrame(this);
    TabDescAcreFin->setObjectName(QStringLiteral("TabDescAcreFin"));
    TabDescAcreFin->setFrameShape(QFrame::Panel);
    LbDescAcresDescricao = new QLabel(QStringLiteral("Acréscimo Final"), TabDescAcreFin);
    LbDescAcresDescricao->setObjectName(QStringLiteral("LbDescAcresDescricao"));
    LbDescAcreFin = NovoValor("LbDescAcreFin");
    auto* descAcre = new QHBoxLayout(TabDescAcreFin);
    descAcre->addWidget(LbDescAcresDescricao);
    // Adding the label to this layout makes the frame its parent, so hiding TabDescAcreFin hides
    // the caption and the amount together.
    descAcre->addWidget(LbDescAcreFin);

    auto* totais = new QGridLayout;
    int t = 0;
    for (auto [rotulo, valor] : {std::pair{"Total a Pagar", LbTotalPagar},
                                 {"Total Pago", LbTotalPago},
                                 {"Troco", LbTroco},
                                 {"Valor Restante", LbValorRestante}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulo), this), t, 0);
        totais->addWidget(valor, t, 1);
        ++t;
    }
    totais->addWidget(TabDescAcreFin, t, 0, 1, 2);

    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("F2-Limpar"));
    BtDesc = NovoBotao(this, "BtDesc", QStringLiteral("F10-Desconto"));
    BtAcres = NovoBotao(this, "BtAcres", QStringLiteral("F11-Acréscimo"));
    BtFinalizar = NovoBotao(this, "BtFinalizar", QStringLiteral(" F12-Finalizar"));
    // The settlement gives no discount.
    BtDesc->setVisible(false);
    connect(BtLimpar, &QPushButton::clicked, this, &TFLiquidaReceber::BtLimparClick);
    connect(BtAcres, &QPushButton::clicked, this, &TFLiquidaReceber::BtAcresClick);
    connect(BtFinalizar, &QPushButton::clicked, this, &TFLiquidaReceber::BtFinalizarClick);
    connect(dinheiro_.botao, &QPushButton::clicked, this, &TFLiquidaReceber::BtDinheiroClick);
    connect(cheque_.botao, &QPushButton::clicked, this, &TFLiquidaReceber::BtChequeClick);
    connect(convenio_.botao, &QPushButton::clicked, this, &TFLiquidaReceber::BtConvenioClick);
    connect(cartao_.botao, &QPushButton::clicked, this, &TFLiquidaReceber::BtCartaoClick);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtLimpar, BtDesc, BtAcres, BtFinalizar})
        botoes->addWidget(b);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(paineis, 1);
    corpo->addLayout(totais, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(LbCliente);
    tudo->addLayout(corpo);
    tudo->addLayout(botoes);
    // Has to come after the widgets are built, as it writes to the labels and asks BtFinalizar for
    // its state.
    MostraValores();
}

TFLiquidaReceber::~TFLiquidaReceber() = default;

// Hiding and disabling the button is not enough to block a means: the function keys call the click
// handlers directly, so `ativo` is kept for them to test.
TFLiquidaReceber::Painel TFLiquidaReceber::NovoPainel(const char* nome, const QString& texto, int forma)
{
    Painel p;
    p.botao = NovoBotao(this, (QByteArray("Panel") + nome).constData(), texto);
    p.botao->setMinimumHeight(40);
    p.total = NovoValor((QByteArray("LbTotal") + nome).constData());
    p.ativo = TemFormaPagto(forma);
    p.botao->setVisible(p.ativo);
    p.botao->setEnabled(p.ativo);
    p.total->setVisible(p.ativo);
    return p;
}

QLabel* TFLiquidaReceber::NovoValor(const char* nome)
{
    auto* rotulo = new QLabel(Valor(0), this);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}

void TFLiquidaReceber::SetCliente(const QString& texto)
{
    LbCliente->setText(texto);
}

// Converts the amount once, on entry: 150.25 is kept as 15025 cents. Call it before Liquida, since
// the payment handlers work from the remainder of this total.
void TFLiquidaReceber::SetTotalPagar(double valor)
{
    modelo_.valores.totalPagar = EmCentavos(valor);
    MostraValores();
}

// The result starts as Abandonada and changes when a recording has run, so leaving by any other
// way reports an abandoned settlement.
TFLiquidaReceber::Resultado TFLiquidaReceber::Liquida()
{
    resultado_ = Resultado::Abandonada;
    if (dinheiro_.ativo)
        dinheiro_.botao->setFocus();
    exec();
    return resultado_;
}

// In cents. The card dialog receives this object and can ask for the remainder while it is open,
// and the other payment dialogs get the same figure from here.
qint64 TFLiquidaReceber::remaining() const
{
    return modelo_.Calcula().restante;
}

// Leaving the card dialog after approved cards keeps them: the rest is paid here by
// another means.
bool TFLiquidaReceber::finishRestInCash(const QString&)
{
    // With 100.00 to pay and 40.00 approved on cards, 4000 cents are counted and 60.00 is left for
    // the other means.
    modelo_.valores.cartao = TotalCartoes();
    MostraValores();
    return false;
}

// The card pays the settlement, whose receipt is not printed yet: nothing is paid off until it is.
QString TFLiquidaReceber::openDocument(const QString&) const
{
    return QStringLiteral("A liquidação do cliente %1 continua aberta, sem nenhum documento quitado")
        .arg(TLiquidacaoReceber::Cliente(EncerramentoDaVenda()));
}

// The comparison is exact because the remainder is a whole number of cents; in floating point a
// tiny residue could keep a settled amount open.
bool TFLiquidaReceber::ValorQuitado() const
{
    return modelo_.Calcula().restante == 0;
}

// Gives the printer the receipt's code with the code and name of the means used. The handlers call
// it after a payment is accepted; a cash, cheque or agreement payment that falls short returns
// before it.
void TFLiquidaReceber::PreparaRecebimento(int forma)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const TParFormaPagto& f = impressora.FormaPagto(static_cast<TFormaPagtoEcf>(forma));
    impressora.PreparaRecebimento(impressora.FormaPagto(fpRecebimento).codigo, QString(), f.codigo, f.nome);
}

// Cash has to cover all that is left, unlike cards. With 150.00 remaining, an entry of 100.00 is
// refused and the cash amount goes back to zero. F3 comes here directly, hence the test of
// `ativo`.
void TFLiquidaReceber::BtDinheiroClick()
{
    if (!dinheiro_.ativo || ValorQuitado())
        return;
    modelo_.valores.dinheiro = DialogosFechamento::InformaDinheiro.Abre();
    MostraValores();
    if (!ValorQuitado()) {
        Informa(kInferior);
        modelo_.valores.dinheiro = 0;
        MostraValores();
        return;
    }
    if (modelo_.valores.dinheiro > 0)
        PreparaRecebimento(fpDinheiro);
    else
        dinheiro_.botao->setFocus();
}

// A short payment takes its cheques out of the closing record with their amounts: the
// recording writes whatever the list holds.
void TFLiquidaReceber::BtChequeClick()
{
    if (!cheque_.ativo || ValorQuitado())
        return;
    ClosingModel::Valores& v = modelo_.valores;
    DialogosFechamento::InformaCheques.Abre(v.cheque, v.preDatado, remaining());
    TColCheques& cheques = *EncerramentoDaVenda().GetCheques();
    // Both amounts are read back from the list in the closing record, not taken from the dialog,
    // so the figures match the cheques that will be recorded. Post-dated and sight cheques are
    // kept apart here and added together only on the label.
    v.preDatado = EmCentavos(cheques.TotalPredatado());
    v.cheque = EmCentavos(cheques.TotalAVista());
    MostraValores();
    if (!ValorQuitado()) {
        Informa(kInferior);
        cheques.Limpa();
        v.cheque = 0;
        v.preDatado = 0;
        MostraValores();
        return;
    }
    PreparaRecebimento(fpCheque);
}

// The dialog takes the remainder and answers in cents, while the agreements themselves stay in the
// closing record. A short payment must therefore clear both the list and the amount, or the
// recording would still find agreements that were not accepted.
void TFLiquidaReceber::BtConvenioClick()
{
    if (!convenio_.ativo || ValorQuitado())
        return;
    modelo_.valores.convenio = DialogosFechamento::InformaConvenios.Abre(remaining());
    MostraValores();
    if (!ValorQuitado()) {
        Informa(QStringLiteral("O Valor informado é inferior ao valor a pagar!"));
        EncerramentoDaVenda().GetConvenios()->Limpa();
        modelo_.valores.convenio = 0;
        MostraValores();
        return;
    }
    PreparaRecebimento(fpConvenio);
}

// The card may pay part: the rest is paid afterwards by another means.
void TFLiquidaReceber::BtCartaoClick()
{
    if (ValorQuitado())
        return;
    if (ParamsEcf()->Tef.TIPOTEF == 0) {
        Alerta(QStringLiteral("Venda com cartão não configurada!"));
        return;
    }
    // The card panel is hidden, so this is where F8 is stopped when the printer has no card
    // payment configured.
    if (!TemFormaPagto(fpCartao))
        return;
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    // The charge is tied to the number after the one the printer just reported: 000123 gives
    // 000124. Text that is not a number converts to 0 and gives 000001.
    const QString documento = Funcoes()->FormataNumeroZeros(coo.trimmed().toLongLong() + 1, 6);
    // The dialog itself is passed as the context, so its methods, remaining() and
    // finishRestInCash() among them, can be called before Abre returns.
    DialogosFechamento::InformaCartoes.Abre(*this, documento, QString(), remaining());
    // If the settlement was finished inside Abre, done has already cleaned the closing record, so
    // the card total must not be read again from it, nor a second finish started.
    if (gravando_)
        return; // the card dialog finished the settlement through the context
    modelo_.valores.cartao = TotalCartoes();
    MostraValores();
    // The amounts are refreshed even without an approved card, but the printer is prepared for a
    // card payment only if there is one.
    if (EncerramentoDaVenda().GetCartoes()->Vazia())
        return;
    PreparaRecebimento(fpCartao);
    // Cards that cover everything finish the settlement at once, without F12. A partial card
    // payment leaves the dialog open for another means.
    if (ValorQuitado())
        BtFinalizarClick();
}

void TFLiquidaReceber::BtAcresClick()
{
    // The surcharge dialog works in currency units, so the cents are divided by 100 on the way in
    // and converted back afterwards. Surcharges add up: 2.00 followed by 3.00 gives 500 cents, and
    // only F2 takes them back to zero.
    const double acrescimo =
        DialogosFechamento::InformaDescontoAcrescimo.Abre(QStringLiteral("A"), remaining() / 100.0, 0);
    modelo_.valores.descAcreFinal += EmCentavos(acrescimo);
    MostraValores();
    if (dinheiro_.ativo)
        dinheiro_.botao->setFocus();
}

// The approved cards were charged and stay, counted; what the other means put into the
// closing record goes with their amounts.
void TFLiquidaReceber::BtLimparClick()
{
    EncerramentoDaVenda().GetCheques()->Limpa();
    EncerramentoDaVenda().GetConvenios()->Limpa();
    ClosingModel::Valores& v = modelo_.valores;
    // If 40.00 of 100.00 was approved on a card and 60.00 given in cash, clearing drops the cash
    // and leaves 60.00 to pay.
    v.dinheiro = v.cheque = v.preDatado = v.convenio = 0;
    v.descAcreFinal = 0;
    v.cartao = TotalCartoes();
    MostraValores();
}

void TFLiquidaReceber::BtFinalizarClick()
{
    // Window messages can run between the steps of a recording, so a second F12 or click may
    // arrive while the first is still at work.
    if (gravando_)
        return;
    if (!ValorQuitado()) {
        Informa(QStringLiteral("Valor pago inferior ao valor a pagar!"));
        return;
    }
    // The model gives the reason for a refusal, or an empty text when the printer can take the
    // payment. It is asked before gravando_ is set, so the operator can still change the amounts.
    if (const QString recusa = modelo_.RejeicaoPagamentoImpressora(ImpressoraFiscal()->MaiorPagamento);
        !recusa.isEmpty()) {
        Alerta(recusa);
        return;
    }
    // There is no way back from here: the flag is not cleared, done ignores any close but an
    // accepted one, and the dialog closes whatever the result.
    gravando_ = true;
    BtFinalizar->setEnabled(false);
    // Stored before accept(), because Liquida returns this value as soon as exec() ends.
    resultado_ = gravacao_(modelo_);
    accept();
}

void TFLiquidaReceber::MostraValores()
{
    const ClosingModel::Valores& v = modelo_.valores;
    const ClosingModel::Totais t = modelo_.Calcula();
    dinheiro_.total->setText(Valor(v.dinheiro));
    cheque_.total->setText(Valor(v.cheque + v.preDatado));
    convenio_.total->setText(Valor(v.convenio));
    cartao_.total->setText(Valor(v.cartao));
    LbTotalPagar->setText(Valor(v.totalPagar));
    LbTotalPago->setText(Valor(t.totalPago));
    LbTroco->setText(Valor(t.troco));
    LbValorRestante->setText(Valor(t.restante));
    LbDescAcreFin->setText(Valor(v.descAcreFinal));
    TabDescAcreFin->setVisible(v.descAcreFinal > 0);
    // A paid amount moves the focus to F12. The test for a positive total leaves out the call from
    // the constructor, when all is still zero, and the test of the button leaves out a recording
    // in progress.
    if (t.restante == 0 && v.totalPagar > 0 && BtFinalizar->isEnabled())
        BtFinalizar->setFocus();
}

// Returns true for a key that was used up, even when it had no effect. The payment keys call their
// handlers directly, which do their own checks; click() does nothing on a disabled button.
bool TFLiquidaReceber::TrataTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2:
        BtLimpar->click();
        return true;
    case Qt::Key_F3:
        BtDinheiroClick();
        return true;
    case Qt::Key_F4:
        BtChequeClick();
        return true;
    case Qt::Key_F6:
        BtConvenioClick();
        return true;
    case Qt::Key_F8:
        BtCartaoClick();
        return true;
    case Qt::Key_F10:
        return true; // its button is hidden: no discount here
    case Qt::Key_F11:
        if (BtAcres->isVisible())
            BtAcres->click();
        return true;
    case Qt::Key_F12:
        if (BtFinalizar->isEnabled())
            BtFinalizar->click();
        return true;
    default:
        return false;
    }
}

bool TFLiquidaReceber::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(alvo);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The window test leaves out keys typed in a dialog opened on top of this one. Requiring
        // no modifier keeps Alt+F4 from opening the cheques, and while an operation runs the
        // shortcuts are off.
        if (widget && widget->window() == this && tecla->modifiers() == Qt::NoModifier && !OperacaoEmAndamento()
            && TrataTecla(tecla->key()))
            return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Whatever way the dialog closes, the closing record is left clean for the next one.
void TFLiquidaReceber::done(int resultado)
{
    if (gravando_ && resultado != QDialog::Accepted)
        return; // the recording closes the dialog itself
    // Comes before the base call, which ends exec(), so the consultation finds the closing record
    // already clean. On the recording path gravacao_ has finished by now, as accept() is called
    // after it.
    TLiquidacaoReceber::LimpaEncerramento(EncerramentoDaVenda());
    PosDialog::done(resultado);
}
