#include "closing/operador/forms/FunEcf.h"

#include "closing/caixa/ReducaoZ.h"
#include "closing/importacoes/ImportacaoMenu.h"
#include "closing/kit/DialogosTefMenu.h"
#include "closing/kit/Direitos.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/CancelaUltimoCupom.h"
#include "closing/operador/EstornoFarmaciaPopular.h"
#include "closing/operador/FuncoesEcfBotoes.h"
#include "closing/operador/FuncoesEcfTef.h"
#include "closing/operador/forms/SalvaRelatorioTexto.h"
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
#include "fuel/AbastecimentosPendentes.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The status line goes back to the menu's once the dialog is closed.
void AbreOperacaoCaixa(int tag)
{
    DialogosFechamento::OperacaoCaixa.Abre(tag);
    MensagemStatus(15);
}

struct Botao {
    const char* nome;
    const char* texto;
};

struct Grupo {
    const char* rotulo; // the label's name
    const char* aba;    // the container's name
    const char* titulo;
    std::initializer_list<Botao> botoes;
};

const std::initializer_list<Grupo>& Grupos()
{
    static const std::initializer_list<Grupo> grupos{
        {"LbLeituras", "TabLeituras", "Leituras", {{"BtReducaoZ", "Redução &Z"}}},
        {"LbCancelamentos",
         "TabCancelamentos",
         "Cancelamentos",
         {{"BtCancUltItem", "&Ultimo Item"},
          {"BtCancItemAleat", "Item Alea&tório"},
          {"BtCancCupom", "Ultimo &Cupom"},
          {"btCancNovartis", "TrnCentre"}}},
        {"LabelImportacao",
         "TabImportacao",
         "Importações",
         {{"BtImpOrcamento", "&Orçamento"},
          {"BtImpPedido", "&Pedidos"},
          {"BtImpTxtAux", "Doc. Aux. &Venda"},
          {"btImpComandas", "Coma&das"}}},
        {"LSintegra", "TabSintegra", "Sintegra", {{"BtSintegra", "Sintegra"}}},
        {"LbFarmaciaPopular", "TabFarmaciaPopular", "Farmácia Popular", {{"BtEstornoFarma", "Estorno"}}},
        {"LbAbastVendidos", "TabAbastVendidos", "", {{"btEncerrantesVendidos", "Abast. vendidos"}}},
        {"LbMovimentacao", "TabMovimentacao", "", {{"Button1", "Movimentação"}}},
        {"LbImpressora",
         "TabImpressora",
         "Outras funções da Impressora",
         {{"BtSangria", "&Sangria"},
          {"BtSuprimento", "Suprim&ento"},
          {"BtHoraVerao", "&Horário Verão"},
          {"BtAberturaDia", "A&bertura do Dia"},
          {"BtAutentica", "Autent&icação"},
          {"BtAbreGaveta", "Abre &Gaveta"},
          {"BtDavImpFiscal", "DAV Imp. Fiscal"}}},
        {"LbTef",
         "TabTef",
         "Funções do TEF",
         {{"BtAdminTEF", "&Administrativas"},
          {"BtCancTEF", "Ca&ncelamento"},
          {"BtRecargaCelular", "&Recarga Celular"},
          {"BtCancCheque", "Cancela Che&que"},
          {"BtPagtosDiversos", "Pagtos. &Diversos"}}},
        {"LbOutras",
         "TabOutras",
         "Outras funções",
         {{"BtMenuFiscal", "&Menu Fiscal"},
          {"BtConsultaCheque", "Cons&ulta CDL"},
          {"BtReceber", "&Liquidação"},
          {"BtDoacoes", "Doações"}}},
    };
    return grupos;
}

class VendaPelasTeclas : public IVendaFila {
public:
    explicit VendaPelasTeclas(TTeclasFuncao& teclas) : teclas_(teclas) {}
    void VendeFilaEEncerra(bool obrigatorio) override { teclas_.VendeFilaEEncerra(obrigatorio); }

private:
    TTeclasFuncao& teclas_;
};

bool DavImportado(const TDAV* dav)
{
    return dav && !dav->GetCodigo().trimmed().isEmpty();
}

