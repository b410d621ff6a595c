#include "fiscal/forms/RelMovimentoECFDAV.h"

#include "core/config/classFuncoesVorpane.h"
#include "fiscal/PrintFast.h"
#include "fiscal/RelMovimentoECFDAV.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFRelMovimentoECFDAV::TFRelMovimentoECFDAV(QWidget* parent) : TFRelGerenDAVEmitidos(parent)
{
    setObjectName(QStringLiteral("FRelMovimentoECFDAV"));
    setWindowTitle(QStringLiteral("Movimentação"));
    CbEcf = new QCheckBox(QStringLiteral("ECF"), this);
    CbEcf->setObjectName(QStringLiteral("CbEcf"));
    CbDAV = new QCheckBox(QStringLiteral("DAV"), this);
    CbDAV->setObjectName(QStringLiteral("CbDAV"));
    // What to list comes first, above the period, so Enter walks the tick boxes before the
    // dates and a valid period still ends on "Imprimir".
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(CbEcf);
    tipos->addWidget(CbDAV);
    Layout->insertLayout(0, tipos);
    setTabOrder(CbEcf, CbDAV);
    setTabOrder(CbDAV, DataIni);
    CbEcf->setFocus();
    BtOk->setObjectName(QStringLiteral("BtOK"));
    BtOk->setText(QStringLiteral("Imprimir"));
    BtCancelar->setObjectName(QStringLiteral("BTSair"));
    BtCancelar->setText(QStringLiteral("Sair"));
}

void TFRelMovimentoECFDAV::Confirma()
{
    TPrintFast relatorio;
    const bool ecf = CbEcf->isChecked(), dav = CbDAV->isChecked();
    // With neither ticked the report says so and the operator is taken to the first box.
    if (!ImprimeMovimento(relatorio, ecf, dav, LeDataBr(DataIni->text()), LeDataBr(DataFim->text())) && !ecf && !dav)
        CbEcf->setFocus();
}
