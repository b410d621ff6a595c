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
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(CbEcf);
    tipos->addWidget(CbDAV);
    Layout->insertLayout(1, tipos);
    BtOk->setObjectName(QStringLiteral("BtOK"));
    BtOk->setText(QStringLiteral("Imprimir"));
    BtCancelar->setObjectName(QStringLiteral("BTSair"));
    BtCancelar->setText(QStringLiteral("Sair"));
}

void TFRelMovimentoECFDAV::Confirma()
{
    TPrintFast relatorio;
    ImprimeMovimento(relatorio, CbEcf->isChecked(), CbDAV->isChecked(), LeDataBr(DataIni->text()),
                     LeDataBr(DataFim->text()));
}
