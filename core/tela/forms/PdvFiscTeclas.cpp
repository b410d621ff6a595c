// The sale screen's side of the function keys: what TTeclasFuncao asks of the window.
#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// A click on a key's panel does what the key does.
class CliquePainel : public QObject {
public:
    CliquePainel(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
            return false;
        acao_();
        return true;
    }

private:
    std::function<void()> acao_;
};

} // namespace

void TFPdvFisc::MontaTeclas()
{
    const std::pair<QWidget*, void (TTeclasFuncao::*)()> paineis[] = {
        {PanelFuncoes, &TTeclasFuncao::PanelFuncoesClick},
        {PanelEncerramento, &TTeclasFuncao::IniciaEncerramento},
        {PanelMenuFiscal, &TTeclasFuncao::PanelMenuFiscalClick},
        {PanelDAV, &TTeclasFuncao::PanelDAVClick},
        {PanelPreco, &TTeclasFuncao::PanelPrecoClick},
        {PanelNovartis, &TTeclasFuncao::PanelNovartisClick},
        {PanelCliente, &TTeclasFuncao::PanelClienteClick},
        {PanelSalaEspera, &TTeclasFuncao::PanelSalaEsperaClick},
    };
    for (const auto& [painel, acao] : paineis)
        painel->installEventFilter(new CliquePainel(painel, [this, acao = acao] { (teclas_.*acao)(); }));
    timerDAVRelGerencial_ = new QTimer(this);
    timerDAVRelGerencial_->setObjectName(QStringLiteral("TimerDAVRelGerencial"));
    timerDAVRelGerencial_->setInterval(15000);
    connect(timerDAVRelGerencial_, &QTimer::timeout, this, &TFPdvFisc::TimerDAVRelGerencialTimer);
}

void TFPdvFisc::IniciaTimerDAVRelGerencial()
{
    timerDAVRelGerencial_->setInterval(ParamsEcf()->ParamEcf.TimerBuscaImpAut);
    timerDAVRelGerencial_->start();
}

// Posted: the first activation that asks for it ends before the room's modal loop starts.
void TFPdvFisc::AbreSalaEspera()
{
    QTimer::singleShot(0, this, [this] { teclas_.PanelSalaEsperaClick(); });
}

// Off while it works, so one pass never overlaps the next (its dialogs run the event loop).
void TFPdvFisc::TimerDAVRelGerencialTimer()
{
    timerDAVRelGerencial_->stop();
    automatica_.Executa(isActiveWindow(), teclas_);
    timerDAVRelGerencial_->start();
}

bool TFPdvFisc::PainelDAVVisivel() const
{
    return PanelDAV && !PanelDAV->isHidden();
}

bool TFPdvFisc::PainelNovartisVisivel() const
{
    return PanelNovartis && !PanelNovartis->isHidden();
}

void TFPdvFisc::MostraAutenticacaoNovartis()
{
    if (QWidget* painel = findChild<QWidget*>(QStringLiteral("PnlAutenticacaoNovartis"))) {
        painel->show();
        painel->raise();
    }
}

void TFPdvFisc::EscondeAutenticacaoNovartis()
{
    if (QWidget* painel = findChild<QWidget*>(QStringLiteral("PnlAutenticacaoNovartis")))
        painel->hide();
}

void TFPdvFisc::EscondeFoto()
{
    PanelImg->hide();
}

void TFPdvFisc::FocaPrimeiroCampo()
{
    if (primeiroCampo_)
        primeiroCampo_->setFocus();
}

void TFPdvFisc::EntraProduto(const QString& codigo, std::optional<double> quantidade)
{
    ultimaTecla_ = 13;
    EdtProduto->setText(codigo);
    if (quantidade)
        DefineQuantidade(*quantidade);
    PExitProduto(codigo, QStringLiteral("0000"), 0, 0);
}

// The discount box waits for an Enter nobody behind the closing can give: it takes the
// one the operator would, and an item still waiting after it is dropped.
void TFPdvFisc::RegistraProduto(const QString& codigo, std::optional<double> quantidade)
{
    EntraProduto(codigo, quantidade);
    if (EdtDesconto->isEnabled() && validacao_.ProdutoAtual())
        EdtDescontoExit(true);
    if (EdtDesconto->isEnabled())
        AbandonaItem();
}

void TFPdvFisc::DesabilitaEntrada()
{
    EdtProduto->setEnabled(false);
    EdtDesconto->setEnabled(false);
    EdtQuantidade->setEnabled(false);
}

void TFPdvFisc::IniciaTimerDocAuxVenda()
{
    timerDocAuxVenda_->start();
}

void TFPdvFisc::FechaTela()
{
    close();
}

void TFPdvFisc::CursorEspera(bool espera)
{
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