// The condition of a button whose dialog another part of the till registers.
template <class Dialogo> std::function<bool()> Registrado(const Dialogo& dialogo)
{
    return [&dialogo] { return dialogo.Registrado(); };
}

// A dialog the menu stays open behind.
std::function<bool()> AbreEFica(TDialogo<void()>& dialogo)
{
    return [&dialogo] {
        dialogo.Abre();
        return false;
    };
}

// The TEF dialogs: the messages they leave pending are handled before the menu takes keys again.
std::function<bool()> AbreTef(TDialogo<void()>& dialogo)
{
    return [&dialogo] {
        dialogo.Abre();
        QCoreApplication::processEvents();
        return false;
    };
}

bool TemTef()
{
    return Tef() != nullptr;
}

} // namespace

TFFunEcf::TFFunEcf(QWidget* parent, TTeclasFuncao* teclas) : PosDialog(parent), teclas_(teclas)
{
    setObjectName(QStringLiteral("FFunEcf"));
    setWindowTitle(QStringLiteral("Funções do ECF"));
    espera_ = [](int ms) { QThread::msleep(ms); };
    escolheArquivo_ = [this] { return EscolheArquivoRelatorio(this); };
    MontaGrupos();
    for (Destino& d : Destinos()) {
        const QString botao = QLatin1String(d.botao);
        if (d.disponivel)
            disponiveis_.insert(botao, d.disponivel);
        Liga(botao, std::move(d.abre));
    }
}

std::vector<TFFunEcf::Destino> TFFunEcf::Destinos()
{
    std::vector<Destino> tabela = DestinosCancelamentos();
    for (auto&& grupo : {DestinosImportacoes(), DestinosImpressora(), DestinosTef(), DestinosOutras()})
        tabela.insert(tabela.end(), grupo.begin(), grupo.end());
    return tabela;
}

std::vector<TFFunEcf::Destino> TFFunEcf::DestinosCancelamentos()
{
    return {
        {"BtReducaoZ", {}, [this] { return ReducaoZ(); }},
        {"BtCancUltItem", {}, [] { return FuncoesEcf::UltimoItem(); }},
        {"BtCancItemAleat",
         {},
         [] {
             if (LiberaFuncao(&TOperador::GetCancelaItem))
                 DialogosFechamento::CancelaItemAleatorio.Abre();
             return true;
         }},
        {"BtCancCupom",
         {},
         [this] {
             CancelaUltimoCupom([this] {
                 if (teclas_)
                     teclas_->SetVendaContrato(false);
             });
             return true;
         }},
        {"btCancNovartis", Registrado(DialogosFechamento::CancelamentoNovartis),
         [] {
             MensagemStatus(60);
             DialogosFechamento::CancelamentoNovartis.Abre();
             return true;
         }},
    };
}

std::vector<TFFunEcf::Destino> TFFunEcf::DestinosImportacoes()
{
    return {
        {"BtImpOrcamento", Registrado(Dialogos::ImportaOrcamento),
         [this] {
             hide();
             Dialogos::ImportaOrcamento.Abre();
             return true;
         }},
        {"BtImpPedido", Registrado(Dialogos::ImportaPedido),
         [this] {
             if (!PedidoOriginalConfigurado())
                 return false;
             hide();
             Dialogos::ImportaPedido.Abre();
             return true;
         }},
        // The sale screen's own DAV import (F9); on success its timer sells and closes the sale.
        {"BtImpTxtAux", Registrado(Dialogos::ImportaArquivoDAV),
         [this] { return teclas_ && teclas_->ImportaDAV(false); }},
        {"btImpComandas", {}, [] { return FuncoesEcf::Comandas(); }},
        {"BtSintegra", Registrado(Dialogos::GeraSintegraECF), AbreEFica(Dialogos::GeraSintegraECF)},
    };
}

