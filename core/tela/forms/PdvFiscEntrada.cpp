// The sale screen's keyboard and item entry: the key preview, the product box's Enter, the
// discount step and the reset between items.
#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/RetencaoTeclas.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// FormKeyDown stores this one value for both Enter keys, so the handlers compare ultimaTecla_ with
// a single code.
constexpr int kEnter = 13;
constexpr int kPosicaoFinal = 100000;

bool EhEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

bool TFPdvFisc::DaJanela(QObject* alvo) const
{
    // The type test makes the cast below valid. isAncestorOf does not cross into other windows, so
    // keys typed in a dialog opened over this one do not count as its own.
    if (!alvo->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(alvo);
    return w == this || isAncestorOf(w);
}

bool TFPdvFisc::eventFilter(QObject* alvo, QEvent* evento)
{
    // Runs ahead of the target for each event in the application. Returning true consumes the
    // event; the layout and focus branches return false so that the widget still handles it.
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::Resize && alvo == TabControlItems) {
        AjustaGrade();
        return false;
    }
    // The null test matters: with PanelTeclas still null, any object without a parent would match
    // the comparison below.
    if ((tipo == QEvent::Resize && alvo == PanelTeclas)
        || ((tipo == QEvent::ShowToParent || tipo == QEvent::HideToParent) && PanelTeclas
            && alvo->parent() == PanelTeclas)) {
        ArrumaTeclas();
        return false;
    }
    if (TrataFocoEClique(alvo, tipo))
        return true;
    if (tipo == QEvent::FocusOut && alvo == EdtDesconto) {
        // Losing the focus to another window or to a popup does not count as leaving the box, so
        // the waiting item survives. The flag ignores focus changes that EdtDescontoExit causes
        // itself.
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && !tratandoDesconto_)
            EdtDescontoExit(false);
        return false;
    }
    if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !DaJanela(alvo))
        return false;
    // Each key reaches the filter once per widget it propagates through: act at the first.
    QWidget* foco = DestinoDaTecla(this);
    if (alvo != (DaJanela(foco) ? static_cast<QObject*>(foco) : static_cast<QObject*>(this)))
        return false;
    // The hold comes before anything else is read from the key, so a key held back does not touch
    // ultimaTecla_ either.
    if (retencao_->Retem(evento))
        return true;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tipo == QEvent::KeyRelease) {
        // Auto-repeat sends releases while the key is still down, and those must not clear the
        // code.
        if (!tecla->isAutoRepeat())
            ultimaTecla_ = 0;
        return false;
    }
    // While the logo panel is hidden the sale keys do not run. Keys that carry text are swallowed
    // here, and the others go on to the focused widget.
    if (PanelLogoZuv->isHidden())
        return !tecla->text().isEmpty();
    // A copy, because FormKeyDown may change the code. The three handlers run in order and the
    // first one that consumes the key ends the chain.
    int codigo = tecla->key();
    if (FormKeyDown(alvo, codigo, tecla->modifiers()))
        return true;
    if (alvo == EdtDesconto && EdtDescontoKeyPress(tecla->text()))
        return true;
    return FormKeyPress(tecla->text());
}

