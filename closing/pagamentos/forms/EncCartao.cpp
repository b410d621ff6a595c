/*
 * Charges a coupon to one or more cards, one round per card. CodAdmExit fills rede_ with the
 * checked network, btOkClick turns it into an approved TCartao through TransacaoBeneficio or
 * TransacaoTef, Grava records it and lowers restante_, and ProximoCartao closes the dialog or
 * prepares the next round. Ownership of the card moves along that path, so after an approval rede_
 * is empty and a network must be chosen again. restante_ is in cents and excludes the surcharge.
 * emTransacao_ stops a second start while events are being handled, and saindo_ marks the closes
 * that done has to let through.
 */
#include "closing/pagamentos/forms/EncCartao.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/PaymentContext.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/CartaoAprovado.h"
#include "closing/pagamentos/RedeCartao.h"
#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// In milliseconds, so 30 seconds; ProximoCartao stops waiting once it has passed.
int TFEncCartao::EsperaMensagemMs = 30000;

namespace {

QLineEdit* Resultado(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    // Result fields are filled by Grava alone, so they refuse typing and are left out of the focus
    // order.
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

} // namespace

TFEncCartao::TFEncCartao(PaymentContext& contexto, QWidget* parent) : PosDialog(parent), contexto_(contexto)
{
    setObjectName(QStringLiteral("FEncCartao"));
    setWindowTitle(QStringLiteral("Venda do TEF"));
    const TParamsEcf& p = *ParamsEcf();
    CodAdm = NovoCampo(this, "CodAdm", 4);
    MostraAdm = new QComboBox(this);
    MostraAdm->setObjectName(QStringLiteral("MostraAdm"));
    redes_ = new CodeLookupWidget(CodAdm, MostraAdm);
    redes_->Configura(DmPdvFisc()->ConfiguraLookupCartoes());
    VlrCartao = NovoValor(this, "VlrCartao", 2, false);
    VlrAcrescimo = NovoValor(this, "VlrAcrescimo", 2, true);
    VlrTotal = NovoValor(this, "VlrTotal", 2, true);
    LbAcrescimo = new QLabel(QStringLiteral("Acréscimo:"), this);
    LbTotal = new QLabel(QStringLiteral("Total:"), this);
    const bool web = p.ParamEcf.UsaSistemaWeb;
    for (QWidget* w : {static_cast<QWidget*>(LbAcrescimo), static_cast<QWidget*>(VlrAcrescimo),
                       static_cast<QWidget*>(LbTotal), static_cast<QWidget*>(VlrTotal)})
        w->setVisible(web);
    // The amount can be edited only when several cards per sale are enabled and the database is
    // not DBF; otherwise one card has to take the whole remaining amount. HabilitaControles
    // repeats this condition, and the two must stay in step or the field would unlock after the
    // first round.
    VlrCartao->setEnabled(p.Conexao.DATABASE.toUpper() != QLatin1String("DBF") && p.Tef.USAMULTIPLOSCARTOES);

    auto* rede = new QHBoxLayout;
    rede->addWidget(CodAdm);
    rede->addWidget(MostraAdm, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Administradora:"), rede);
    campos->addRow(QStringLiteral("Valor:"), VlrCartao);
    campos->addRow(LbAcrescimo, VlrAcrescimo);
    campos->addRow(LbTotal, VlrTotal);

    auto* resultado = new QGroupBox(this);
    auto* dados = new QFormLayout(resultado);
    RedeCartao = Resultado(resultado, "RedeCartao");
    DocCartao = Resultado(resultado, "DocCartao");
    DataCartao = Resultado(resultado, "DataCartao");
    HoraCartao = Resultado(resultado, "HoraCartao");
    FinalizaCartao = Resultado(resultado, "FinalizaCartao");
    dados->addRow(QStringLiteral("Rede:"), RedeCartao);
    dados->addRow(QStringLiteral("Documento:"), DocCartao);
    dados->addRow(QStringLiteral("Data:"), DataCartao);
    dados->addRow(QStringLiteral("Hora:"), HoraCartao);
    dados->addRow(QStringLiteral("Finalização:"), FinalizaCartao);
    auto* nota = new QLabel(
        QStringLiteral("Estes dados serão preenchidos automaticamente após a emissão do comprovante."), resultado);
    nota->setWordWrap(true);
    dados->addRow(nota);

    PMsgTef = new QLabel(QStringLiteral("Transação OK"), this);
    PMsgTef->setObjectName(QStringLiteral("PMsgTef"));
    PMsgTef->setAlignment(Qt::AlignCenter);
    PMsgTef->setFrameShape(QFrame::Panel);
    PMsgTef->setVisible(false);

    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("&Cancelar"));
    connect(btOk, &QPushButton::clicked, this, &TFEncCartao::Ok);
    connect(btCanc, &QPushButton::clicked, this, &TFEncCartao::btCancClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(resultado);
    tudo->addWidget(PMsgTef);
    tudo->addLayout(botoes);

    TimerInicio = new QTimer(this);
    TimerInicio->setObjectName(QStringLiteral("TimerInicio"));
    TimerInicio->setSingleShot(true);
    TimerInicio->setInterval(1000);
    connect(TimerInicio, &QTimer::timeout, this, [this] {
        // The operator may press OK during the second the timer runs. btOkClick clears
        // autoInicio_, and testing it here keeps the timer from starting another transaction.
        if (autoInicio_)
            btOk->click();
    });

    DefineVerificacao(CodAdm, [this] { return CodAdmExit(); });
    DefineVerificacao(VlrCartao, [this] { return VlrCartaoExit(); });
    // Picking from the combo does not leave the code field, so the same check is run from the
    // signal to fill rede_.
    connect(redes_, &CodeLookupWidget::Escolhido, this, [this] { CodAdmExit(); });
    connect(VlrCartao, &QLineEdit::textChanged, this, &TFEncCartao::AtualizaAcrescimo);
    CodAdm->setFocus();
}

// Defined here because the header only forward-declares TCartao, and destroying the unique_ptr
// rede_ needs the complete type.
TFEncCartao::~TFEncCartao() = default;

void TFEncCartao::InformaCartoes(const QString& cupom, const QString& rede, qint64 restante)
{
    cupom_ = cupom;
    restante_ = restante;
    VlrCartao->SetValue(restante / 100.0);
    if (!rede.trimmed().isEmpty()) {
        // The code is only text at this point. The first paint starts the timer, and its click
        // follows the same path as the operator's OK.
        CodAdm->setText(rede);
        autoInicio_ = true;
    }
    exec();
}

// The preset network's transaction waits for the dialog to be on the screen.
void TFEncCartao::paintEvent(QPaintEvent* evento)
{
    PosDialog::paintEvent(evento);
    // A dialog is painted many times; pintado_ lets only the first paint start the timer.
    if (pintado_)
        return;
    pintado_ = true;
    if (autoInicio_)
        TimerInicio->start();
}

TColCartoes& TFEncCartao::Cartoes() const
{
    return *ImpressoraFiscal()->Encerramento()->GetCartoes();
}

bool TFEncCartao::TemAprovados() const
{
    const TColCartoes& cartoes = Cartoes();
    for (int i = 0; i < cartoes.Count(); ++i)
        if (cartoes.GetCartao(i)->GetAprovado())
            return true;
    return false;
}

bool TFEncCartao::CodAdmExit()
{
    // A true answer from the lookup fails the check and drops the network held so far, so a charge
    // cannot go out with an earlier choice.
    if (redes_->Enter()) {
        rede_.reset();
        return false;
    }
    // The network is judged against the sale's payment form as well as by its code. A null cartao
    // means refused, and limpaCodigo tells whether the typed code goes too.
    RedeConferida r = ConfereRedeCartao(CodAdm->text().trimmed(), ImpressoraFiscal()->Encerramento()->GetFormaPagto());
    rede_ = std::move(r.cartao);
    if (r.limpaCodigo)
        CodAdm->clear();
    if (rede_)
        CodAdm->setText(rede_->GetCodConvenio());
    // Recalculated after a refusal too, because the surcharge depends on the network and the old
    // one may have just gone.
    AtualizaAcrescimo();
    return rede_ != nullptr;
}

bool TFEncCartao::VlrCartaoExit()
{
    const qint64 valor = EmCentavos(VlrCartao->Value());
    if (valor <= 0) {
        Informa(QStringLiteral("O valor do cartão tem que ser maior que zero !"));
        VlrCartao->SetValue(0);
        return false;
    }
    // With restante_ at 10000, typing 120.00 gives 12000, so it is refused and the field goes back
    // to 100.00. A value of zero or less was already refused above and left at 0.
    if (valor > restante_) {
        Informa(QStringLiteral("O valor do cartão não pode ser maior o valor a pagar!"));
        VlrCartao->SetValue(restante_ / 100.0);
        return false;
    }
    return true;
}

void TFEncCartao::AtualizaAcrescimo()
{
    const qint64 valor = EmCentavos(VlrCartao->Value());
    // With no network chosen a null pointer is passed. For a card of 100.00 and an answer of 250
    // cents, the fields show 2.50 and 102.50.
    const qint64 acrescimo = AcrescimoCartao(valor, rede_.get());
    VlrAcrescimo->SetValue(acrescimo / 100.0);
    VlrTotal->SetValue((valor + acrescimo) / 100.0);
}

void TFEncCartao::HabilitaControles(bool habilita)
{
    for (QWidget* w : {static_cast<QWidget*>(btOk), static_cast<QWidget*>(btCanc), static_cast<QWidget*>(CodAdm),
                       static_cast<QWidget*>(MostraAdm)})
        w->setEnabled(habilita);
    VlrCartao->setEnabled(habilita && ParamsEcf()->Conexao.DATABASE.toUpper() != QLatin1String("DBF")
                          && ParamsEcf()->Tef.USAMULTIPLOSCARTOES);
}

// What fails before the request leaves for the card's network (the network looked up again
// or the pending transaction checked on a database that does not answer) charged nothing:
// the operator learns that, with the document still open, and the same F4 tries again. A
// failure after the request is the network's or the recording's, which say their own.
void TFEncCartao::Ok()
{
    // Reset on each attempt: a flag left true by an earlier card would make a failure before the
    // next request look like one after it.
    pedidoEnviado_ = false;
    try {
        PosDialog::Ok();
    } catch (const std::exception& erro) {
        if (pedidoEnviado_)
            throw;
        NaoCobrado(erro);
    }
}

void TFEncCartao::NaoCobrado(const std::exception& erro)
{
    // The log gets the full error text; the operator gets the open document, the unchanged amount
    // and the reason.
    EscreveLog(QStringLiteral("Cartão não cobrado, falha antes do pedido: ") + TextoExcecao(erro));
    MostraMensagem(QStringLiteral("O cartão não foi cobrado: nenhum pedido de cobrança foi enviado. %1, com o mesmo "
                                  "valor a pagar.\rTecle F4 de novo quando a falha abaixo for resolvida, ou escolha "
                                  "outra forma de pagamento.\rMotivo: ")
                           .arg(contexto_.openDocument(cupom_))
                       + ConexaoPerdidaSemConselho(TextoExcecao(erro)),
                   mtErro);
    CodAdm->setFocus();
}

// F4 and the preset network's start. A second F4 while a transaction runs does nothing.
bool TFEncCartao::PodeConfirmar()
{
    btOkClick();
    // False on purpose: the base must not close the dialog on OK, because ProximoCartao decides
    // between accept and another card.
    return false;
}

void TFEncCartao::btOkClick()
{
    autoInicio_ = false;
    if (emTransacao_ || OperacaoEmAndamento() || !rede_)
        return;
    emTransacao_ = true;
    // Read now because an approval moves rede_ into the card, and the value is still needed after
    // that.
    const int bandeira = rede_->GetBandeira();
    bool gravado = false;
    {
        // A network or database that fails midway must not leave the dialog refusing OK.
        const auto fim = qScopeGuard([this] { emTransacao_ = false; });
        TGuardaOperacao guarda({btOk, btCanc, CodAdm, MostraAdm, VlrCartao});
        // Waiting events are handled while emTransacao_ is already set, so an OK still in the
        // queue returns at the test above instead of charging twice.
        QCoreApplication::processEvents();
        std::unique_ptr<TCartao> cartao = bandeira == 4 ? TransacaoBeneficio() : TransacaoTef();
        // A refused transaction gives a null card, and the && then skips the recording and leaves
        // gravado false.
        gravado = cartao && Grava(std::move(cartao));
        if (gravado && bandeira == 4)
            Informa(QStringLiteral("Pagamento TrnCentre Autorizado!"));
    }
    // Called after the inner block so that its guard has ended before ProximoCartao takes another
    // on the same controls. It also runs after a refusal, to reset the form. The benefit card
    // passes false because no TEF confirmation is due for it.
    ProximoCartao(bandeira, gravado && bandeira != 4);
}

std::unique_ptr<TCartao> TFEncCartao::TransacaoBeneficio()
{
    TCartaoNovartis& beneficio = *ControlePDV()->CartaoNovartisPagamento();
    // The network takes the amount as a text of whole cents: 123.45 goes as "12345".
    const QString centavos = QString::number(EmCentavos(VlrCartao->Value()));
    // Set before the call, not after: if the call throws, the charge may have been made, and Ok
    // must not report that nothing was sent.
    pedidoEnviado_ = true;
    if (!beneficio.PagamentoCartao(cupom_, centavos, ParamsEcf()->LocalConfig.PDV)) {
        beneficio.LimpaTransacao();
        return nullptr;
    }
    PMsgTef->setVisible(true);
    std::unique_ptr<TCartao> cartao = std::move(rede_);
    cartao->SetRede(beneficio.OperadorPagamento);
    cartao->SetNsuDocumento(beneficio.DocumentoPagamento);
    cartao->SetData(beneficio.DataPagamento);
    cartao->SetHora(beneficio.HoraPagamento);
    cartao->SetMatricula(beneficio.NumeroCartao);
    cartao->SetVlrConvenio(VlrTotal->Value());
    cartao->SetVlrComAcrescimo(VlrTotal->Value());
    cartao->SetAcrescimo(VlrAcrescimo->Value());
    cartao->SetLinhasComprovante(beneficio.LinhasComprovante());
    cartao->SetNumeroTransacao(4);
    return cartao;
}

std::unique_ptr<TCartao> TFEncCartao::TransacaoTef()
{
    TTef& tef = *Tef();
    // A non-empty reason stops the round before any request is sent.
    if (const QString motivo = tef.MotivoSemGerenciador(rede_->GetBandeira()); !motivo.isEmpty()) {
        Alerta(QStringLiteral("O cartão da administradora %1 - %2 não foi enviado ao TEF.\r")
                   .arg(rede_->GetCodConvenio(), rede_->GetNome().trimmed())
               + motivo);
        return nullptr;
    }
    // The previous card has to be settled before another request starts; if it cannot be, this one
    // is not sent.
    if (!AcertaCartaoAnterior(tef, cupom_, Cartoes()))
        return nullptr;
    QString identificacao;
    DmPdvFisc()->GeraIdentificadorTef(identificacao);
    // Read once, so the amount requested and the amount recorded below are the same number.
    const double total = VlrTotal->Value();
    pedidoEnviado_ = true;
    if (!tef.ExecutaTransacaoTef(rede_->GetBandeira(), identificacao, cupom_, total))
        return nullptr;
    PMsgTef->setText(tef.MensagemOperador);
    PMsgTef->setVisible(true);
    std::unique_ptr<TCartao> cartao = std::move(rede_);
    cartao->SetRede(tef.NomeRede);
    // The identifier returned by the client wins; the generated one is kept only when the answer
    // is blank.
    cartao->SetIdentificacao(tef.Identificacao.trimmed().isEmpty() ? identificacao : tef.Identificacao);
    cartao->SetFinalizacao(tef.Finalizacao);
    cartao->SetNsuDocumento(tef.NumeroDocumento);
    cartao->SetHora(tef.Hora);
    cartao->SetData(tef.Data.toString(QStringLiteral("dd/MM/yyyy")));
    cartao->SetVlrConvenio(total);
    cartao->SetVlrComAcrescimo(total);
    cartao->SetAcrescimo(VlrAcrescimo->Value());
    cartao->SetLinhasComprovante(tef.Comprovante);
    cartao->SetNumeroTransacao(cartao->GetBandeira());
    return cartao;
}

// The remaining amount drops only once the card is in the database: a failed recording
// undoes the TEF transaction and leaves the amount to pay as it was.
bool TFEncCartao::Grava(std::unique_ptr<TCartao> cartao)
{
    // Both values are taken before cartao is moved away: bandeira is needed by the undo in the
    // catch, and pago by the remaining amount.
    const int bandeira = cartao->GetBandeira();
    // Only the price counts against the debt: a total of 102.50 with 2.50 of surcharge lowers
    // restante_ by 10000 cents.
    const qint64 pago = EmCentavos(cartao->GetVlrConvenio() - cartao->GetAcrescimo());
    try {
        const TCartao& listado = GravaCartaoAprovado(std::move(cartao), cupom_, Cartoes());
        restante_ -= pago;
        RedeCartao->setText(listado.GetRede());
        DocCartao->setText(listado.GetNsuDocumento());
        HoraCartao->setText(listado.GetHora());
        DataCartao->setText(listado.GetData());
        FinalizaCartao->setText(listado.GetFinalizacao());
        return true;
    } catch (const std::exception& erro) {
        Informa(QStringLiteral("Não foi possível gravar a venda no banco de dados.\rO Sistema irá cancelar esta "
                               "operação.\rMotivo: ")
                + QString::fromUtf8(erro.what()));
        Tef()->NaoConfirmaTransacaoTef(bandeira);
        // The recording's own transaction was already rolled back when the error left it.
        VlrCartao->SetValue(0);
        return false;
    }
}

// Each card but the last is confirmed before the next starts; the last one is confirmed by
// the closing after its voucher is printed. Only the card this round approved: a transaction
// pending from elsewhere is never confirmed for this coupon.
void TFEncCartao::ProximoCartao(int bandeira, bool tefAprovado)
{
    QCoreApplication::processEvents();
    // Nothing left to pay: the dialog closes at once, without confirming the card here.
    if (restante_ <= 0) {
        saindo_ = true;
        accept();
        return;
    }
    TTef& tef = *Tef();
    {
        TGuardaOperacao guarda({btOk, btCanc, CodAdm, MostraAdm, VlrCartao});
        if (tefAprovado && tef.TransacaoPendente())
            tef.ConfirmaTransacaoTef(bandeira);
        // Events are handled in slices of up to 50 ms so that the message window can close itself;
        // the deadline ends the wait if it does not.
        const QDeadlineTimer limite(EsperaMensagemMs);
        while (tef.MensagemAberta && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Done after the guard's block has ended. Going through HabilitaControles keeps VlrCartao
    // locked where the configuration does not allow several cards.
    HabilitaControles(true);
    rede_.reset();
    CodAdm->clear();
    for (QLineEdit* campo : {RedeCartao, DocCartao, DataCartao, HoraCartao, FinalizaCartao})
        campo->clear();
    PMsgTef->setVisible(false);
    // The rest is offered as the next value: 300.00 less a card of 200.00 proposes 100.00. After a
    // refusal or a failed recording the same amount comes back.
    VlrCartao->SetValue(restante_ / 100.0);
    AtualizaAcrescimo();
    CodAdm->setFocus();
}

void TFEncCartao::reject()
{
    // Esc reaches a QDialog as reject. Sending it through the cancel handler asks the same
    // question, and a disabled button, as during a transaction, makes it do nothing.
    if (btCanc->isEnabled())
        btCancClick();
}

void TFEncCartao::btCancClick()
{
    if (!TemAprovados()) {
        saindo_ = true;
        // The base is called directly because this class's reject would lead back into btCancClick
        // without end.
        QDialog::reject();
        return;
    }
    // Yes returns to the dialog to enter the rest; No goes on and finishes the sale in cash.
    if (Confirma(QStringLiteral("- Se você abandonar esta função o sistema irá finalizar a venda, \rpagando o valor "
                                "restante com a forma de pagamento DINHEIRO.\r- Deseja informar valor restante?"))) {
        CodAdm->setFocus();
        return;
    }
    HabilitaControles(false);
    const bool fechado = contexto_.finishRestInCash(cupom_);
    // Only a finished sale clears the remaining amount and the card list. When finishing fails
    // both stay, and the dialog still closes, so the caller can read Restante().
    if (fechado) {
        MensagemStatus(20);
        restante_ = 0;
        Cartoes().Limpa();
    }
    // Needed for the case where finishing failed: an amount and approved cards remain, and done
    // would otherwise refuse this close.
    saindo_ = true;
    QDialog::reject();
}

// Any other way out while an amount remains after approved cards is refused.
void TFEncCartao::done(int resultado)
{
    if (MostraAdm->view()->isVisible())
        MostraAdm->hidePopup();
    // Returning without calling the base keeps the dialog open; the controls are enabled again so
    // the operator can go on.
    if (!saindo_ && restante_ > 0 && TemAprovados()) {
        HabilitaControles(true);
        return;
    }
    PosDialog::done(resultado);
}
