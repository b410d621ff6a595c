/*
 * Asks the operator for an amount in a modal box and returns it to the caller as a double.
 * InformaValor builds the dialog on the stack, runs it and reads the number field only after an
 * OK, so one number carries the whole outcome.
 */
#include "closing/operador/forms/InfValotNFisc.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/NumEdit.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInfValotNFisc::TFInfValotNFisc(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FInfValotNFisc"));
    setWindowTitle(QStringLiteral("Autenticação"));
    auto* layout = new QVBoxLayout(this);
    LbInf = new QLabel(windowTitle(), this);
    LbInf->setObjectName(QStringLiteral("LbInf"));
    LbInf2 = new QLabel(windowTitle(), this);
    LbInf2->setObjectName(QStringLiteral("LbInf2"));
    EdtValor = new TNumEdit(this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtValor->SetDecimals(2);
    btOkReceber = new QPushButton(QStringLiteral("&Ok"), this);
    btOkReceber->setObjectName(QStringLiteral("btOkReceber"));
    // Keeps QDialog from making this its automatic default button, so Enter in the amount field
    // does not click it by that rule.
    btOkReceber->setAutoDefault(false);
    for (QWidget* w :
         {LegendaComSombra(this, LbInf, LbInf2), static_cast<QWidget*>(EdtValor), static_cast<QWidget*>(btOkReceber)})
        layout->addWidget(w);
    connect(btOkReceber, &QPushButton::clicked, this, &TFInfValotNFisc::Ok);
    EdtValor->setFocus();
}

double TFInfValotNFisc::InformaValor(QWidget* dono)
{
    TFInfValotNFisc dialogo(dono);
    if (!dialogo.Executa())
        return 0.0;
    const double valor = dialogo.EdtValor->Value();
    // Tested in whole cents: 12.50 gives 1250 and is returned as 12.5, while 0.00 gives 0.0, the
    // same answer as a cancelled box.
    return EmCentavos(valor) > 0 ? valor : 0.0;
}