bool TFPdvFisc::TrataFocoEClique(QObject* alvo, QEvent::Type tipo)
{
    struct Caixa {
        QWidget* caixa;
        QLabel* rotulo;
        QFrame* bevel;
        QFrame* realce;
    };
    const Caixa caixas[] = {{EdtProduto, LbProduto, BvProduto, ShapeProduto},
                            {EdtQuantidade, LbQuantidade, BvQuantidade, ShapeQuantidade},
                            {EdtDesconto, LbDesconto, BvDesconto, ShapeDesconto}};
    for (const Caixa& c : caixas) {
        if (tipo == QEvent::MouseButtonPress && alvo == c.rotulo) {
            // A click on the label of a disabled box is consumed as well, but the focus stays
            // where it was.
            if (c.caixa->isEnabled())
                c.caixa->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (alvo != c.caixa || (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut))
            continue;
        const bool entra = tipo == QEvent::FocusIn;
        // The bevel follows both gaining and losing the focus, but the highlight moves only on a
        // gain. It therefore stays on the last box while the focus is elsewhere, such as in a
        // dialog.
        c.bevel->setFrameShadow(entra ? QFrame::Sunken : QFrame::Raised);
        if (entra) {
            // The highlight stands for the entry kept out of sight, as the focus boxes of the
            // other screens do (the property "foco"), in a look of its own.
            for (const Caixa& outra : caixas) {
                outra.realce->setVisible(outra.realce == c.realce);
                outra.realce->setProperty("foco", outra.realce == c.realce);
            }
        }
    }
    return false;
}

bool TFPdvFisc::FormKeyDown(QObject* alvo, int& tecla, Qt::KeyboardModifiers modificadores)
{
    // Ctrl+M is the keyboard form of the carriage return character, so it is turned into Enter.
    // The keypad flag is dropped first, since it says where a key sits and not that a modifier is
    // held.
    const Qt::KeyboardModifiers estado = modificadores & ~Qt::KeypadModifier;
    if (estado == Qt::ControlModifier && tecla == Qt::Key_M)
        tecla = Qt::Key_Return;
    // Stored before the dispatch below, because EdtQuantidadeExit reads it to decide whether to
    // move the focus on.
    ultimaTecla_ = EhEnter(tecla) ? kEnter : tecla;
    if (EhEnter(tecla)) {
        if (alvo == EdtProduto)
            EnterProduto();
        else if (alvo == EdtQuantidade)
            EdtQuantidadeExit();
        else if (alvo == EdtDesconto)
            EdtDescontoExit(true);
        else
            focusNextChild();
        return true;
    }
    // An item read waits in the discount box for its Enter: moving on by arrow would drop
    // it without a word, so the arrows leave it where it is.
    if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && alvo == EdtDesconto && EdtDesconto->isEnabled())
        return true;
    switch (tecla) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Up:
        ultimaTecla_ = 12; // a code the boxes ignore
        focusPreviousChild();
        return true;
    case Qt::Key_Down:
        focusNextChild();
        return true;
    case Qt::Key_F11:
        retencao_->AteOutraJanela([this] { teclas_.IniciaEncerramento(); });
        return true;
    default:
        return teclas_.TeclaFuncao(tecla);
    }
}

bool TFPdvFisc::FormKeyPress(const QString& texto)
{
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // A focused line edit receives the character by itself. This path serves a key typed while
    // something else has the focus: with "12" in the first field, a "7" makes it "127", and
    // returning true keeps the key from being handled twice.
    if (qobject_cast<QLineEdit*>(DestinoDaTecla(this)) || !EdtProduto->isEnabled())
        return false;
    primeiroCampo_->setFocus();
    primeiroCampo_->setText(primeiroCampo_->text() + texto);
    primeiroCampo_->setCursorPosition(kPosicaoFinal);
    return true;
}

bool TFPdvFisc::EdtDescontoKeyPress(const QString& texto)
{
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // Swallowed, so a negative discount cannot be typed.
    if (texto == QLatin1String("-"))
        return true;
    const QChar c = texto.at(0);
    if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.'))
        return false;
    // Any other printable character switches between amount and percentage, through the label
    // alone: "5.00" becomes "5.00%" and the next such key takes the sign off again. The sign is
    // always written last, which is why dropping one character is enough.
    QString legenda = LbDesconto->text();
    if (legenda.contains(QLatin1Char('%')))
        legenda.chop(1);
    else
        legenda += QLatin1Char('%');
    LegendaDesconto(legenda);
    return true;
}

void TFPdvFisc::EnterProduto()
{
    // The text is copied before the box is cleared, since clearing a box that has text also blanks
    // the label through textChanged.
    const QString texto = EdtProduto->text();
    EdtProduto->clear();
    if (texto.trimmed().isEmpty()) {
        EnterVazio();
        return;
    }
    PExitProduto(texto);
}

void TFPdvFisc::EnterVazio()
{
    const TRetencaoTeclas::Entrada entrada(*retencao_);
    if (ItensPendentes()) {
        // With items still pending, an empty Enter only resets the entry, keeping the totals and
        // the items sold, and opens no search.
        LimpaEntrada(false, false);
        EdtProduto->setFocus();
        EdtProduto->clear();
        return;
    }
    QString codigo;
    {
        // This block ends before PExitProduto is called, so the guard is gone when that method
        // asks for the token itself. The search opens only while no product is shown on the label.
        TGuardaProcesso guarda(ProcUnic(), TGuardaProcesso::SemEsperar);
        if (LbProduto->text().isEmpty())
            codigo = Dialogos::PesquisaProduto.Abre();
    }
    if (codigo.isEmpty())
        return;
    ultimaTecla_ = kEnter;
    PExitProduto(codigo);
}