// The supply right is the withdrawal's column of the operator's record.
std::vector<TFFunEcf::Destino> TFFunEcf::DestinosImpressora()
{
    const auto caixa = [](int tag) {
        return [tag] {
            if (LiberaFuncao(&TOperador::GetSangria))
                AbreOperacaoCaixa(tag);
            return false;
        };
    };
    return {
        {"btEncerrantesVendidos", {}, [] { return FuncoesEcf::EncerrantesVendidos(); }},
        {"Button1", Registrado(Dialogos::RelMovimentoECFDAV), AbreEFica(Dialogos::RelMovimentoECFDAV)},
        {"BtSangria", {}, caixa(0)},
        {"BtSuprimento", {}, caixa(1)},
        {"BtHoraVerao", {}, [] { return FuncoesEcf::HorarioVerao(); }},
        {"BtAberturaDia",
         {},
         [] {
             AbreOperacaoCaixa(2);
             return false;
         }},
        {"BtAutentica", {}, [this] { return Autenticacao(); }},
        {"BtAbreGaveta", {}, [] { return FuncoesEcf::AbreGaveta(); }},
        {"BtDavImpFiscal", Registrado(Dialogos::ImprimeDAVImpFiscal), AbreEFica(Dialogos::ImprimeDAVImpFiscal)},
    };
}

// Recharge and the cheque's cancellation are the client's own; the table shows them only
// with the SiTef library.
std::vector<TFFunEcf::Destino> TFFunEcf::DestinosTef()
{
    return {
        {"BtAdminTEF", Registrado(DialogosFechamento::FuncoesAdministrativasTef),
         AbreTef(DialogosFechamento::FuncoesAdministrativasTef)},
        {"BtCancTEF", Registrado(DialogosFechamento::CancelamentoTef), AbreTef(DialogosFechamento::CancelamentoTef)},
        {"BtRecargaCelular", TemTef, [] { return FuncoesEcf::RecargaCelular(); }},
        {"BtCancCheque", TemTef, [] { return FuncoesEcf::CancelaChequeTef(); }},
        {"BtPagtosDiversos", Registrado(DialogosFechamento::PagamentosDiversosTef),
         AbreTef(DialogosFechamento::PagamentosDiversosTef)},
    };
}

std::vector<TFFunEcf::Destino> TFFunEcf::DestinosOutras()
{
    return {
        {"BtEstornoFarma", Registrado(DialogosFechamento::InformaEstorno),
         [] {
             EstornoFarmaciaPopular();
             return false;
         }},
        {"BtMenuFiscal", Registrado(Dialogos::MenuFiscal), [] { return FuncoesEcf::MenuFiscal(); }},
        // A consultation by the issuer's CPF/CNPJ alone: the cheque is empty.
        {"BtConsultaCheque", Registrado(DialogosFechamento::ConsultaChequeCDL),
         [] {
             TCheque cheque;
             DialogosFechamento::ConsultaChequeCDL.Abre(cheque, TParametrosCDL::DosParametros(*ParamsEcf()));
             return false;
         }},
        {"BtReceber", Registrado(DialogosFechamento::ConsultaReceber),
         [] {
             if (!LiberaFuncao(&TOperador::GetBaixaReceber,
                               QStringLiteral("Você não tem permissão para usar esta função !")))
                 return false;
             DialogosFechamento::ConsultaReceber.Abre();
             return true;
         }},
        {"BtDoacoes", Registrado(DialogosFechamento::Doacoes), AbreEFica(DialogosFechamento::Doacoes)},
        {"BtOk", {}, [] { return true; }},
    };
}

bool TFFunEcf::ReducaoZ()
{
    AcoesReducaoZ acoes;
    acoes.escolheArquivo = escolheArquivo_;
    acoes.aberturaDia = [] { DialogosFechamento::OperacaoCaixa.Abre(2); };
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
            botao->setAutoDefault(false);
            grade->addWidget(botao, i / 4, i % 4);
            botoes_.insert(botao->objectName(), botao);
            ++i;
        }
        layout->addWidget(rotulo);
        layout->addWidget(aba);
    }
    // Why the functions greyed are: the menu offers nothing without saying.
    auto* motivo = new QLabel(painel_);
    motivo->setObjectName(QStringLiteral("LbMotivo"));
    motivo->setWordWrap(true);
    motivo->hide();
    layout->addWidget(motivo);
    auto* ok = new QPushButton(QStringLiteral("F4 - Ok"), painel_);
    ok->setObjectName(QStringLiteral("BtOk"));
    ok->setAutoDefault(false);
    botoes_.insert(ok->objectName(), ok);
    layout->addWidget(ok);
}

