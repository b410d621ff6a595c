// The sale screen's life: creation, show, first activation and close, the status line,
// the timers and what the sale controller shows through its port.
#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/StatusLivre.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classProduto.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QMovie>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <exception>
#include <typeinfo>

namespace {

// Pads the colour to six hex digits, because a style sheet needs the leading zeros: 0xFF gives
// "color: #0000ff;".
QString CorCss(std::uint32_t rgb)
{
    return QStringLiteral("color: #%1;").arg(rgb, 6, 16, QLatin1Char('0'));
}

} // namespace

// Returns false when the global objects cannot be created or no shift is selected. The exception
// path alone shows a message here and requests the end of the program.
bool TFPdvFisc::FormCreate()
{
    animacao_->start();
    PanelImg->setVisible(true);
    PanelImg->raise();
    // Copies the geometry once, so the picture panel covers the item tabs exactly as they are laid
    // out at this moment.
    PanelImg->setGeometry(TabControlItems->geometry());
    try {
        if (!inicio_.CriaObjetosGlobais())
            return false;
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
        TerminaAplicacao();
        return false;
    }
    // ControlePDV() is used unchecked from here on, so this has to stay after CriaObjetosGlobais
    // has returned true.
    ControlePDV()->DefinePorta(this);
    // Both receivers fill the same msg_ and end in MostraStatus. This one derives text and colour
    // from a code, while the next takes a finished text and gives it the normal colour.
    DefineReceptorStatus([this](int codigo) {
        MensagemStatus(codigo, msg_);
        MostraStatus(msg_);
    });
    DefineReceptorStatusLivre([this](const QString& texto) {
        msg_.Texto = texto;
        msg_.Cor = kCorStatusNormal;
        MostraStatus(msg_);
    });
    QByteArray fundo;
    DmPdvFisc()->CarregaImagemFundo(fundo);
    QPixmap imagem;
    // Empty or undecodable bytes leave ImgZuv as it was. MostraFotoPadrao later copies its picture
    // from there.
    if (!fundo.isEmpty() && imagem.loadFromData(fundo))
        ImgZuv->setPixmap(imagem);
    validacao_.DefineBalanca(Balanca());
    PreparaTela();
    AtivaLeitorCodigoBarras();
    QString turno;
    if (!inicio_.SelecionaTurno(turno))
        return false;
    legenda_ = QLatin1String(kCaption) + turno;
    PanelSalaEspera->setVisible(ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S"));
    ArrumaTeclas();
    ControlePDV()->SetStatusBalanca(QString());
    // Started last, so a creation that returned early leaves these timers stopped.
    atualizaRelogio_->start();
    timerItemsRestantes_->start();
    timerPendencias_->start();
    return true;
}

// A port below 1 means no scanner is configured. A scanner that fails to start costs the operator
// a warning only, and FormCreate carries on.
void TFPdvFisc::AtivaLeitorCodigoBarras()
{
    int porta = ParamsEcf()->LocalConfig.SERIALLEITORASWEDA;
    if (porta < 1)
        return;
    try {
        TZuvImp& imp = *ImpressoraFiscal();
        imp.CarregaDllScanner();
        int um = 1;
        // The entry points are function pointers and may be empty after the load. Throwing here
        // sends that case to the same warning as a failed load, instead of calling through a null
        // pointer.
        if (!imp.SW_AbrePortaScanner || !imp.SW_HabilitaScanner)
            throw std::runtime_error("scanner");
        imp.SW_AbrePortaScanner(&porta);
        imp.SW_HabilitaScanner(&um);
    } catch (const std::exception&) {
        MostraMensagem(QStringLiteral("Ocorreu um erro durante a inicialização do leitor de código de barras."),
                       mtAlerta);
    }
}

void TFPdvFisc::PreparaTela()
{
    const TParamsEcf& p = *ParamsEcf();
    EdtQuantidade->SetDecimals(p.LocalConfig.NDECIMAISQUANT);
    EdtDesconto->SetDecimals(2);
    // The first field is the quantity only when FocoQuant is "S", otherwise the product code.
    // PreparaVenda and FocaPrimeiroCampo send the focus to it.
    primeiroCampo_ = p.ParamEcf.FocoQuant == QLatin1String("S") ? static_cast<QLineEdit*>(EdtQuantidade) : EdtProduto;
    LimpaEntrada(true, true);
    // Any value other than "N" keeps the discount fields, an empty setting included.
    descontoVisivel_ = p.ParamEcf.DescontoItem != QLatin1String("N");
    if (!descontoVisivel_) {
        EdtDesconto->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(LbDescDesconto), TabControlDesconto,
                           static_cast<QWidget*>(LbRSDesconto), static_cast<QWidget*>(LbDescTotalDesconto),
                           TabControlTotalDesconto, static_cast<QWidget*>(LbRSTotalDesconto)})
            w->setVisible(false);
    }
    // A mask left blank, such as "(  )    -    ", loses its hyphen and outer spaces and becomes "(
    // )". In that case the label keeps its present text.
    const QString telefone = QString(p.ParamEcf.TelefoneContato).remove(QLatin1Char('-')).trimmed();
    if (telefone != QLatin1String("(  )"))
        LbTelefoneContato->setText(p.ParamEcf.TelefoneContato);
    PanelDAV->setVisible(p.ParamEcf.ExigeImportacaoDav || p.ParamEcf.ImportaComanda == QLatin1String("S"));
    PanelNovartis->setVisible(p.ParamEcf.UsaCartaoNovartis);
    // Runs after the panels above have their visibility. FormCreate calls it again once
    // PanelSalaEspera has been decided too.
    ArrumaTeclas();
}

