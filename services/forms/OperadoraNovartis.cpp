/*
 * Asks for the holder's operator and card number and returns them with any additional data that
 * operator requires. The operator table is loaded once, on construction, and the combo box is
 * filled from it in the same order, so the chosen index leads straight back to the table entry.
 * PodeConfirmar checks the two fields and leaves the additional data in dadosAdicionais_, from
 * where InformaDadosCartao takes it after a confirmed run.
 */
#include "services/forms/OperadoraNovartis.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "services/ClassNovartis.h"
#include "services/TC32.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Item i of the list is entry i of the table, and PodeConfirmar relies on that to find the
// descriptor. Sorting the list or skipping entries would pair a code with another operator's
// descriptor.
QComboBox* ListaOperadoras(QWidget* pai, const TColecaoOperadoras& operadoras)
{
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QStringLiteral("CbOperadora"));
    for (int i = 0; i < operadoras.Count(); ++i)
        lista->addItem(operadoras.GetItem(i).Codigo.trimmed());
    // QComboBox selects its first item by itself when one is added to an empty list; this undoes
    // it, so an operator has to be chosen on purpose.
    lista->setCurrentIndex(-1);
    return lista;
}

// The client is held by reference and must outlive the dialog. The table is read in the
// initializer list, so a failed reading throws before any control is created.
TFOperadoraNovartis::TFOperadoraNovartis(TCartaoNovartisTrnCentre& cliente, QWidget* parent)
    : PosDialog(parent), cliente_(cliente), operadoras_(TCartaoNovartisTrnCentre::LeOperadoras())
{
    setObjectName(QStringLiteral("FOperadoraNovartis"));
    setWindowTitle(QStringLiteral("Cartão Novartis"));
    CbOperadora = ListaOperadoras(this, operadoras_);
    EdtNumCartao = NovoCampo(this, "EdtNumCartao", kTamanhoTrilhaTC32);
    EdtNumCartao->setMinimumWidth(320);
    QPushButton* cartao = NovoBotao(this, "BtCartao", QStringLiteral("Cartão"));
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));

    auto* titulo = new QLabel(QStringLiteral("Identificação de Portador"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    auto* cartaoLinha = new QHBoxLayout;
    cartaoLinha->addWidget(EdtNumCartao, 1);
    cartaoLinha->addWidget(cartao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("Operadora:"), this));
    layout->addWidget(CbOperadora);
    layout->addWidget(new QLabel(QStringLiteral("Passe o cartão na leitora ou digite o número do cartão:"), this));
    layout->addLayout(cartaoLinha);
    layout->addLayout(botoes);

    connect(cartao, &QPushButton::clicked, this, &TFOperadoraNovartis::BtCartaoClick);
    connect(ok, &QPushButton::clicked, this, &TFOperadoraNovartis::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    CbOperadora->setFocus();
}

// A failed reading (its message already shown) leaves the box as it was.
void TFOperadoraNovartis::BtCartaoClick()
{
    const QString trilha = cliente_.LeTrilhaCartao();
    // Only the test is trimmed: the track goes into the box as it was read.
    if (!trilha.trimmed().isEmpty())
        EdtNumCartao->setText(trilha);
    EdtNumCartao->setFocus();
}

bool TFOperadoraNovartis::PodeConfirmar()
{
    if (CbOperadora->currentIndex() < 0) {
        MostraMensagem(QStringLiteral("Informe a operadora."), mtAlerta);
        CbOperadora->setFocus();
        return false;
    }
    if (EdtNumCartao->text().isEmpty()) {
        MostraMensagem(QStringLiteral("Informe o número do cartão."), mtAlerta);
        EdtNumCartao->setFocus();
        return false;
    }
    const QString descritor = operadoras_.GetItem(CbOperadora->currentIndex()).DescritorPortador;
    // Emptied on each attempt, so data given for one operator cannot go out with another that asks
    // for none.
    dadosAdicionais_.clear();
    // An empty descriptor, or one that begins with a space, means nothing more to ask. The empty
    // test must come first, since at(0) needs at least one character.
    if (descritor.isEmpty() || descritor.at(0).isSpace())
        return true;
    dadosAdicionais_ = cliente_.SolicitaDadosComplementares(descritor);
    // An empty answer refuses the confirmation, with no message from here.
    return !dadosAdicionais_.isEmpty();
}

std::optional<TDadosCartaoNovartis> TFOperadoraNovartis::InformaDadosCartao()
{
    if (!Executa())
        return std::nullopt;
    return TDadosCartaoNovartis{CbOperadora->currentText(), EdtNumCartao->text(), dadosAdicionais_};
}