void TFFunEcf::Liga(const QString& nome, std::function<bool()> acao)
{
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
        const auto libera = qScopeGuard([this] {
            painel_->setEnabled(true);
            emExecucao_ = false;
        });
        fecha = acao();
    }
    if (fecha)
        accept();
    else if (botao->isVisible())
        botao->setFocus();
}

void TFFunEcf::ConfiguraBotoes()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    EstadoFuncoesEcf estado;
    estado.cupomAberto = ControlePDV()->GetCupomAberto();
    estado.cupomNaoGravado = ControlePDV()->GetCupomNaoGravado();
    estado.pedidoImportado = enc && DavImportado(enc->GetPedido());
    estado.orcamentoImportado = enc && DavImportado(enc->GetOrcamento());
    LeRecursosImpressora(estado, *ImpressoraFiscal());
    // A button the table gives no condition to is not one that waits on another part.
    estado.destinoDisponivel = [this](const QString& botao) {
        const auto disponivel = disponiveis_.constFind(botao);
        return disponivel != disponiveis_.cend() && (*disponivel)();
    };
    const QHash<QString, EstadoBotao> quadro = ::ConfiguraBotoes(estado, *ParamsEcf());
    for (auto it = quadro.begin(); it != quadro.end(); ++it) {
        if (QWidget* w = findChild<QWidget*>(it.key())) {
            w->setVisible(it->visivel);
            w->setEnabled(it->habilitado);
        }
    }
    auto* motivo = findChild<QLabel*>(QStringLiteral("LbMotivo"));
    motivo->setText(MotivoFuncoesIndisponiveis(estado));
    motivo->setVisible(!motivo->text().isEmpty());
}

bool TFFunEcf::Autenticacao()
{
    MensagemStatus(33);
    const double valor = DialogosFechamento::InformaValorAutenticacao.Abre();
    return FuncoesEcf::Autenticacao(valor, espera_);
}

void TFFunEcf::showEvent(QShowEvent* evento)
{
    if (!mostrado_) {
        mostrado_ = true;
        ConfiguraBotoes();
        // The window was sized with every button; it shrinks to the ones this till offers.
        adjustSize();
        // The reason wraps to the width the buttons give it, and the window grows to hold it.
        if (auto* motivo = findChild<QLabel*>(QStringLiteral("LbMotivo")); motivo->isVisibleTo(this)) {
            motivo->setFixedHeight(motivo->heightForWidth(motivo->width()));
            adjustSize();
        }
        move(x(), 40);
        MensagemStatus(15);
        // The first button is the Z reduction, which ends the fiscal day: the menu opens on
        // the one that only closes it.
        botoes_.value(QStringLiteral("BtOk"))->setFocus();
    }
    PosDialog::showEvent(evento);
}

// Every letter of "Estorno" and "TrnCentre" underlines another function already: the two
// take function keys, F7 being the sale screen's key of the benefit card too. The captions
// stay the shop's own words; the README names the keys. Each reaches its function only
// while its button is offered. While a function runs, the keys wait: an Esc must not close
// the menu under it.
bool TFFunEcf::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && emExecucao_)
        return true;
    if (evento->type() == QEvent::KeyPress) {
        static const QHash<int, QString> teclas{{Qt::Key_F9, QStringLiteral("BtEstornoFarma")},
                                                {Qt::Key_F7, QStringLiteral("btCancNovartis")}};
        const auto tecla = teclas.constFind(static_cast<QKeyEvent*>(evento)->key());
        if (tecla != teclas.cend()) {
            QPushButton* botao = botoes_.value(*tecla);
            if (botao->isVisible() && botao->isEnabled())
                botao->click();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFFunEcf::Executa(QWidget* dono, TTeclasFuncao* teclas)
{
    TFFunEcf menu(dono, teclas);
    menu.Executa();
}
