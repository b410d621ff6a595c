/*
 * Offers two options as buttons and reports which was pressed. Each button passes its number to
 * Escolhe, which stores it and closes the dialog, and SelecionaOpcao, waiting in exec(), turns
 * that into its answer.
 */
#include "closing/operador/forms/SelOpcao.h"

#include "core/config/forms/TituloInteiro.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

TFSelOpcao::TFSelOpcao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSelOpcao"));
    setWindowTitle(QStringLiteral("Tipo de Seleção"));
    BtOpcao1 = new QPushButton(this);
    BtOpcao1->setObjectName(QStringLiteral("BtOpcao1"));
    BtOpcao2 = new QPushButton(this);
    BtOpcao2->setObjectName(QStringLiteral("BtOpcao2"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BtOpcao1);
    layout->addWidget(BtOpcao2);
    connect(BtOpcao1, &QPushButton::clicked, this, [this] { Escolhe(1); });
    connect(BtOpcao2, &QPushButton::clicked, this, [this] { Escolhe(2); });
    MantemTituloInteiro(this);
}

void TFSelOpcao::Escolhe(int opcao)
{
    opcao_ = opcao;
    accept();
}

int TFSelOpcao::SelecionaOpcao(const QString& opcao1, const QString& opcao2)
{
    BtOpcao1->setText(opcao1);
    BtOpcao2->setText(opcao2);
    // opcao_ keeps the number of an earlier question, so it is read only after an accepted result:
    // press 2, ask again, leave with Esc, and the answer is 0.
    return exec() == QDialog::Accepted ? opcao_ : 0;
}

int TFSelOpcao::Seleciona(const QString& opcao1, const QString& opcao2, QWidget* dono)
{
    TFSelOpcao dialogo(dono);
    return dialogo.SelecionaOpcao(opcao1, opcao2);
}
