/*
 * Looks up an order or quote by number, shows its data in display fields and prints it on
 * confirmation. The rules object regras_ does the loading and printing, while the dialog moves its
 * results to the screen. edtCodDAVExit is registered as the check of the number field and must
 * accept the number before it counts as loaded. Emptying the number also empties the displayed
 * data, through the field's textChanged signal.
 */
#include "fiscal/forms/ImprimeDAVImpFiscal.h"

#include "closing/importacoes/forms/ImportacaoDialogo.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFImprimeDAVImpFiscal::TFImprimeDAVImpFiscal(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FImprimeDAVImpFiscal"));
    setWindowTitle(QStringLiteral("Impressão de DAV"));
    DefineTeclaOk(Qt::Key_F12);
    edtCodDAV = NovoCampo(this, "edtCodDAV", 8);
    edtCliente = NovoCampoExibicao(this, "edtCliente");
    edtDataDAV = NovoCampoExibicao(this, "edtDataDAV");
    edtDataDAV->setInputMask(QStringLiteral("99/99/9999;_"));
    edtValorTotal = NovoValor(this, "edtValorTotal", 2, true);
    edtQuantidade = NovoValor(this, "edtQuantidade", 2, true);
    edtGrupoProduto = NovoCampoExibicao(this, "edtGrupoProduto");
    edtCodPrazo = NovoCampoExibicao(this, "edtCodPrazo");
    edtMostraPrazo = new QComboBox(this);
    edtMostraPrazo->setObjectName(QStringLiteral("edtMostraPrazo"));
    edtMostraPrazo->setEnabled(false);
    edtCPF_CNPJ = NovoCampoExibicao(this, "edtCPF_CNPJ");
    btOk = NovoBotao(this, "btOk", QStringLiteral("F12 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("&Cancelar"));
    // Ties the payment-term code to its disabled combo box; Mostra writes only the code field.
    prazos_ = new CodeLookupWidget(edtCodPrazo, edtMostraPrazo);
    // The data module must be available before the dialog is created, since the lookup's
    // configuration comes from it.
    prazos_->Configura(DmPdvFisc()->ConfiguraLookupCondPag());

    auto* grade = new QGridLayout;
    int linha = 0;
    // Adds one labelled row and advances the row counter. A lone field spans columns 1 and 2; with
    // a companion, the field takes column 1 and the companion column 2, as with the number and its
    // date in row 0.
    const auto poe = [&](const QString& rotulo, QWidget* campo, QWidget* outro = nullptr) {
        grade->addWidget(new QLabel(rotulo, this), linha, 0);
        grade->addWidget(campo, linha, 1, 1, outro ? 1 : 2);
        if (outro)
            grade->addWidget(outro, linha, 2);
        ++linha;
    };
    poe(TImprimeDAVImpFiscal::TrabalhaComPedidos() ? QStringLiteral("Pedido:") : QStringLiteral("Orçamento:"),
        edtCodDAV, edtDataDAV);
    poe(QStringLiteral("Cliente:"), edtCliente);
    poe(QStringLiteral("CPF/CNPJ:"), edtCPF_CNPJ);
    poe(QStringLiteral("Valor Total:"), edtValorTotal);
    poe(QStringLiteral("Núm. de Itens:"), edtQuantidade);
    poe(QStringLiteral("Prazo:"), edtCodPrazo, edtMostraPrazo);
    poe(QStringLiteral("Grupos Produtos:"), edtGrupoProduto);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    resize(560, 260);

    connect(btOk, &QPushButton::clicked, this, &PosDialog::Ok);
    connect(btCanc, &QPushButton::clicked, this, &TFImprimeDAVImpFiscal::btCancClick);
    // textChanged also fires for changes made by code, so the clear() calls below reach
    // edtCodDAVChange as well.
    connect(edtCodDAV, &QLineEdit::textChanged, this, &TFImprimeDAVImpFiscal::edtCodDAVChange);
    DefineAtalho(QLatin1Char('O'), [this] { Ok(); });
    DefineAtalho(QLatin1Char('C'), [this] { btCancClick(); });
    DefineVerificacao(edtCodDAV, [this] { return edtCodDAVExit(); });
    edtCodDAV->setFocus();
}

void TFImprimeDAVImpFiscal::PHabilitaCampos(bool habilitados)
{
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(edtCodDAV), static_cast<QWidget*>(btOk), static_cast<QWidget*>(btCanc)})
        w->setEnabled(habilitados);
}

// A default-constructed TDAVExibido is what the callers pass to reset the display.
void TFImprimeDAVImpFiscal::Mostra(const TDAVExibido& dav)
{
    edtCliente->setText(dav.cliente);
    edtDataDAV->setText(dav.data);
    edtValorTotal->SetValue(dav.total);
    edtCodPrazo->setText(dav.codPrazo);
    edtCPF_CNPJ->setText(dav.documento);
    edtQuantidade->SetValue(dav.itens);
    edtGrupoProduto->setText(dav.grupos);
}

// Loads the typed number and returns true only when a document was loaded; the other outcomes put
// the focus back in the field and return false.
bool TFImprimeDAVImpFiscal::edtCodDAVExit()
{
    switch (regras_.Carrega(edtCodDAV->text())) {
    case TImprimeDAVImpFiscal::TCarga::Carregado:
        // The number held by the rules replaces the typed text, so the field shows the document in
        // the form it was loaded.
        edtCodDAV->setText(regras_.Exibido().numero);
        Mostra(regras_.Exibido());
        return true;
    case TImprimeDAVImpFiscal::TCarga::NaoEncontrado:
        edtCodDAV->clear();
        // Called explicitly because clear() on a field that is already empty sends no textChanged,
        // and the old data would remain.
        Mostra(TDAVExibido());
        break;
    case TImprimeDAVImpFiscal::TCarga::SemItens:
        // The number stays in the field for correction; of the displayed data, only the customer
        // and the date are emptied here.
        PHabilitaCampos(true);
        edtCliente->clear();
        edtDataDAV->clear();
        break;
    // Nothing on the screen changes; only the focus returns to the number.
    case TImprimeDAVImpFiscal::TCarga::Mantida:
        break;
    }
    edtCodDAV->setFocus();
    return false;
}

void TFImprimeDAVImpFiscal::edtCodDAVChange(const QString& texto)
{
    // Acts only on an empty field, so displayed data stays while another number is being typed
    // over it.
    if (texto.isEmpty())
        Mostra(TDAVExibido());
}

bool TFImprimeDAVImpFiscal::PodeConfirmar()
{
    // Prints what regras_ holds, so a successful load has to come first; the result decides
    // whether the confirmation goes through.
    return regras_.Imprime();
}

void TFImprimeDAVImpFiscal::btCancClick()
{
    // Clearing first also resets the displayed document through textChanged, before the dialog
    // closes as rejected.
    edtCodDAV->clear();
    reject();
}