void TFPdvFisc::PExitProduto(const QString& codigo, const QString&, int, int)
{
    if (codigo.isEmpty()) {
        EscreveLog(QStringLiteral("Pesquisa de produto"));
        EscreveLog(QStringLiteral("Saiu da pesquisa de produto"));
        return;
    }
    const TRetencaoTeclas::Entrada entrada(*retencao_);
    EscreveLog(QStringLiteral("Entrou no PExitProduto do produto ") + codigo);
    EscreveLog(QStringLiteral("Irá validar o produto ") + codigo);
    // Only a free token is taken, and only a token taken here is given back.
    TGuardaProcesso guarda(ProcUnic(), TGuardaProcesso::SemEsperar);
    if (validacao_.FValidaProduto(codigo)) {
        EscreveLog(QStringLiteral("Validou o produto ") + codigo);
        TProduto& item = *validacao_.ProdutoAtual();
        const double promocional = item.GetPrecoPromocional(Relogio().Hoje());
        // The discount offered is the whole line's promotional saving: 3 units at 10.00 with a
        // promotional price of 8.50 give 3 x 1.50 = 4.50. With no difference in price it is zero.
        EdtDesconto->SetValue(item.GetQuantidade() * (item.GetPreco() - promocional));
        // A press that first recorded a cut closing or a noted cancellation showed the operator
        // a message, and the Enter meant for the item's discount went to it: the discount
        // offered stands.
        const bool descontoConfirmado = descontoVisivel_ && validacao_.GravouPendente() && validacao_.ConfereDesconto();
        // With the discount hidden, the item is released at once. When ConfereDesconto has already
        // accepted it, LiberaProduto is not called a second time.
        if (!descontoVisivel_ || descontoConfirmado) {
            if (!descontoConfirmado)
                validacao_.LiberaProduto();
            guarda.Devolve();
            ultimaTecla_ = 0;
            primeiroCampo_->setFocus();
            EscreveLog(QStringLiteral("Saiu do PExitProduto do produto ") + codigo);
            return;
        }
        EscreveLog(QStringLiteral("Irá informar o desconto do produto ") + codigo);
        // The token goes back before the wait, so it is not held while the operator decides on the
        // discount. The item stays pending until EdtDescontoExit confirms or drops it.
        guarda.Devolve();
        // Enabled before setFocus below, because a disabled box does not accept the focus.
        EdtDesconto->setEnabled(true);
        ultimaTecla_ = 0;
        EdtDesconto->setFocus();
        QCoreApplication::processEvents();
        return;
    }
    guarda.Devolve();
    EscreveLog(QStringLiteral("Não conseguiu vender o produto ") + codigo);
    LimpaEntrada(false, false);
    PanelImg->setVisible(false);
    EdtProduto->clear();
    ultimaTecla_ = 0;
    QCoreApplication::processEvents();
    EdtProduto->setFocus();
    // The code goes back into the box only here, after LimpaEntrada and the clear above, which
    // would otherwise have erased it. The scale's status is emptied so that it does not count for
    // the next attempt.
    if (!ControlePDV()->GetStatusBalanca().isEmpty()) {
        ControlePDV()->SetStatusBalanca(QString());
        EdtProduto->setText(codigo); // Enter weighs again
    }
}

// The way back after a failure nothing foresaw: the item being typed is dropped, as after
// an item that could not be sold; the queue and the coupon stay as the printer and the
// database hold them.
void TFPdvFisc::AbandonaItem()
{
    validacao_.Abandona();
    tratandoDesconto_ = false;
    EdtDesconto->setEnabled(false);
    // LimpaEntrada uses both objects, and a failure may arrive while they do not exist; the rest
    // of the reset runs either way.
    if (ParamsEcf() && Funcoes())
        LimpaEntrada(false, false);
    PanelImg->setVisible(false);
    EdtProduto->clear();
    ultimaTecla_ = 0;
    if (EdtProduto->isEnabled())
        EdtProduto->setFocus();
}

void TFPdvFisc::EdtQuantidadeExit()
{
    LbQuantidade->setText(Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, EdtQuantidade->Value()));
    if (ultimaTecla_ == kEnter)
        EdtProduto->setFocus();
}

