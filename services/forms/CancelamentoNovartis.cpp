/*
 * Collects the kind of transaction, kind of cancellation, operator and NSU, and hands them to
 * TCancelamentoNovartis, which carries out the cancellation. Field checks and the confirmation
 * both read the controls through Dados(), so they judge the same values. The transaction's radio
 * buttons decide whether the kind of cancellation can be chosen. The end of the unit registers the
 * functions that open the benefit-card dialogs; two of them go through a wrapper that turns an
 * unreadable operator table into a message.
 */
#include "services/forms/CancelamentoNovartis.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "services/ClassNovartis.h"
#include "services/forms/DadosComplementaresNovartis.h"
#include "services/forms/OperadoraNovartis.h"
#include "services/forms/PesqDescProdCancNovartis.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TFCancelamentoNovartis::TFCancelamentoNovartis(TCartaoNovartisTrnCentre& beneficio, TCartaoNovartisTrnCentre& pagamento,
                                               QWidget* parent)
    : PosDialog(parent), cancelamento_(beneficio, pagamento, ParamsEcf()->LocalConfig.PDV, ImprimeDuasViasRegistradas)
{
    setObjectName(QStringLiteral("FCancelamentoNovartis"));
    setWindowTitle(QStringLiteral("Cancelamento TrnCentre"));
    // Read before any control is created: if the table cannot be read, the exception leaves the
    // constructor here and the dialog never appears.
    const TColecaoOperadoras operadoras = TCartaoNovartisTrnCentre::LeOperadoras();
    CriaGrupos();
    CbOperadora = ListaOperadoras(this, operadoras);
    EdtNsu = NovoCampo(this, "EdtNsu", kTamanhoNsuNovartis);

    auto* informacoes = new QGroupBox(QStringLiteral("Informações da transação a ser cancelada:"), this);
    informacoes->setObjectName(QStringLiteral("GbInformacoes"));
    auto* campos = new QVBoxLayout(informacoes);
    campos->addWidget(new QLabel(QStringLiteral("Operadora:"), informacoes));
    campos->addWidget(CbOperadora);
    campos->addWidget(new QLabel(QStringLiteral("NSU da transação:"), informacoes));
    campos->addWidget(EdtNsu);
    CbOperadora->setParent(informacoes);
    EdtNsu->setParent(informacoes);
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(RgTipoTransacao);
    grupos->addWidget(RgTipoCancelamento);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grupos);
    layout->addWidget(informacoes);
    layout->addLayout(botoes);

    // Each check pairs a field with the widget that gets the focus when it fails; the two groups
    // name one of their radio buttons, since the box itself takes no input.
    DefineVerificacao(RgTipoTransacao, [this] { return Verifica(CampoCancelamentoNovartis::Transacao, RbBeneficio); });
    DefineVerificacao(RgTipoCancelamento,
                      [this] { return Verifica(CampoCancelamentoNovartis::Cancelamento, RbTotal); });
    DefineVerificacao(CbOperadora, [this] { return Verifica(CampoCancelamentoNovartis::Operadora, CbOperadora); });
    DefineVerificacao(EdtNsu, [this] { return Verifica(CampoCancelamentoNovartis::Nsu, EdtNsu); });
    connect(ok, &QPushButton::clicked, this, &TFCancelamentoNovartis::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    RbBeneficio->setFocus();
}

// Builds both radio groups with one local function, which returns the box and stores the two
// buttons in the members passed by reference.
void TFCancelamentoNovartis::CriaGrupos()
{
    const auto grupo = [this](const char* nome, const QString& titulo, QRadioButton*& a, const char* nomeA,
                              const QString& textoA, QRadioButton*& b, const char* nomeB, const QString& textoB) {
        // Radio buttons exclude one another among children of the same parent. Giving each pair
        // its own box as parent keeps the two choices independent.
        auto* g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nome));
        a = new QRadioButton(textoA, g);
        a->setObjectName(QLatin1String(nomeA));
        b = new QRadioButton(textoB, g);
        b->setObjectName(QLatin1String(nomeB));
        auto* l = new QVBoxLayout(g);
        l->addWidget(a);
        l->addWidget(b);
        return g;
    };
    RgTipoTransacao = grupo("RgTipoTransacao", QStringLiteral("Tipo da transação"), RbBeneficio, "RbBeneficio",
                            QStringLiteral("Benefício"), RbPagamento, "RbPagamento", QStringLiteral("Pagamento"));
    RgTipoCancelamento = grupo("RgTipoCancelamento", QStringLiteral("Tipo cancelamento"), RbParcial, "RbParcial",
                               QStringLiteral("Parcial"), RbTotal, "RbTotal", QStringLiteral("Total"));
    // Starts on a whole cancellation of a benefit sale, so neither group is without a choice when
    // the dialog opens.
    RbBeneficio->setChecked(true);
    RbTotal->setChecked(true);
    // Offered once the transaction's type was looked at, and only for a benefit sale.
    RgTipoCancelamento->setEnabled(false);
    // clicked comes from the user's action and not from setChecked, so the defaults set above do
    // not trigger it.
    for (QRadioButton* rb : {RbBeneficio, RbPagamento})
        connect(rb, &QRadioButton::clicked, this, &TFCancelamentoNovartis::HabilitaCancelamento);
}

