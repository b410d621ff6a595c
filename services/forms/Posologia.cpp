/*
 * Asks for the dose of one item and accepts it only when the Farmácia Popular rule agrees with it,
 * given the requested quantity handed to the constructor. Verifica is registered as the check of
 * the dose box and does the refusing; InformaPosologia rounds the value in the same way, so the
 * number returned is the number that was checked. The bar code and description are shown only to
 * identify the product.
 */
#include "services/forms/Posologia.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classProduto.h"
#include "services/RegrasFarmaciaPopular.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

TFPosologia::TFPosologia(const QString& unidade, const QString& codBarras, const QString& descricao, double solicitada,
                         QWidget* parent)
    : PosDialog(parent), solicitada_(solicitada)
{
    setObjectName(QStringLiteral("FPosologia"));
    setWindowTitle(QStringLiteral("Posologia"));
    EdtPosologia = NovoValor(this, "EdtPosologia", 0);
    // The lower bound lies far below zero, so this limit does not stop a negative dose; judging it
    // is left to Verifica.
    EdtPosologia->SetMinValue(-999999);
    LblUnidade = new QLabel(unidade, this);
    LblUnidade->setObjectName(QStringLiteral("LblUnidade"));
    EdtCodBarras = NovoCampo(this, "EdtCodBarras");
    EdtCodBarras->setText(codBarras);
    EdtDescricao = NovoCampo(this, "EdtDescricao");
    EdtDescricao->setText(descricao);
    for (QLineEdit* e : {EdtCodBarras, EdtDescricao}) {
        // Read-only and out of the Tab order, which leaves the dose as the only box that takes
        // typing.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Informe a posologia do produto"), this), 0, 0, 1, 2);
    grade->addWidget(EdtPosologia, 1, 0);
    grade->addWidget(LblUnidade, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Cód. barras"), this), 2, 0);
    grade->addWidget(EdtCodBarras, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Descrição"), this), 3, 0);
    grade->addWidget(EdtDescricao, 3, 1);

    BtConfirmar = NovoBotao(this, "BtConfirmar", QStringLiteral("C&onfirmar - F4"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar - F5"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtConfirmar);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    setMinimumWidth(460);

    DefineVerificacao(EdtPosologia, [this] { return Verifica(); });
    connect(BtConfirmar, &QPushButton::clicked, this, &TFPosologia::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    EdtPosologia->setFocus();
}

double TFPosologia::QuantidadeSolicitada(const QString& codProd)
{
    const TProduto* item = ColProdutos()->LocalizaProduto(codProd);
    return item ? item->GetQuantidade() : 0.0;
}

bool TFPosologia::Verifica()
{
    // The rule gets a whole number, with halves rounded away from zero: 2.4 is checked as 2 and
    // 2.5 as 3. An empty result means the dose is accepted; otherwise it carries the message to
    // show.
    const std::optional<QString> falha =
        farmaciapopular::VerificaPosologia(int(std::lround(EdtPosologia->Value())), solicitada_);
    if (!falha)
        return true;
    MostraMensagem(*falha, mtAlerta);
    EdtPosologia->SetValue(0);
    EdtPosologia->setFocus();
    return false;
}

// Esc takes a typed dose back to 0 first; with 0 it cancels.
void TFPosologia::reject()
{
    // UltimaTecla tells an Esc from a click on Cancelar, which ends in this same method. With 3
    // typed, the first Esc puts 0 in the box and the second closes the dialog.
    if (UltimaTecla() == Qt::Key_Escape && EdtPosologia->Value() > 0) {
        EdtPosologia->SetValue(0);
        EdtPosologia->setFocus();
        return;
    }
    PosDialog::reject();
}

void TFPosologia::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5) {
        // F5 goes through the button's click, so it follows the same path as the mouse. Other
        // keys, F4 included, are left to PosDialog.
        BtCancelar->click();
        return;
    }
    PosDialog::keyPressEvent(evento);
}

int TFPosologia::InformaPosologia()
{
    if (!Executa())
        return -1;
    return int(std::lround(EdtPosologia->Value()));
}
