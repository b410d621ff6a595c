/*
 * Asks for the number of the coupon to reverse and checks it before the dialog may confirm. The
 * check is tied to the field and writes the accepted text back, so the caller reads NumeroCupom
 * after InformaEstorno has answered true. Both ways of cancelling end in reject, which first looks
 * at the last key pressed.
 */
#include "services/forms/EstornoFarmacia.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "services/RegrasEstornoFarmacia.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFEstornoFarmacia::TFEstornoFarmacia(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEstornoFarmacia"));
    setWindowTitle(QStringLiteral("Estorno - Farmácia"));
    NumCupom = NovoCampo(this, "NumCupom", 6);
    CampoMaiusculo(NumCupom);
    QPushButton* estornar = NovoBotao(this, "BtEstornar", QStringLiteral("&Estornar - F4"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar - F5"));
    auto* campo = new QHBoxLayout;
    campo->addWidget(new QLabel(QStringLiteral("Número do Cupom:"), this));
    campo->addWidget(NumCupom);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(estornar);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campo);
    layout->addLayout(botoes);

    DefineVerificacao(NumCupom, [this] { return NumCupomExit(); });
    connect(estornar, &QPushButton::clicked, this, &TFEstornoFarmacia::Ok);
    // reject is virtual, so the click reaches the override below and not the base version
    // directly.
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    NumCupom->setFocus();
}

// Works on a copy of the text and puts it back on success, so what the check leaves in the copy is
// what NumeroCupom returns.
bool TFEstornoFarmacia::NumCupomExit()
{
    QString cupom = NumCupom->text();
    const std::optional<FalhaCupomEstorno> falha = VerificaCupomEstorno(cupom);
    if (!falha) {
        NumCupom->setText(cupom);
        return true;
    }
    MostraMensagem(falha->mensagem, falha->tipo);
    // The failure itself decides whether the operator starts again from an empty field or corrects
    // the number.
    NumCupom->setText(falha->esvazia ? QString() : cupom);
    NumCupom->setFocus();
    return false;
}

void TFEstornoFarmacia::reject()
{
    // Only Esc clears first; F5 closes the dialog even with a number typed.
    if (UltimaTecla() == Qt::Key_Escape && !NumCupom->text().isEmpty()) {
        NumCupom->clear();
        NumCupom->setFocus();
        return;
    }
    PosDialog::reject();
}

void TFEstornoFarmacia::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5) {
        BtCancelar->click();
        return;
    }
    PosDialog::keyPressEvent(evento);
}

bool TFEstornoFarmacia::InformaEstorno()
{
    return Executa();
}

// Reads the field whatever the outcome was, so the text means a confirmed coupon only after
// InformaEstorno returned true.
QString TFEstornoFarmacia::NumeroCupom() const
{
    return NumCupom->text();
}
