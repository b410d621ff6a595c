/*
 * Asks for a customer code and returns it to the caller of InformaCliente(). The box's check,
 * ConfereCodigo(), takes the code from the typing or from the customer search, and BuscaCliente()
 * confirms either one in the database before showing the name. Limpa() empties code and name
 * together, so a name is not left beside an empty code.
 */
#include "fuel/forms/InfClienteVendaContrato.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInfClienteVendaContrato::TFInfClienteVendaContrato(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FInfClienteVendaContrato"));
    setWindowTitle(QStringLiteral("Informa cliente do contrato"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Código do cliente"), this));
    EdtCodCliente = NovoCampo(this, "EdtCodCliente", 8);
    EdtCodCliente->setAlignment(Qt::AlignRight);
    layout->addWidget(EdtCodCliente);
    LblNomeCliente = new QLabel(this);
    LblNomeCliente->setObjectName(QStringLiteral("LblNomeCliente"));
    LblNomeCliente->setMinimumWidth(320);
    layout->addWidget(LblNomeCliente);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* botao : {BtOk, BtLimpar, BtSair})
        botoes->addWidget(botao);
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFInfClienteVendaContrato::Ok);
    connect(BtLimpar, &QPushButton::clicked, this, &TFInfClienteVendaContrato::Limpa);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    // The check is handed to PosDialog, which decides when to run it; its answer tells whether the
    // box may be left.
    DefineVerificacao(EdtCodCliente, [this] { return ConfereCodigo(); });
    EdtCodCliente->setFocus();
}

// The search opens only when the empty box is left with Enter; OK with an empty box
// simply gives no customer.
bool TFInfClienteVendaContrato::ConfereCodigo()
{
    QString codigo = EdtCodCliente->text().trimmed();
    if (codigo.isEmpty()) {
        // Both the main Enter key and the keypad's count. Any other way out lets the empty box
        // pass.
        if (UltimaTecla() != Qt::Key_Return && UltimaTecla() != Qt::Key_Enter)
            return true;
        codigo = DialogosFechamento::PesquisaClienteEncerramento.Abre().trimmed();
        // A search closed without a choice fails the check, as an unknown code does.
        if (codigo.isEmpty())
            return false;
    }
    return BuscaCliente(codigo);
}

bool TFInfClienteVendaContrato::BuscaCliente(const QString& codigo)
{
    const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente) {
        // The rejected code is wiped together with the name of a customer found earlier, and the
        // focus returns for a new entry.
        Limpa();
        EdtCodCliente->setFocus();
        return false;
    }
    // The box takes the code as the record holds it, which may differ from what was typed, and
    // InformaCliente() returns that text.
    EdtCodCliente->setText(cliente->GetCodCliente());
    LblNomeCliente->setText(cliente->GetNome());
    return true; // Enter then moves on to OK, the next control
}

void TFInfClienteVendaContrato::Limpa()
{
    EdtCodCliente->clear();
    LblNomeCliente->clear();
}

QString TFInfClienteVendaContrato::InformaCliente(QWidget* dono)
{
    TFInfClienteVendaContrato dialogo(dono);
    // Confirming with an empty box also yields an empty text, so the caller cannot tell it from
    // leaving without OK.
    if (!dialogo.Executa())
        return QString();
    return dialogo.EdtCodCliente->text().trimmed();
}
