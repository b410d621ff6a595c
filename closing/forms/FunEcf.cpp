/*
 * Shows the menu of till functions and runs the one chosen. A static table gives the groups and
 * buttons, and the constructor ties button names to actions whose boolean answer says whether the
 * menu closes. Clicks pass through Aciona, which locks the menu while the action runs. On the
 * first showing, the state of the sale, the printer and the parameters decides which buttons are
 * visible and enabled. The button names are the shared key of all these steps, so a name changed
 * in one place must change in the others.
 */
#include "closing/forms/FunEcf.h"

#include "closing/AbastecimentosPendentes.h"
#include "closing/CancelaUltimoCupom.h"
#include "closing/EstornoFarmaciaPopular.h"
#include "closing/FuncoesEcfBotoes.h"
#include "closing/FuncoesEcfTef.h"
#include "closing/ImportacaoMenu.h"
#include "closing/ReducaoZ.h"
#include "closing/kit/DialogosTefMenu.h"
#include "closing/kit/Direitos.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classParametrosCDL.h"
#include "core/tela/TeclasFuncao.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The status line goes back to the menu's once the dialog is closed.
void AbreOperacaoCaixa(int tag)
{
    DialogosFechamento::OperacaoCaixa.Abre(tag);
    // The same status message that showEvent sets when the menu first appears.
    MensagemStatus(15);
}

// The name becomes the button's object name, by which its action and its state are found; the text
// is UTF-8, with & marking the mnemonic.
struct Botao {
    const char* nome;
    const char* texto;
};

struct Grupo {
    const char* rotulo;     // the label's name
    const char* aba;        // the container's name
    const char* titulo;
    std::initializer_list<Botao> botoes;
};

const std::initializer_list<Grupo>& Grupos()
{
    // Static because an initializer_list does not own its elements: those of a local list would be
    // gone once the reference was returned.
    static const std::initializer_list<Grupo> grupos{
        {"LbLeituras", "TabLeituras", "Leituras", {{"BtReducaoZ", "Redução &Z"}}},
        {"LbCancelamentos", "TabCancelamentos", "Cancelamentos",
         {{"BtCancUltItem", "&Ultimo Item"}, {"BtCancItemAleat", "Item Alea&tório"}, {"BtCancCupom", "Ultimo &Cupom"},
          {"btCancNovartis", "TrnCentre"}}},
        {"LabelImportacao", "TabImportacao", "Importações",
         {{"BtImpOrcamento", "&Orçamento"}, {"BtImpPedido", "&Pedidos"}, {"BtImpTxtAux", "Doc. Aux. &Venda"},
          {"btImpComandas", "Coma&das"}}},
        {"LSintegra", "TabSintegra", "Sintegra", {{"BtSintegra", "Sintegra"}}},
        {"LbFarmaciaPopular", "TabFarmaciaPopular", "Farmácia Popular", {{"BtEstornoFarma", "Estorno"}}},
        {"LbAbastVendidos", "TabAbastVendidos", "", {{"btEncerrantesVendidos", "Abast. vendidos"}}},
        {"LbMovimentacao", "TabMovimentacao", "", {{"Button1", "Movimentação"}}},
        {"LbImpressora", "TabImpressora", "Outras funções da Impressora",
         {{"BtSangria", "&Sangria"}, {"BtSuprimento", "Suprim&ento"}, {"BtHoraVerao", "&Horário Verão"},
          {"BtAberturaDia", "A&bertura do Dia"}, {"BtAutentica", "Autent&icação"}, {"BtAbreGaveta", "Abre &Gaveta"},
          {"BtDavImpFiscal", "DAV Imp. Fiscal"}}},
        {"LbTef", "TabTef", "Funções do TEF",
         {{"BtAdminTEF", "&Administrativas"}, {"BtCancTEF", "Ca&ncelamento"}, {"BtRecargaCelular", "&Recarga Celular"},
          {"BtCancCheque", "Cancela Che&que"}, {"BtPagtosDiversos", "Pagtos. &Diversos"}}},
        {"LbOutras", "TabOutras", "Outras funções",
         {{"BtMenuFiscal", "&Menu Fiscal"}, {"BtConsultaCheque", "Cons&ulta CDL"}, {"BtReceber", "&Liquidação"},
          {"BtDoacoes", "Doações"}}},
    };
    return grupos;
}