void TFPdvFisc::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (exibido_)
        return;
    // Set before FormShow, so a second show event arriving while it runs does not start it again.
    exibido_ = true;
    FormShow();
    QTimer::singleShot(0, this, &TFPdvFisc::FormActivate);
}

void TFPdvFisc::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    // Every later activation posts FormActivate as well. Its own guards turn the call into nothing
    // once an operator is present.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && exibido_)
        QTimer::singleShot(0, this, &TFPdvFisc::FormActivate);
}

// A till that could not load what it needs ends after the message that said why: asking
// whether to leave would offer to go on without it.
void TFPdvFisc::FormShow()
{
    // Without a printer object, Exibe is not called and the screen simply stays open.
    if (!ImpressoraFiscal() || inicio_.Exibe(legenda_))
        return;
    TerminaAplicacao();
    // Posted because the show event is still being handled. The end is requested first, so
    // PodeFechar can let this close through without asking.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFPdvFisc::FormActivate()
{
    // The absence of an operator is what marks the activation as still to be done, so it is tried
    // again at each activation until GetOperador returns one.
    if (ativando_ || TerminoSolicitado() || !ControlePDV() || ControlePDV()->GetOperador())
        return;
    ativando_ = true;
    // Cleared on every way out, exceptions included. While it is set, an activation event raised
    // by a window opened inside PrimeiraAtivacao cannot start a second run.
    const auto fim = qScopeGuard([this] { ativando_ = false; });
    inicio_.PrimeiraAtivacao(*this);
}

void TFPdvFisc::HabilitaTela(bool habilitada)
{
    // TimerPendenciasTimer tests isEnabled, so disabling the screen also holds back the pending
    // work.
    setEnabled(habilitada);
}

void TFPdvFisc::PreparaVenda()
{
    if (primeiroCampo_->isEnabled())
        primeiroCampo_->setFocus();
    // The focus is set on each sale, but the model is attached once. Connecting again would make
    // AtualizaTotais run several times for a single change.
    if (GridVendas->model() && GridVendas->model() == &DmPdvFisc()->KbmItensVendidos())
        return;
    TItensVendidos& itens = DmPdvFisc()->KbmItensVendidos();
    GridVendas->setModel(&itens);
    GridVendas->setModelColumn(TItensVendidos::Coluna(QStringLiteral("Descricao")));
    connect(&itens, &QAbstractItemModel::rowsInserted, this, &TFPdvFisc::AtualizaTotais);
    connect(&itens, &QAbstractItemModel::dataChanged, this, &TFPdvFisc::AtualizaTotais);
    connect(&itens, &QAbstractItemModel::modelReset, this, &TFPdvFisc::AtualizaTotais);
}

// ajusteFinal_ is in cents, negative for a discount. With items at 100.00 and discounts of 5.00,
// -250 shows 97.50 and 7.50, while +250 shows 102.50 and leaves 5.00. The two edit boxes keep the
// item sums without the adjustment.
void TFPdvFisc::AtualizaTotais()
{
    const double total = DmPdvFisc()->RetornaTotalItens();
    const double descontos = DmPdvFisc()->RetornaTotalDescontos();
    EdtTotalVenda->SetValue(total);
    EdtTotalDescontos->SetValue(descontos);
    // The closing's final discount is one of the coupon's discounts, and a final discount or
    // surcharge moves the coupon's total, as the printer will show them.
    const double ajuste = ajusteFinal_ / 100.0;
    LbTotalVenda->setText(FormataDinheiroTela(total + ajuste));
    LbTotalDescontos->setText(FormataDinheiroTela(descontos + (ajuste < 0 ? -ajuste : 0)));
    GridVendas->scrollToBottom();
}

bool TFPdvFisc::PodeFechar()
{
    if (TerminoSolicitado())
        return true;
    // The unrecorded coupon is asked about before the uncertain item. The first check to answer
    // Sai or Fica settles the matter, and SemPendencia passes on to the next test.
    for (const auto saida : {&SaidaComCupomNaoGravado, &SaidaComItemIncerto}) {
        switch (saida()) {
        case TSaidaCupomNaoGravado::Sai:
            return true;
        case TSaidaCupomNaoGravado::Fica:
            return false;
        case TSaidaCupomNaoGravado::SemPendencia:
            break;
        }
    }
    // Reached only when neither check had something pending. Items still in the sale then refuse
    // the exit without offering a choice.
    if (ColProdutos() && ColProdutos()->NumeroItens() > 0) {
        MostraMensagem(QStringLiteral("Encerramento não permitido! \rFinalize ou Cancele o Cupom!"), mtAlerta);
        return false;
    }
    return MostraMensagem(QStringLiteral("Deseja realmente Abandonar o Sistema?"), mtConfirmacao, mbSimNao) == mrSim;
}

void TFPdvFisc::closeEvent(QCloseEvent* evento)
{
    if (!PodeFechar()) {
        evento->ignore();
        return;
    }
    // Runs only after the close has been granted, since a refused close must leave the timers
    // running.
    Encerra();
    // Delivers events already queued while the window still exists, after the timers have been
    // stopped.
    QCoreApplication::processEvents();
    evento->accept();
}

void TFPdvFisc::Encerra()
{
    for (QTimer* t : {atualizaRelogio_, timerItemsRestantes_, timerEscondeFoto_, timerDocAuxVenda_, timerPendencias_})
        t->stop();
    animacao_->stop();
    inicio_.Encerra();
}

// Status line

void TFPdvFisc::MensagemStatus(int codigo, TMsgPadrao& msg) const
{
    // Works before the parameters or the controller exist, falling back to TEF type 0, an open
    // fiscal day and no unrecorded coupon.
    PreencheMsgPadrao(codigo, ParamsEcf() ? ParamsEcf()->Tef.TIPOTEF : 0, msg,
                      ControlePDV() ? ControlePDV()->GetDiaFiscal() : TDiaFiscal::Aberto,
                      ControlePDV() ? ControlePDV()->GetCupomNaoGravado() : QString(), ItemAguardandoGravacao());
}

void TFPdvFisc::MostraStatus(const TMsgPadrao& msg)
{
    // Every code typed sets the status it already shows: the same text and colour change no
    // pixel, and re-polishing and repainting them would weigh on every item.
    const QString css = CorCss(msg.Cor);
    if (LbInforma->text() == msg.Texto && LbInforma->styleSheet() == css && LbSombraInforma->text() == msg.Texto)
        return;
    LbInforma->setText(msg.Texto);
    LbInforma->setStyleSheet(css);
    LbSombraInforma->setText(msg.Texto);
    // repaint draws at once instead of waiting for the event loop, so the message is visible even
    // if the caller goes straight into long work.
    LbSombraInforma->repaint();
    LbInforma->repaint();
}

// Timers

void TFPdvFisc::AtualizaRelogioTimer()
{
    TZuvImp* imp = ImpressoraFiscal();
    // Flipping the label at each tick makes it blink, and only with the demonstration printer.
    if (ParamsEcf() && imp && EhImpressoraDemonstracao(*imp))
        LbDemonstracao->setVisible(LbDemonstracao->isHidden());
    // Date and time come from one reading, so they cannot disagree around midnight.
    const QDateTime agora = Relogio().Agora();
    PanelData->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    PanelHora->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
}

void TFPdvFisc::TimerItemsRestantesTimer()
{
    if (!ColProdutos() || !ControlePDV() || !inicio_.Thread())
        return;
    // With 5 items and the index at 3, 2 remain. Zero or less hides both labels.
    const int restantes = ColProdutos()->NumeroItens() - ControlePDV()->GetIndiceItem();
    if (restantes <= 0) {
        LbCountItems->setVisible(false);
        LbItensRestantes->setVisible(false);
        return;
    }
    LbCountItems->setVisible(LbCountItems->isHidden());
    // Reads the state just set on the line above, so the two labels blink together.
    LbItensRestantes->setVisible(!LbCountItems->isHidden());
    LbCountItems->setText(QString::number(restantes));
}

void TFPdvFisc::TimerEscondeFotoTimer()
{
    // Stopping itself makes the repeating timer fire once for each IniciaTimerFoto.
    timerEscondeFoto_->stop();
    PanelImg->setVisible(false);
    LimpaEntrada(false, false);
}

void TFPdvFisc::TimerDocAuxVendaTimer()
{
    // While items are pending, a tick only keeps events flowing. The first tick that finds none
    // stops the timer and sets status 13.
    if (!ItensPendentes()) {
        timerDocAuxVenda_->stop();
        ::MensagemStatus(13);
    }
    QCoreApplication::processEvents();
}

// Only where a key would find the screen free: no window over it, no item being sold, no
// printer or database section running.
void TFPdvFisc::TimerPendenciasTimer()
{
    if (!isVisible() || !isEnabled() || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || !ProcUnic() || !ProcUnic()->Livre() || OperacaoEmAndamento() || ItensPendentes()
        || (DmPdvFisc() && DmPdvFisc()->TransacaoAtiva()))
        return;
    // The guard lives only inside the lambda, so it is already released when
    // AposFechamentoGravadoNaVolta runs.
    const bool gravado = [this] {
        const TGuardaOperacao ocupado;
        return vigia_.Tique();
    }();
    if (gravado)
        teclas_.AposFechamentoGravadoNaVolta();
}

void TFPdvFisc::IniciaTimerFoto()
{
    timerEscondeFoto_->start();
}

void TFPdvFisc::MostraFoto(const QString& codigo)
{
    // Cancels a hide left over from the previous product, which would otherwise take the new photo
    // away early.
    timerEscondeFoto_->stop();
    QByteArray foto;
    QPixmap imagem;
    const bool carregou = DmPdvFisc()->CarregaFotoProduto(codigo, foto) && imagem.loadFromData(foto);
    if (carregou)
        ImgFotoProd->setPixmap(imagem);
    PanelImg->setVisible(carregou);
}

// IPortaTelaVenda

void TFPdvFisc::MostraCOO(bool visivel, const QString& coo)
{
    LbNumCupom->setText(coo);
    LbNumCupom->setVisible(visivel);
    LbDescCOO->setVisible(visivel);
}

void TFPdvFisc::MostraFotoPadrao()
{
    if (const QPixmap p = ImgZuv->pixmap(); !p.isNull())
        ImgFotoProd->setPixmap(p);
    PanelImg->setVisible(true);
}

void TFPdvFisc::MostraConexao(int imagem)
{
    static const char* const kTextos[] = {"Off-Line", "On-Line"};
    // Negative clears the text, 0 shows "Off-Line" and any positive number "On-Line", so the index
    // never leaves the two-entry table.
    ImagemConexao->setText(imagem < 0 ? QString() : QString::fromLatin1(kTextos[imagem > 0 ? 1 : 0]));
}

void TFPdvFisc::MostraAjusteFinal(qint64 centavos)
{
    // Kept even when there is no data module yet, so the next AtualizaTotais applies it.
    ajusteFinal_ = centavos;
    if (DmPdvFisc())
        AtualizaTotais();
}

// The discount box is left out, although DesabilitaEntrada disables all three.
void TFPdvFisc::HabilitaEntrada()
{
    EdtProduto->setEnabled(true);
    EdtQuantidade->setEnabled(true);
}

// A new sale may be prepared under a dialog still open (the functions menu's cancellation):
// taking the activation from under it leaves the window system's focus on this screen while
// Qt, which refuses the activation of a screen a dialog blocks, holds no window active once
// the dialog closes, and then no key reaches the code box. The dialog's close gives the
// activation back to this screen.
void TFPdvFisc::TrazParaFrente()
{
    // Comes before the dialog test, so a hidden screen appears even under a dialog. Only raising
    // and activating are held back.
    show();
    if (QApplication::activeModalWidget())
        return;
    raise();
    // A window kept on top of the program (the card's approval while the receipts print)
    // stays over this screen: on a display without a window manager nothing else keeps it.
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela != this && janela->isVisible() && janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            janela->raise();
    activateWindow();
}
