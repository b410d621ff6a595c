/*
 * Lets the operator pick a card network and runs one TEF function on it, administrative or payment
 * according to the type given. The typed code is checked through funcao_, replaced by the code of
 * the card found, and handed to the same funcao_ when the dialog is confirmed. While the function
 * runs the controls are off, and the cancel button's enabled state doubles as the "running" flag
 * that done() consults before closing.
 */
#include "services/forms/AdminTef.h"

#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "services/forms/EsperaTef.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// funcao_ is built from *espera_, so espera_ must stay declared before it in the class: members
// are initialised in declaration order, not in the order of this list.
TFAdminTEF::TFAdminTEF(TFuncaoTef::Tipo tipo, std::unique_ptr<ITemporizadorEspera> espera, QWidget* parent)
    : PosDialog(parent), tipo_(tipo), espera_(OuEventos(std::move(espera))), funcao_(tipo, *espera_)
{
    const bool administrativa = tipo == TFuncaoTef::Tipo::Administrativa;
    setObjectName(administrativa ? QStringLiteral("FAdminTEF") : QStringLiteral("FPagamentosTEF"));
    setWindowTitle(administrativa ? QStringLiteral("Funções Administrativas")
                                  : QStringLiteral("Pagamentos Diversos TEF"));
    CodAdm = NovoCampo(this, "CodAdm", 4);
    MostraAdm = new QComboBox(this);
    MostraAdm->setObjectName(QStringLiteral("MostraAdm"));
    redes_ = new CodeLookupWidget(CodAdm, MostraAdm);
    // Parenting hands the lookup to the dialog, which deletes it along with the other children.
    redes_->setParent(this);
    redes_->Configura(DmPdvFisc()->ConfiguraLookupCartoes());
    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("C&ancelar"));

    auto* rede = new QHBoxLayout;
    rede->addWidget(CodAdm);
    rede->addWidget(MostraAdm, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe a Administradora:"), this));
    layout->addLayout(rede);
    layout->addLayout(botoes);
    setMinimumSize(310, 147);

    DefineVerificacao(CodAdm, [this] { return CodAdmExit(); });
    connect(btOk, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btCanc, &QPushButton::clicked, this, [this] { reject(); });
    CodAdm->setFocus();
}

TFAdminTEF::~TFAdminTEF() = default;

// Check of the code field. A true answer from redes_->Enter() ends it with false before the code
// is validated; a code not found puts the focus back on the field.
bool TFAdminTEF::CodAdmExit()
{
    if (redes_->Enter())
        return false;
    if (funcao_.Valida(CodAdm->text()) != TFuncaoTef::Validacao::Encontrado) {
        CodAdm->setFocus();
        return false;
    }
    // Reached only after a successful validation, which is what makes Cartao() usable here; the
    // rewritten text is what PodeConfirmar later passes on.
    CodAdm->setText(funcao_.Cartao()->GetCodConvenio());
    return true;
}

void TFAdminTEF::Habilita(bool habilita)
{
    for (QWidget* w : {static_cast<QWidget*>(btOk), static_cast<QWidget*>(btCanc), static_cast<QWidget*>(CodAdm),
                       static_cast<QWidget*>(MostraAdm)})
        w->setEnabled(habilita);
}

// The controls stay off while the function runs; a network gone meanwhile leaves the
// dialog usable again on the code.
bool TFAdminTEF::PodeConfirmar()
{
    // Declared outside the block because the block must end first: its guard turns the controls on
    // again, and a disabled field could not take the focus set below.
    bool fecha = false;
    {
        Habilita(false);
        // Also when the function raises: with its cancel button off the dialog could not close.
        const auto reabilita = qScopeGuard([this] { Habilita(true); });
        fecha = funcao_.Executa(CodAdm->text());
    }
    if (!fecha)
        CodAdm->setFocus();
    return fecha;
}

void TFAdminTEF::done(int resultado)
{
    // Esc and the close box also arrive here through reject(), so this one test covers every way
    // of closing during a run. It comes first so that a refused close leaves the status line
    // alone.
    if (!btCanc->isEnabled())
        return;
    if (tipo_ == TFuncaoTef::Tipo::Administrativa)
        MensagemStatus(kStatusFuncoesEcf);
    PosDialog::done(resultado);
}