// Lets the pending-fuel sale drive the sale screen through a narrow interface. It keeps only a
// reference, so it must not outlive the keys object; ReducaoZ creates it for a single call.
class VendaPelasTeclas : public IVendaFila {
public:
    explicit VendaPelasTeclas(TTeclasFuncao& teclas) : teclas_(teclas) {}
    void VendeFilaEEncerra(bool obrigatorio) override { teclas_.VendeFilaEEncerra(obrigatorio); }

private:
    TTeclasFuncao& teclas_;
};

bool DavImportado(const TDAV* dav)
{
    // A missing DAV and one whose code is blank both count as not imported.
    return dav && !dav->GetCodigo().trimmed().isEmpty();
}

// The functions another part of the till provides, by the seam that opens them.
bool DestinoDisponivel(const QString& botao)
{
    if (botao == QLatin1String("BtImpOrcamento"))
        return Dialogos::ImportaOrcamento.Registrado();
    if (botao == QLatin1String("BtImpPedido"))
        return Dialogos::ImportaPedido.Registrado();
    if (botao == QLatin1String("BtMenuFiscal"))
        return Dialogos::MenuFiscal.Registrado();
    if (botao == QLatin1String("BtSintegra"))
        return Dialogos::GeraSintegraECF.Registrado();
    if (botao == QLatin1String("BtImpTxtAux"))
        return Dialogos::ImportaArquivoDAV.Registrado();
    if (botao == QLatin1String("Button1"))
        return Dialogos::RelMovimentoECFDAV.Registrado();
    if (botao == QLatin1String("BtDavImpFiscal"))
        return Dialogos::ImprimeDAVImpFiscal.Registrado();
    if (botao == QLatin1String("BtReceber"))
        return DialogosFechamento::ConsultaReceber.Registrado();
    if (botao == QLatin1String("BtConsultaCheque"))
        return DialogosFechamento::ConsultaChequeCDL.Registrado();
    if (botao == QLatin1String("BtAdminTEF"))
        return DialogosFechamento::FuncoesAdministrativasTef.Registrado();
    if (botao == QLatin1String("BtCancTEF"))
        return DialogosFechamento::CancelamentoTef.Registrado();
    if (botao == QLatin1String("BtPagtosDiversos"))
        return DialogosFechamento::PagamentosDiversosTef.Registrado();
    // The client itself does these two; the table shows them only with the SiTef library.
    if (botao == QLatin1String("BtRecargaCelular") || botao == QLatin1String("BtCancCheque"))
        return Tef() != nullptr;
    if (botao == QLatin1String("BtDoacoes"))
        return DialogosFechamento::Doacoes.Registrado();
    if (botao == QLatin1String("btCancNovartis"))
        return DialogosFechamento::CancelamentoNovartis.Registrado();
    if (botao == QLatin1String("BtEstornoFarma"))
        return DialogosFechamento::InformaEstorno.Registrado();
    // A name not listed above has no destination, so a new button that depends on a seam needs its
    // own test here.
    return false;
}

} // namespace

