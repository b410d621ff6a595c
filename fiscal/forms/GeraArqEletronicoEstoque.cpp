/*
 * Asks for a municipal registration and writes the stock file with it. The base class creates the
 * field and the bar before this constructor places them in the layout. The button and Alt+G both
 * end in BtGerarClick, which runs the writer through ExecutaGeracao and uses its result to decide
 * whether the field is emptied.
 */
#include "fiscal/forms/GeraArqEletronicoEstoque.h"

#include "closing/kit/forms/NovosControles.h"
#include "fiscal/GeraArqEletronicoEstoque.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFGeraArqEletronicoEstoque::TFGeraArqEletronicoEstoque(QWidget* parent) : TDialogoArquivoFiscal(parent)
{
    setObjectName(QStringLiteral("FGeraArqEletronicoEstoque"));
    setWindowTitle(QStringLiteral("Arquivo Eletrônico de Estoque"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Inscrição municipal"), this));
    layout->addWidget(EdtInscMunicipal);
    layout->addWidget(Barra);
    BtGerar = NovoBotao(this, "BtGerar", QStringLiteral("  &Gerar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral(" &Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtGerar);
    botoes->addWidget(BtSair);
    layout->addLayout(botoes);
    connect(BtGerar, &QPushButton::clicked, this, &TFGeraArqEletronicoEstoque::BtGerarClick);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    DefineAtalho(QLatin1Char('G'), [this] { BtGerarClick(); });
    DefineAtalho(QLatin1Char('S'), [this] { reject(); });
    EdtInscMunicipal->setFocus();
}

bool TFGeraArqEletronicoEstoque::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event type is tested first because the cast to QKeyEvent holds only for key events. With
    // text in the field, Esc is consumed here; with none, it goes on to the base filter.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape
        && !EdtInscMunicipal->text().isEmpty()) {
        EdtInscMunicipal->clear();
        EdtInscMunicipal->setFocus();
        return true;
    }
    return TDialogoArquivoFiscal::eventFilter(alvo, evento);
}

void TFGeraArqEletronicoEstoque::BtGerarClick()
{
    const QString inscricao = EdtInscMunicipal->text();
    // The registration is cleared only after a successful run; after a failure it stays, ready for
    // another attempt.
    if (ExecutaGeracao({BtGerar, BtSair},
                       [&](const fiscal::Avanco& avanco) { fiscal::GeraArquivoEstoque(inscricao, avanco); }))
        EdtInscMunicipal->clear();
    // Disabling a focused button makes Qt move the focus away, so it is put back in the field
    // after either outcome.
    EdtInscMunicipal->setFocus();
}
