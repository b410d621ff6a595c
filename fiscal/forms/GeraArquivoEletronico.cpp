/*
 * Writes the goods table and then the services table for one municipal registration. The
 * constructor lays out the field and bar inherited from the base class, and the button and Alt+G
 * share BtGerarClick. Both tables are written inside a single guarded run, so the buttons stay
 * disabled from the first to the last.
 */
#include "fiscal/forms/GeraArquivoEletronico.h"

#include "closing/kit/forms/NovosControles.h"
#include "fiscal/GeraArquivoEletronico.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFGeraArquivoEletronico::TFGeraArquivoEletronico(QWidget* parent) : TDialogoArquivoFiscal(parent)
{
    setObjectName(QStringLiteral("FGeraArquivoEletronico"));
    setWindowTitle(QStringLiteral("Arquivo Eletrônico de Mercadorias"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Inscrição municipal"), this));
    layout->addWidget(EdtInscMunicipal);
    layout->addWidget(Barra);
    BtGerar = NovoBotao(this, "BtGerar", QStringLiteral("&Gerar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtGerar);
    botoes->addWidget(BtSair);
    layout->addLayout(botoes);
    connect(BtGerar, &QPushButton::clicked, this, &TFGeraArquivoEletronico::BtGerarClick);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    DefineAtalho(QLatin1Char('G'), [this] { BtGerarClick(); });
    DefineAtalho(QLatin1Char('S'), [this] { reject(); });
    EdtInscMunicipal->setFocus();
}

bool TFGeraArquivoEletronico::eventFilter(QObject* alvo, QEvent* evento)
{
    // Returning true consumes the key: neither the base filter nor the field receives Up.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Up)
        return true;
    return TDialogoArquivoFiscal::eventFilter(alvo, evento);
}

void TFGeraArquivoEletronico::BtGerarClick()
{
    const QString inscricao = EdtInscMunicipal->text();
    // An exception in the goods table ends the whole run, so the services table is not started and
    // one message is shown.
    ExecutaGeracao({BtGerar, BtSair}, [&](const fiscal::Avanco& avanco) {
        fiscal::GeraTabelaProdutos(fiscal::Tabela::Mercadorias, inscricao, avanco);
        // Each table reports its own count, so the bar goes back to 0 before the second: a bar
        // left full by the goods would otherwise start the services at its end.
        Barra->setValue(0);
        fiscal::GeraTabelaProdutos(fiscal::Tabela::Servicos, inscricao, avanco);
    });
}
