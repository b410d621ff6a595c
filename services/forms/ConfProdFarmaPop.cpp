/*
 * Shows, one item at a time, how an authorisation compares with the sale while the review runs.
 * `ConfereAutorizacao` opens the window, disables it and hands it to `TConfereAutorizacao`, which
 * writes to it through the `IJanelaConferencia` methods. The window holds only labels and decides
 * nothing.
 */
#include "services/forms/ConfProdFarmaPop.h"

#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

TFConfProdFarmaPop::TFConfProdFarmaPop(QWidget* sobre)
    : QWidget(sobre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FConfProdFarmaPop"));
    setWindowTitle(QStringLiteral("Confirmação de Pré-Venda"));
    LbNumAutorizacao = Valor("LbNumAutorizacao");
    LbNomePaciente = Valor("LbNomePaciente");
    LbCodBarras = Valor("LbCodBarras");
    LbDescricao = Valor("LbDescricao");
    LbQtdeSolicitada = Valor("LbQtdeSolicitada");
    LbQtdeAutorizada = Valor("LbQtdeAutorizada");
    LbParcelaPaciente = Valor("LbParcelaPaciente");
    LbParcelaMS = Valor("LbParcelaMS");
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Número da Autorização"), LbNumAutorizacao);
    layout->addRow(QStringLiteral("Nome do Paciente"), LbNomePaciente);
    layout->addRow(QStringLiteral("Código de Barras"), LbCodBarras);
    layout->addRow(QStringLiteral("Descrição do Produto"), LbDescricao);
    layout->addRow(QStringLiteral("Quant. Solicitada"), LbQtdeSolicitada);
    layout->addRow(QStringLiteral("Quant. Autorizada"), LbQtdeAutorizada);
    layout->addRow(QStringLiteral("Parcela Paciente"), LbParcelaPaciente);
    layout->addRow(QStringLiteral("Parcela M.S."), LbParcelaMS);
    setMinimumWidth(520);
}

// Creates a framed, empty label owned by the window; the text arrives later from the review.
QLabel* TFConfProdFarmaPop::Valor(const char* nome)
{
    auto* rotulo = new QLabel(this);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setFrameShape(QFrame::StyledPanel);
    rotulo->setMinimumWidth(300);
    return rotulo;
}

void TFConfProdFarmaPop::MostraAutorizacao(const QString& numero, const QString& paciente)
{
    LbNumAutorizacao->setText(numero);
    LbNomePaciente->setText(paciente);
}

void TFConfProdFarmaPop::MostraItem(const TextosConferencia& textos)
{
    LbCodBarras->setText(textos.codBarras);
    LbDescricao->setText(textos.descricao);
    LbQtdeSolicitada->setText(textos.solicitada);
    LbQtdeAutorizada->setText(textos.autorizada);
    LbParcelaPaciente->setText(textos.paciente);
    LbParcelaMS->setText(textos.ministerio);
}

// Shows the window again and brings it to the front of its siblings, keeping the texts already
// there.
void TFConfProdFarmaPop::MostraNovamente()
{
    show();
    raise();
}

// Blocks until the review ends. The window lives on the stack, so it disappears on return and the
// review must not keep a reference to it.
void TFConfProdFarmaPop::ConfereAutorizacao(ITemporizadorEspera& espera)
{
    // A window of no one's would open behind the full-screen sale screen.
    TFConfProdFarmaPop janela(QApplication::activeWindow());
    janela.show();
    // Lets the window be painted before the review takes over the thread.
    QApplication::processEvents();
    janela.setEnabled(false);
    // The pauses let the screens run while the review works on the sale's items: a key
    // reaching them (Esc on the closing screen, the functions menu's coupon cancellation)
    // would free the items under it. Its own questions stay answerable.
    const TBloqueioEntrada bloqueio;
    // With no Farmácia Popular client there is nothing to review, and the window closes straight
    // away.
    if (TFarmaciaPopular* cliente = FarmaciaPopular())
        TConfereAutorizacao(janela, espera).Executa(*ColProdutos(), *cliente);
}