// The teclas pointer may be null; actions that need the sale screen check it first. MontaGrupos
// has to run before any Liga, which looks the buttons up by name.
TFFunEcf::TFFunEcf(QWidget* parent, TTeclasFuncao* teclas) : PosDialog(parent), teclas_(teclas)
{
    setObjectName(QStringLiteral("FFunEcf"));
    setWindowTitle(QStringLiteral("Funções do ECF"));
    espera_ = [](int ms) { QThread::msleep(ms); };
    escolheArquivo_ = [this] {
        QFileDialog dialogo(this, QString(), QString(), QStringLiteral("Arquivo de Texto (*.txt)"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("txt"));
        // Cancelling gives an empty string, which is the only sign of it the caller gets. A name
        // typed without an extension, such as "saida", comes back as "saida.txt".
        return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
    };
    MontaGrupos();
    LigaCaixaECancelamentos();
    Liga(QStringLiteral("BtCancUltItem"), [] { return FuncoesEcf::UltimoItem(); });
    Liga(QStringLiteral("btImpComandas"), [] { return FuncoesEcf::Comandas(); });
    Liga(QStringLiteral("btEncerrantesVendidos"), [] { return FuncoesEcf::EncerrantesVendidos(); });
    Liga(QStringLiteral("BtHoraVerao"), [] { return FuncoesEcf::HorarioVerao(); });
    Liga(QStringLiteral("BtAbreGaveta"), [] { return FuncoesEcf::AbreGaveta(); });
    Liga(QStringLiteral("BtMenuFiscal"), [] { return FuncoesEcf::MenuFiscal(); });
    Liga(QStringLiteral("BtSintegra"), [] {
        Dialogos::GeraSintegraECF.Abre();
        return false;
    });
    Liga(QStringLiteral("BtImpOrcamento"), [this] {
        // The menu leaves the screen before the import opens, and the true answer then closes it
        // for good.
        hide();
        Dialogos::ImportaOrcamento.Abre();
        return true;
    });
    Liga(QStringLiteral("BtImpPedido"), [this] {
        // Asked before hiding, so that a refusal leaves the menu on screen and open.
        if (!PedidoOriginalConfigurado())
            return false;
        hide();
        Dialogos::ImportaPedido.Abre();
        return true;
    });
    Liga(QStringLiteral("BtAutentica"), [this] { return Autenticacao(); });
    Liga(QStringLiteral("Button1"), [] {
        Dialogos::RelMovimentoECFDAV.Abre();
        return false;
    });
    Liga(QStringLiteral("BtDavImpFiscal"), [] {
        Dialogos::ImprimeDAVImpFiscal.Abre();
        return false;
    });
    // The sale screen's own DAV import (F9); on success its timer sells and closes the sale.
    Liga(QStringLiteral("BtImpTxtAux"), [this] { return teclas_ && teclas_->ImportaDAV(false); });
    Liga(QStringLiteral("BtReceber"), [] {
        // Without the right the answer is false and the menu stays open; after the consultation it
        // closes.
        if (!LiberaFuncao(&TOperador::GetBaixaReceber,
                          QStringLiteral("Você não tem permissão para usar esta função !")))
            return false;
        DialogosFechamento::ConsultaReceber.Abre();
        return true;
    });
    LigaTef();
    // A consultation by the issuer's CPF/CNPJ alone: the cheque is empty.
    Liga(QStringLiteral("BtConsultaCheque"), [] {
        TCheque cheque;
        DialogosFechamento::ConsultaChequeCDL.Abre(cheque, TParametrosCDL::DosParametros(*ParamsEcf()));
        return false;
    });
    Liga(QStringLiteral("BtDoacoes"), [] {
        DialogosFechamento::Doacoes.Abre();
        return false;
    });
    // The action is empty: the true answer alone closes the menu.
    Liga(QStringLiteral("BtOk"), [] { return true; });
    Liga(QStringLiteral("btCancNovartis"), [] {
        MensagemStatus(60);
        DialogosFechamento::CancelamentoNovartis.Abre();
        return true;
    });
    Liga(QStringLiteral("BtEstornoFarma"), [] {
        EstornoFarmaciaPopular();
        return false;
    });
}

void TFFunEcf::LigaTef()
{
    // Builds the same action for several seams. The seam is captured by reference, which holds
    // because it is a namespace-level object and outlives the menu.
    const auto abre = [](TDialogo<void()>& dialogo) {
        return [&dialogo] {
            dialogo.Abre();
            // Pending events are processed while the menu is still locked, so a click left over
            // from the dialog finds the panel disabled and starts nothing.
            QCoreApplication::processEvents();
            return false;
        };
    };
    Liga(QStringLiteral("BtAdminTEF"), abre(DialogosFechamento::FuncoesAdministrativasTef));
    Liga(QStringLiteral("BtCancTEF"), abre(DialogosFechamento::CancelamentoTef));
    Liga(QStringLiteral("BtPagtosDiversos"), abre(DialogosFechamento::PagamentosDiversosTef));
    Liga(QStringLiteral("BtRecargaCelular"), [] { return FuncoesEcf::RecargaCelular(); });
    Liga(QStringLiteral("BtCancCheque"), [] { return FuncoesEcf::CancelaChequeTef(); });
}

// The functions whose dialogs the closing registers; the rights are the menu's.
void TFFunEcf::LigaCaixaECancelamentos()
{
    Liga(QStringLiteral("BtCancItemAleat"), [] {
        // The right guards only the dialog: the menu closes whether or not the operator has it.
        if (LiberaFuncao(&TOperador::GetCancelaItem))
            DialogosFechamento::CancelaItemAleatorio.Abre();
        return true;
    });
    Liga(QStringLiteral("BtCancCupom"), [this] {
        // The callback lets the cancellation clear the sale screen's contract flag; without a sale
        // screen it does nothing.
        CancelaUltimoCupom([this] {
            if (teclas_)
                teclas_->SetVendaContrato(false);
        });
        return true;
    });
    // The supply right is the withdrawal's column of the operator's record.
    for (int tag : {0, 1}) {
        // Tag 0 is the withdrawal and tag 1 the supply. The tag is captured by value because the
        // loop variable is gone when the button is clicked.
        Liga(QLatin1String(tag == 0 ? "BtSangria" : "BtSuprimento"), [tag] {
            if (LiberaFuncao(&TOperador::GetSangria))
                AbreOperacaoCaixa(tag);
            return false;
        });
    }
    Liga(QStringLiteral("BtAberturaDia"), [] {
        // Opening the day asks for no operator right here, unlike the two operations above.
        AbreOperacaoCaixa(2);
        return false;
    });
    Liga(QStringLiteral("BtReducaoZ"), [this] { return ReducaoZ(); });
}

// Gathers what the reduction may need from the screen and leaves the steps to BtReducaoZClick,
// whose answer decides whether the menu closes.
bool TFFunEcf::ReducaoZ()
{
    AcoesReducaoZ acoes;
    acoes.escolheArquivo = escolheArquivo_;
    acoes.aberturaDia = [] { DialogosFechamento::OperacaoCaixa.Abre(2); };
    // Without a sale screen the fuel-sale action stays unset, since there is nothing to pass the
    // pending sales through.
    if (teclas_) {
        acoes.vendeAbastecimentos = [this](TColAbastecimento* pendentes, TColAbastecimento* remanescentes) {
            VendaPelasTeclas venda(*teclas_);
            hide(); // the coupons go through the sale and closing screens
            VendeAbastecimentosPendentes(pendentes, remanescentes, venda);
        };
    }
    return BtReducaoZClick(acoes);
}

void TFFunEcf::MontaGrupos()
{
    auto* externo = new QVBoxLayout(this);
    // All groups and the Ok button sit in this one panel, so Aciona can switch them off and on
    // with a single call.
    painel_ = new QWidget(this);
    externo->addWidget(painel_);
    auto* layout = new QVBoxLayout(painel_);
    for (const Grupo& g : Grupos()) {
        auto* rotulo = new QLabel(QString::fromUtf8(g.titulo), painel_);
        rotulo->setObjectName(QLatin1String(g.rotulo));
        // A group without a title gets no empty line above its buttons.
        if (rotulo->text().isEmpty())
            rotulo->hide();
        auto* aba = new QWidget(painel_);
        aba->setObjectName(QLatin1String(g.aba));
        auto* grade = new QGridLayout(aba);
        int i = 0;
        for (const Botao& b : g.botoes) {
            auto* botao = new QPushButton(QString::fromUtf8(b.texto), aba);
            botao->setObjectName(QLatin1String(b.nome));
            // Push buttons in a dialog are auto-default unless told otherwise, which would let
            // Enter pick one of them as the dialog's default.
            botao->setAutoDefault(false);
            // Four buttons to a row: the fifth has i = 4 and lands in row 1, column 0.
            grade->addWidget(botao, i / 4, i % 4);
            botoes_.insert(botao->objectName(), botao);
            ++i;
        }
        layout->addWidget(rotulo);
        layout->addWidget(aba);
    }
    auto* ok = new QPushButton(QStringLiteral("F4 - Ok"), painel_);
    ok->setObjectName(QStringLiteral("BtOk"));
    ok->setAutoDefault(false);
    botoes_.insert(ok->objectName(), ok);
    layout->addWidget(ok);
}

void TFFunEcf::Liga(const QString& nome, std::function<bool()> acao)
{
    // The name must be one that MontaGrupos created; for any other the lookup gives null and no
    // action is connected.
    QPushButton* botao = botoes_.value(nome);
    connect(botao, &QPushButton::clicked, this, [this, botao, acao = std::move(acao)] { Aciona(botao, acao); });
}

// While a function runs the menu takes no other click or key. The busy token is the
// function's own to take around its printer and database calls: held here, it would keep
// the dialogs the function opens (and the item-sale thread) from taking it.
void TFFunEcf::Aciona(QPushButton* botao, const std::function<bool()>& acao)
{
    if (emExecucao_)
        return;
    bool fecha = false;
    {
        emExecucao_ = true;
        painel_->setEnabled(false);
        // The guard unlocks the menu even if the action leaves by an exception. The inner block
        // ends before the focus is set because a button in a disabled panel cannot take it.
        const auto libera = qScopeGuard([this] {
            painel_->setEnabled(true);
            emExecucao_ = false;
        });
        fecha = acao();
    }
    // Disabling the panel took the focus from the button, so it is given back when the menu stays
    // open, unless the button is no longer visible.
    if (fecha)
        accept();
    else if (botao->isVisible())
        botao->setFocus();
}

void TFFunEcf::ConfiguraBotoes()
{
    // There may be no closing in progress; then neither an order nor a quotation counts as
    // imported.
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    EstadoFuncoesEcf estado;
    estado.cupomAberto = ControlePDV()->GetCupomAberto();
    estado.pedidoImportado = enc && DavImportado(enc->GetPedido());
    estado.orcamentoImportado = enc && DavImportado(enc->GetOrcamento());
    LeRecursosImpressora(estado, *ImpressoraFiscal());
    estado.destinoDisponivel = DestinoDisponivel;
    // The leading :: is needed because this method has the same name and would hide the free
    // function that works out the states.
    const QHash<QString, EstadoBotao> quadro = ::ConfiguraBotoes(estado, *ParamsEcf());
    for (auto it = quadro.begin(); it != quadro.end(); ++it) {
        // The search accepts any widget type, so an entry may name a label or a container as well
        // as a button. Names not found in this menu are skipped, and a widget without an entry
        // keeps its state.
        if (QWidget* w = findChild<QWidget*>(it.key())) {
            w->setVisible(it->visivel);
            w->setEnabled(it->habilitado);
        }
    }
}

bool TFFunEcf::Autenticacao()
{
    MensagemStatus(33);
    const double valor = DialogosFechamento::InformaValorAutenticacao.Abre();
    // The amount goes on as the dialog returned it, and the wait function goes with it, so the
    // authentication pauses through espera_.
    return FuncoesEcf::Autenticacao(valor, espera_);
}

void TFFunEcf::showEvent(QShowEvent* evento)
{
    // Done once per menu object: hiding and showing it again keeps the buttons, size and position
    // it already has.
    if (!mostrado_) {
        mostrado_ = true;
        ConfiguraBotoes();
        // The window was sized with every button; it shrinks to the ones this till offers.
        adjustSize();
        // Only the height on the screen is fixed; the horizontal position stays where it was.
        move(x(), 40);
        MensagemStatus(15);
    }
    PosDialog::showEvent(evento);
}

// F9 reaches the reversal only while its button is offered. While a function runs, the
// keys wait: an Esc must not close the menu under it.
bool TFFunEcf::eventFilter(QObject* alvo, QEvent* evento)
{
    // The press is discarded, not stored for when the function ends.
    if (evento->type() == QEvent::KeyPress && emExecucao_)
        return true;
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F9) {
        QPushButton* estorno = botoes_.value(QStringLiteral("BtEstornoFarma"));
        // Using click() sends F9 through Aciona like a mouse click, with the same lock. The key is
        // used up even when the button is not offered.
        if (estorno->isVisible() && estorno->isEnabled())
            estorno->click();
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFFunEcf::Executa(QWidget* dono, TTeclasFuncao* teclas)
{
    // A new menu for every opening, so the button states are worked out from the till as it is
    // now.
    TFFunEcf menu(dono, teclas);
    menu.Executa();
}
