/*
 * Asks for a period or a COO range, with both pairs on screen and only one of them enabled. The
 * tag given at construction decides the pair for the whole life of the dialog: 1 stands for the
 * dates, and any other value enables the COO fields. The COO checks take their rules from the
 * fiscal namespace, write the text those return back into the field, and show any message here.
 */
#include "fiscal/forms/MemoriaFitaDetalhe.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "fiscal/RegrasLeituras.h"
#include "fiscal/forms/CamposFiscaisForms.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFMemoriaFitaDetalhe::TFMemoriaFitaDetalhe(int tag, QWidget* parent) : PosDialog(parent), tag_(tag)
{
    setObjectName(QStringLiteral("FMemoriaFitaDetalhe"));
    setWindowTitle(QStringLiteral("Memória Fita Detalhe"));
    auto* layout = new QGridLayout(this);
    LbTitulo1 = new QLabel(this);
    LbTitulo2 = new QLabel(this);
    LbInforme1 = new QLabel(this);
    LbInforme2 = new QLabel(this);
    DataIni = NovoCampoData(this, "DataIni");
    DataFim = NovoCampoData(this, "DataFim");
    CooIni = NovoCampo(this, "CooIni", 6);
    CooFim = NovoCampo(this, "CooFim", 6);
    layout->addWidget(LbTitulo1, 0, 0, 1, 2);
    layout->addWidget(LbInforme1, 1, 0, 1, 2);
    layout->addWidget(DataIni, 2, 0);
    layout->addWidget(DataFim, 2, 1);
    layout->addWidget(LbTitulo2, 3, 0, 1, 2);
    layout->addWidget(LbInforme2, 4, 0, 1, 2);
    layout->addWidget(CooIni, 5, 0);
    layout->addWidget(CooFim, 5, 1);
    // The button row spans both columns in row 6, below the two pairs.
    layout->addLayout(NovosBotoesOkCancelar(
                          *this, BtOk, BtCancelar, [this] { Ok(); }, [this] { reject(); }),
                      6, 0, 1, 2);

    // Only the chosen pair is checked: the other one is disabled.
    const bool periodo = tag_ == 1;
    // The pairs are opposites, so exactly one is enabled: tag 1 opens the dates and locks the COO
    // fields, tag 2 does the reverse.
    DataIni->setEnabled(periodo);
    DataFim->setEnabled(periodo);
    CooIni->setEnabled(!periodo);
    CooFim->setEnabled(!periodo);
    DefinePeriodo(*this, DataIni, DataFim, QStringLiteral("Data Inicial"), QStringLiteral("Data Final"));
    DefineVerificacao(CooIni, [this] { return VerificaCoo(CooIni, true); });
    DefineVerificacao(CooFim, [this] { return VerificaCoo(CooFim, false); });
}

void TFMemoriaFitaDetalhe::showEvent(QShowEvent* evento)
{
    // The focus goes to the first field of the enabled pair, by the same test on the tag as in the
    // constructor.
    PosDialog::showEvent(evento);
    (tag_ == 1 ? DataIni : CooIni)->setFocus();
}

bool TFMemoriaFitaDetalhe::VerificaCoo(QLineEdit* campo, bool inicial)
{
    const fiscal::VerificacaoCoo v = fiscal::VerificaCoo(campo->text(), inicial);
    // The text is written back before the message is looked at, so the field shows the adjusted
    // value even when it is refused.
    campo->setText(v.texto);
    if (!v.mensagem.isEmpty()) {
        MostraMensagem(v.mensagem, mtAlerta);
        campo->setFocus();
        return false;
    }
    // The order of the range is not tested on the first field, since the last one may still be
    // empty or about to change.
    if (inicial)
        return true;
    // Reached only from the last field, once its own value has passed. Both texts are compared as
    // they stand, and a refusal sends the operator back to the last field.
    const QString ordem = fiscal::VerificaOrdemCoo(CooIni->text(), CooFim->text());
    if (ordem.isEmpty())
        return true;
    MostraMensagem(ordem, mtAlerta);
    CooFim->setFocus();
    return false;
}
