/*
 * Moves the item's data into the fields, runs what was typed through SerialRules and hands an
 * accepted entry back as a new TSerial. The constructor lets PreparaCampos decide which fields are
 * open and how the contract field is labelled. PodeConfirmar and InformaSerial both read the
 * inputs through Campos, and a refused check ends in Recusa, which puts the focus on the field the
 * rules point at. The form holds the product by reference, so the product must outlive it.
 */
#include "closing/pesquisas/forms/Serial.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/registros/classProduto.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFSerial::TFSerial(TProduto& item, QWidget* parent) : PosDialog(parent), item_(item)
{
    setObjectName(QStringLiteral("FSerial"));
    setWindowTitle(QStringLiteral("Informe o Serial"));
    EdtProduto = NovoCampo(this, "EdtProduto");
    EdtProduto->setReadOnly(true);
    EdtProduto->setFocusPolicy(Qt::NoFocus);
    EdtSerial = NovoCampo(this, "EdtSerial", 20);
    EdtFone = NovoCampo(this, "EdtFone");
    // Blanks shown as "_" and read back as spaces, so the text keeps its positions.
    EdtFone->setInputMask(QStringLiteral("(00)0000-0000;_"));
    EdtContrato = NovoCampo(this, "EdtContrato");
    LbContrato = new QLabel(this);
    LbContrato->setObjectName(QStringLiteral("LbContrato"));
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    connect(BtOk, &QPushButton::clicked, this, &TFSerial::Ok);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Produto:"), EdtProduto);
    campos->addRow(QStringLiteral("Serial:"), EdtSerial);
    campos->addRow(QStringLiteral("Telefone:"), EdtFone);
    campos->addRow(LbContrato, EdtContrato);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(460, 190);

    EdtProduto->setText(item.GetDescricao());
    if (const TSerial* atual = item.GetSerial())
        EdtSerial->setText(atual->GetNumSerie());
    const TPreparacaoSerial p = SerialRules(item, *ColProdutos(), *ParamsEcf()).PreparaCampos();
    // The limit goes in before the contract text, since QLineEdit cuts whatever exceeds its
    // maximum length.
    EdtContrato->setMaxLength(p.tamanhoContrato);
    LbContrato->setText(p.rotuloContrato);
    EdtFone->setEnabled(p.telefoneEContrato);
    EdtContrato->setEnabled(p.telefoneEContrato);
    EdtSerial->setEnabled(p.serial);
    if (!p.telefone.isEmpty())
        EdtFone->setText(p.telefone);
    if (!p.contrato.isEmpty())
        EdtContrato->setText(p.contrato);
}

TCamposSerial TFSerial::Campos() const
{
    // With a mask, text() would drop the blanks. Typing 112345 displays "(11)2345-____", which
    // leaves here as 13 characters ending in four spaces. An untouched phone is therefore not an
    // empty string.
    QString fone = EdtFone->displayText();
    fone.replace(u'_', u' ');
    return {EdtSerial->text(), fone, EdtContrato->text()};
}

std::unique_ptr<TSerial> TFSerial::InformaSerial()
{
    if (!Executa())
        return nullptr;
    const TCamposSerial c = Campos();
    auto serial = std::make_unique<TSerial>();
    serial->SetNumSerie(c.serial);
    serial->SetTelefone(c.telefone);
    // One input serves both cases: its text goes to the authorisation or to the contract, and the
    // other is left unset.
    if (item_.EhRefidelizacao())
        serial->SetAutorizacaoFidelizacao(c.contrato);
    else
        serial->SetContrato(c.contrato);
    return serial;
}

// Needs the same SerialRules object that just refused, because Foco is read from it. The constant
// false lets callers write "check || Recusa". Only a refused serial is erased; phone and contract
// keep their text for correction.
bool TFSerial::Recusa(SerialRules& regras)
{
    switch (regras.Foco()) {
    case CampoSerial::Serial:
        EdtSerial->clear();
        EdtSerial->setFocus();
        break;
    case CampoSerial::Telefone:
        EdtFone->setFocus();
        break;
    case CampoSerial::Contrato:
        EdtContrato->setFocus();
        break;
    case CampoSerial::Nenhum:
        break;
    }
    return false;
}

bool TFSerial::PodeConfirmar()
{
    SerialRules regras(item_, *ColProdutos(), *ParamsEcf());
    const TCamposSerial campos = Campos();
    // Services and portability skip the stock lookup.
    if (regras.EhServico() || regras.EhPortabilidade())
        return regras.ValidaOperacao(campos) || Recusa(regras);
    bool emEstoque = false;
    {
        // The destructor restores the cursor even if ValidaSerial throws, and does so before
        // Recusa runs.
        struct CursorEspera {
            CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
            ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
        } espera;
        emEstoque = regras.ValidaSerial(campos.serial.trimmed());
    }
    if (!emEstoque)
        return Recusa(regras);
    // For this sale type an accepted serial is enough; ValidaOperacao is not run.
    if (item_.GetCodTVenda() == QLatin1String("1099"))
        return true;
    return regras.ValidaOperacao(campos) || Recusa(regras);
}

void TFSerial::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    if (item_.GetSerial() && !item_.GetSerial()->GetNumSerie().isEmpty() && EdtFone->isEnabled())
        EdtFone->setFocus();
    else if (EdtSerial->isEnabled())
        EdtSerial->setFocus();
}

void TFSerial::reject()
{
    // Only the serial decides: with a phone typed but no serial, the dialog closes at once.
    if (EdtSerial->text().isEmpty()) {
        PosDialog::reject();
        return;
    }
    EdtSerial->clear();
    EdtFone->clear();
    EdtContrato->clear();
    EdtSerial->setFocus();
}
