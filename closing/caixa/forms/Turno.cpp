/*
 * Lets the operator pick one of five shifts and returns its number. The button ids are the shift
 * numbers, and each newly checked one is copied to turno_, which SelecionaTurno reads once the
 * dialog closes.
 */
#include "closing/caixa/forms/Turno.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The hints ask for a title but no close button, so the dialog is meant to end by the keys in
// keyPressEvent.
TFTurno::TFTurno(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FTurno"));
    setWindowTitle(QStringLiteral("Turno"));
    RgTurno = new QGroupBox(QStringLiteral(" Informe o Turno "), this);
    RgTurno->setObjectName(QStringLiteral("RgTurno"));
    opcoes_ = new QButtonGroup(this);
    auto* itens = new QVBoxLayout(RgTurno);
    const char* const legendas[] = {"&0 - Nenhum", "&1 - Madrugada", "&2 - Manha", "&3 - Tarde", "&4 - Noite"};
    for (int i = 0; i < 5; ++i) {
        auto* opcao = new QRadioButton(QString::fromLatin1(legendas[i]), RgTurno);
        opcao->setObjectName(QStringLiteral("RgTurno%1").arg(i));
        opcoes_->addButton(opcao, i);
        itens->addWidget(opcao);
    }
    opcoes_->button(0)->setChecked(true);
    // A change of choice signals twice, once for the button turned off and once for the one turned
    // on; only the second counts.
    connect(opcoes_, &QButtonGroup::idToggled, this, [this](int indice, bool marcado) {
        if (marcado)
            RgTurnoClick(indice);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RgTurno);
}

void TFTurno::RgTurnoClick(int indice)
{
    turno_ = indice;
}

void TFTurno::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    opcoes_->checkedButton()->setFocus();
}

void TFTurno::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        // turno_ follows the selection as it moves, so without this reset choosing 3 and pressing
        // Esc would still answer 3.
        turno_ = 0;
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

int TFTurno::SelecionaTurno(QWidget* dono)
{
    TFTurno dialogo(dono);
    dialogo.exec();
    return dialogo.Turno();
}