void TFPdvFisc::EdtDescontoExit(bool porEnter)
{
    // The focus changes below bring a new FocusOut through the filter. The flag stops that second
    // pass, and the enabled test stops any exit with no item waiting.
    if (tratandoDesconto_ || !EdtDesconto->isEnabled())
        return;
    const TRetencaoTeclas::Entrada entrada(*retencao_);
    tratandoDesconto_ = true;
    // The release reads the database: a failure there must not leave the box deaf.
    const auto fim = qScopeGuard([this] { tratandoDesconto_ = false; });
    EdtDescontoChange();
    // Leaving the box by anything but Enter drops the item and puts the quantity back to 1. With
    // Enter, a refused discount leaves the box enabled and focused, so the operator can correct
    // it.
    if (!porEnter) {
        validacao_.Abandona();
        EdtDesconto->setEnabled(false);
        LimpaEntrada(false, false);
        primeiroCampo_->setFocus();
        EdtQuantidade->SetValue(1);
    } else if (validacao_.ConfereDesconto()) {
        EdtDesconto->setEnabled(false);
        ultimaTecla_ = 0;
        primeiroCampo_->setFocus();
    } else {
        EdtDesconto->setFocus();
    }
}

void TFPdvFisc::EdtDescontoChange()
{
    const double valor = EdtDesconto->Value();
    // The percent sign lives only in the label, so it is read from there before the text is
    // rebuilt. A value of zero loses the sign: 5 with "%" stays a percentage, 0 becomes a plain
    // amount.
    const bool percentual = LbDesconto->text().contains(QLatin1Char('%')) && valor > 0;
    LegendaDesconto(Funcoes()->FormataDecimais(2, valor) + (percentual ? QStringLiteral("%") : QString()));
}

// A percentage is no amount in reais: the currency beside the figure goes while it is one.
void TFPdvFisc::LegendaDesconto(const QString& texto)
{
    LbDesconto->setText(texto);
    LbRSDesconto->setVisible(descontoVisivel_ && !texto.contains(QLatin1Char('%')));
}

void TFPdvFisc::LimpaEntrada(bool zeraTotais, bool limpaItens)
{
    // A label equal to the box mirrors what is being typed and stays. A different one still shows
    // an item's description, as after MostraItem, which empties the box, and is cleared.
    if (EdtProduto->text() != LbProduto->text()) {
        LbProduto->clear();
        // The unit belongs to the product shown: none shown, none to show.
        LbUnidade->clear();
    }
    const int casasValor = ParamsEcf() ? ParamsEcf()->LocalConfig.NDECIMAISVALOR : 3;
    LbQuantidade->setText(Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, EdtQuantidade->Value()));
    LbPreco->setText(Funcoes()->FormataDecimais(casasValor, 0));
    EdtDesconto->SetValue(0);
    if (limpaItens && DmPdvFisc())
        DmPdvFisc()->LimpaItensVendidos();
    if (!zeraTotais)
        return;
    EdtTotalVenda->SetValue(0);
    EdtTotalDescontos->SetValue(0);
    // Written directly as well, because a total that was already zero does not change its text and
    // so fires no textChanged.
    LbTotalVenda->setText(FormataDinheiroTela(0));
    LbTotalDescontos->setText(FormataDinheiroTela(0));
    ::MensagemStatus(0);
}

// ITelaItem

double TFPdvFisc::Quantidade() const
{
    return EdtQuantidade->Value();
}

void TFPdvFisc::DefineQuantidade(double quantidade)
{
    EdtQuantidade->SetValue(quantidade);
}

double TFPdvFisc::Desconto() const
{
    return EdtDesconto->Value();
}

void TFPdvFisc::DefineDesconto(double desconto)
{
    EdtDesconto->SetValue(desconto);
}

bool TFPdvFisc::TiraModoPercentual()
{
    if (!LbDesconto->text().contains(QLatin1Char('%')))
        return false;
    // Empties the whole label and not just the sign; the value in the box is untouched. The result
    // tells the caller whether there was a percentage to remove.
    LegendaDesconto(QString());
    return true;
}

void TFPdvFisc::MostraDescricao(const QString& descricao)
{
    LbProduto->setText(descricao);
    // Painted at once, without waiting for the event loop, so the description is visible even if
    // the caller goes on working.
    LbProduto->repaint();
}

void TFPdvFisc::MostraItem(const TProduto& item)
{
    // The box is cleared first, because its textChanged blanks the label; in the opposite order
    // the description would be wiped right after being written.
    EdtProduto->clear();
    LbProduto->setText(item.GetDescricao());
    LbPreco->setText(Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISVALOR, item.GetPreco()));
    LbUnidade->setText(item.GetUnidadeSaida());
    MostraFoto(item.GetCodProd());
}

void TFPdvFisc::FocaQuantidade()
{
    EdtQuantidade->setFocus();
}

void TFPdvFisc::FocaDesconto()
{
    // Has an effect only while the box is enabled, that is, while an item waits for its discount.
    EdtDesconto->setFocus();
}