void TFCancelamentoNovartis::HabilitaCancelamento()
{
    // Disabling the box also disables its two buttons but leaves their check as it was, so Dados()
    // still reports Total or Parcial for a payment.
    RgTipoCancelamento->setEnabled(RbBeneficio->isChecked());
}

// Entering the transaction's group (and moving within it by arrows) decides the other group.
bool TFCancelamentoNovartis::eventFilter(QObject* alvo, QEvent* evento)
{
    // The base class handles the event first and its answer is returned unchanged; this override
    // only observes. On a key's release the arrow pressed has already moved the check, so
    // isChecked() gives the new choice.
    const bool resultado = PosDialog::eventFilter(alvo, evento);
    if ((alvo == RbBeneficio || alvo == RbPagamento)
        && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::KeyRelease))
        HabilitaCancelamento();
    return resultado;
}

// Takes a fresh copy of the controls at each call. A group with no button checked maps to Nenhuma
// or Nenhum, leaving the checks to judge it.
DadosCancelamentoNovartis TFCancelamentoNovartis::Dados() const
{
    DadosCancelamentoNovartis d;
    d.transacao = RbBeneficio->isChecked()   ? TransacaoNovartis::Beneficio
                  : RbPagamento->isChecked() ? TransacaoNovartis::Pagamento
                                             : TransacaoNovartis::Nenhuma;
    d.cancelamento = RbParcial->isChecked() ? TipoCancelamentoNovartis::Parcial
                     : RbTotal->isChecked() ? TipoCancelamentoNovartis::Total
                                            : TipoCancelamentoNovartis::Nenhum;
    d.operadora = CbOperadora->currentText();
    d.nsu = EdtNsu->text();
    return d;
}

// The rule returns a text when the field is wrong and nothing when it is right. It receives all
// the data, not just the field's own value, so a rule can depend on another choice.
bool TFCancelamentoNovartis::Verifica(CampoCancelamentoNovartis campo, QWidget* foco)
{
    const std::optional<QString> falha = VerificaCampoCancelamento(campo, Dados());
    if (!falha)
        return true;
    MostraMensagem(*falha, mtAlerta);
    foco->setFocus();
    return false;
}

bool TFCancelamentoNovartis::PodeConfirmar()
{
    // The product list is passed as a function, so its dialog is built only if Executa calls for
    // it; whatever SelecionaProdutos answers goes back to Executa.
    return cancelamento_.Executa(Dados(), [this] {
        TFPesqDescProdCancNovartis produtos(this);
        return produtos.SelecionaProdutos();
    });
}

namespace {

// Gives null both for no card and for a card of another class, so callers need a single test for
// either case.
TCartaoNovartisTrnCentre* ClienteTrnCentre(TCartaoNovartis* cartao)
{
    return dynamic_cast<TCartaoNovartisTrnCentre*>(cartao);
}

// A missing operator table keeps the dialog from opening: its text is shown.
template <class F> auto ComTabelaOperadoras(F abre) -> decltype(abre())
{
    // After a failure the answer is a default value of whatever type abre returns: an empty
    // optional for the card data, 0 for the cancellation. That type therefore cannot be void.
    // Exceptions of other types pass through.
    try {
        return abre();
    } catch (const ErroOperadorasNovartis& e) {
        const QString texto = QString::fromStdString(e.what());
        EscreveLog(texto);
        MostraMensagem(texto, mtErro);
        return {};
    }
}

} // namespace

// Must run before one of these openings is used. Each registered function builds its dialog on the
// stack at every call, with the window active at that moment as parent, so nothing typed is
// carried over from one opening to the next.
void RegistraDialogosNovartis()
{
    DialogosNovartis::SolicitaDadosCartao.Registra([](TCartaoNovartisTrnCentre& cliente) {
        // The declared return type is what makes the wrapper answer an empty optional when the
        // table is unreadable. Capturing cliente by reference is enough because the wrapper calls
        // the function before returning.
        return ComTabelaOperadoras([&cliente]() -> std::optional<TDadosCartaoNovartis> {
            TFOperadoraNovartis dialogo(cliente, QApplication::activeWindow());
            return dialogo.InformaDadosCartao();
        });
    });
    DialogosNovartis::SolicitaDadosComplementares.Registra([](const TCamposAdicionais& campos) {
        TFDadosComplementaresNovartis dialogo(QApplication::activeWindow());
        return dialogo.InformaDados(campos);
    });
    DialogosFechamento::CancelamentoNovartis.Registra([] {
        // Both cards are looked up at each opening rather than at registration, so the dialog
        // works with the ones the till holds at that time.
        TCartaoNovartisTrnCentre* beneficio = ClienteTrnCentre(ControlePDV()->CartaoNovartis());
        TCartaoNovartisTrnCentre* pagamento = ClienteTrnCentre(ControlePDV()->CartaoNovartisPagamento());
        // Both are required even though one cancellation concerns a single kind of transaction,
        // because the dialog takes references to the two and lets the operator choose afterwards.
        if (!beneficio || !pagamento) {
            MostraMensagem(QStringLiteral("O cartão de benefícios TrnCentre não está configurado neste PDV."),
                           mtAlerta);
            return;
        }
        ComTabelaOperadoras([&] {
            TFCancelamentoNovartis dialogo(*beneficio, *pagamento, QApplication::activeWindow());
            dialogo.Executa();
            // The value is not used; it gives the wrapper a type it can default on failure.
            return 0;
        });
    });
}
