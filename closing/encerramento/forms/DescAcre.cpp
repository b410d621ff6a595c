/*
 * Asks for one discount or surcharge and returns it as an absolute amount, whether it was typed as
 * money or as a percentage. InformaDescontoAcrescimo sets the kind, base and earlier amount, then
 * runs the dialog. LeValor parses the field into valor_, and PodeConfirmar calls it again before
 * applying the limits and, if needed, asking for a release. Printable keys that the base dialog
 * leaves alone are rewritten by a separate key rule instead of being inserted by the field.
 */
#include "closing/encerramento/forms/DescAcre.h"

#include "closing/encerramento/DescAcreTecla.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

TFDescAcre::TFDescAcre(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FDescAcre"));
    auto* layout = new QVBoxLayout(this);
    LbTipo = new QLabel(this);
    LbTipo->setObjectName(QStringLiteral("LbTipo"));
    VlrDescAcre = new QLineEdit(this);
    VlrDescAcre->setObjectName(QStringLiteral("VlrDescAcre"));
    VlrDescAcre->setAlignment(Qt::AlignRight);
    VlrDescAcre->setMaxLength(12);
    auto* botoes = new QHBoxLayout;
    BtValor = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    BtValor->setObjectName(QStringLiteral("BtValor"));
    btCanc = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCanc->setObjectName(QStringLiteral("btCanc"));
    for (QPushButton* b : {BtValor, btCanc}) {
        // Qt would otherwise let Enter in the field press one of these buttons, while Enter
        // belongs to the dialog's own navigation.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addWidget(LbTipo);
    layout->addWidget(VlrDescAcre);
    layout->addLayout(botoes);
    connect(BtValor, &QPushButton::clicked, this, &TFDescAcre::Ok);
    connect(btCanc, &QPushButton::clicked, this, &QDialog::reject);
    DefineVerificacao(VlrDescAcre, [this] { return LeValor(); });
    VlrDescAcre->setFocus();
}

// Any type other than "D" is treated as a surcharge. The result is 0 on cancel, so the caller
// cannot tell a cancelled dialog from a confirmed zero.
double TFDescAcre::InformaDescontoAcrescimo(const QString& tipo, double base, double atual)
{
    tipo_ = tipo;
    base_ = base;
    atual_ = std::abs(atual);
    valor_ = 0;
    const QString nome = Desconto() ? QStringLiteral("Desconto") : QStringLiteral("Acréscimo");
    setWindowTitle(nome);
    LbTipo->setText(nome);
    LbTipo->setStyleSheet(Desconto() ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    return Executa() ? std::abs(valor_) : 0.0;
}

// Looks at the text as it is now, so the answer changes once RefazCampo has replaced it.
bool TFDescAcre::Percentual() const
{
    return VlrDescAcre->text().contains(QLatin1Char('%'));
}

// Rounded to cents: 10 percent of 250.00 gives 25.00.
double TFDescAcre::DaBase(double percentual) const
{
    return Funcoes()->AjustaDecimais(2, base_ * percentual / 100.0);
}

void TFDescAcre::RefazCampo(const QString& texto)
{
    VlrDescAcre->setText(texto);
    VlrDescAcre->setFocus();
}

// Leaves an amount in valor_, except for a percentage surcharge, which stays a raw percentage
// until PodeConfirmar converts it.
bool TFDescAcre::LeValor()
{
    QString texto = VlrDescAcre->text();
    texto.remove(QLatin1Char('%'));
    if (!TentaLeNumeroBr(texto, valor_)) {
        valor_ = 0;
        Alerta(QStringLiteral("Digite um valor válido!"));
        RefazCampo(QStringLiteral("0"));
        return false;
    }
    if (!Desconto() || !Percentual())
        return true;
    valor_ = DaBase(valor_);
    // A percentage must stay below the base, while a typed amount may equal it, as PodeConfirmar
    // refuses only a larger one.
    if (valor_ >= base_) {
        valor_ = 0;
        Alerta(QStringLiteral("O Valor do desconto não pode ultrapassar\ro valor da venda"));
        RefazCampo(QStringLiteral("0"));
    }
    return true;
}

// Measures all discounts together against the gross total. With a gross of 200, 10 in item
// discounts, 5 given before and 5 now, the share is 20 / 200 = 10 percent, which a maximum of 10
// still allows.
bool TFDescAcre::ExcedeMaximo() const
{
    const double maximo = ParamsEcf()->ParamEcf.PercDescontoMaximo;
    const double bruto = ColProdutos()->TotalBruto();
    // A maximum of 0 or less means no limit, and a gross of 0 would make the division below
    // meaningless.
    if (maximo <= 0 || bruto <= 0)
        return false;
    return (ColProdutos()->TotalDescontos() + valor_ + atual_) / bruto * 100.0 > maximo;
}

bool TFDescAcre::PodeConfirmar()
{
    if (!LeValor())
        return false;
    if (Desconto() && !Percentual() && valor_ > base_) {
        Informa(QStringLiteral("O desconto dado é maior que o valor a pagar."));
        RefazCampo(QString());
        return false;
    }
    if (Desconto() && valor_ > 0 && ExcedeMaximo()) {
        Informa(QStringLiteral("O desconto dado é maior que o desconto máximo permitido."));
        // A granted release lets the same amount go on; a refused one empties the field and keeps
        // the dialog open.
        if (!ControlePDV()->SolicitaLiberacao()) {
            RefazCampo(QString());
            return false;
        }
    }
    // Converts only here, after LeValor has read the field afresh, so a percentage is never
    // applied twice.
    if (!Desconto() && Percentual())
        valor_ = DaBase(valor_);
    return true;
}

// The navigator sees the key first (Enter, Esc, Up, F4); what reaches the field goes
// through the field's own rule.
bool TFDescAcre::eventFilter(QObject* alvo, QEvent* evento)
{
    if (PosDialog::eventFilter(alvo, evento))
        return true;
    if (alvo != VlrDescAcre || evento->type() != QEvent::KeyPress)
        return false;
    const QString texto = static_cast<QKeyEvent*>(evento)->text();
    // Keys that carry no text, such as the arrows, keep the field's normal handling.
    if (texto.isEmpty())
        return false;
    // Returning true afterwards consumes the key; otherwise the field would insert the character a
    // second time.
    VlrDescAcre->setText(AplicaTeclaDescAcre(VlrDescAcre->text(), texto.at(0)));
    return true;
}
