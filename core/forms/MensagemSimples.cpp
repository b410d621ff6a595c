/*
 * Builds a modal box from a text, a kind and a button set, and turns a click or a key into the
 * integer that exec() returns. The constructor creates its buttons through CriaBotao and shows
 * just those that belong to the set. The key handler then checks which ones are shown and clicks
 * them, so keyboard and mouse end in the same done() call.
 */
#include "core/forms/MensagemSimples.h"

#include "core/Mensagem.h"
#include "platform/InputBlock.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

QStyle::StandardPixmap IconeDoTipo(int tipo)
{
    switch (tipo) {
    case mtErro: return QStyle::SP_MessageBoxCritical;
    case mtInformacao: return QStyle::SP_MessageBoxInformation;
    case mtConfirmacao: return QStyle::SP_MessageBoxQuestion;
    }
    // A kind not listed above falls through to the warning icon, so an unexpected value still
    // gives a usable box.
    return QStyle::SP_MessageBoxWarning;
}

// Messages break lines with a carriage return, as the callers' texts were written.
QString LinhasDaMensagem(QString texto)
{
    // The pair goes first: in the other order "a\r\nb" would become "a\n\nb" and show a blank
    // line.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

} // namespace

TFMensagemSimples::TFMensagemSimples(const QString& texto, int tipo, int botoes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FMensagemSimples"));
    setWindowTitle(TituloTipoMensagem(tipo));
    setMinimumSize(178, 81);
    // The operator must be able to answer while a device command blocks input.
    plataforma::BloqueioEntrada::Isenta(this);

    auto* icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(IconeDoTipo(tipo)).pixmap(32, 32));
    auto* rotulo = new QLabel(LinhasDaMensagem(texto), this);
    rotulo->setObjectName(QStringLiteral("VpLabel"));
    rotulo->setTextFormat(Qt::PlainText);

    // The three buttons exist even when hidden, so keyPressEvent can test each one without a null
    // check.
    btOk_ = CriaBotao(QStringLiteral("BtOk"), QStringLiteral("F4 -Ok"), mrOk, botoes == mbOk);
    btSim_ = CriaBotao(QStringLiteral("btSim"), QStringLiteral("&Sim - F4"), mrSim, botoes == mbSimNao);
    btCanc_ = CriaBotao(QStringLiteral("btCanc"), QStringLiteral("&Não - F5"), mrNao, botoes == mbSimNao);

    auto* linhaTexto = new QHBoxLayout;
    linhaTexto->addWidget(icone, 0, Qt::AlignTop);
    linhaTexto->addWidget(rotulo, 1);
    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch();
    for (auto* b : {btOk_, btSim_, btCanc_})
        linhaBotoes->addWidget(b);
    linhaBotoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaTexto);
    layout->addLayout(linhaBotoes);
}

QPushButton* TFMensagemSimples::CriaBotao(const QString& nome, const QString& texto, int resposta, bool visivel)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    // Never a default button and never focused: only F4/F5, the mnemonics and the mouse answer.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(visivel);
    connect(b, &QPushButton::clicked, this, [this, resposta] { done(resposta); });
    return b;
}

void TFMensagemSimples::keyPressEvent(QKeyEvent* evento)
{
    // F4 is consumed whether or not a button answered it, so it does not travel on to the parent
    // window.
    if (evento->key() == Qt::Key_F4) {
        if (!btOk_->isHidden())
            btOk_->click();
        else if (!btSim_->isHidden())
            btSim_->click();
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        if (!btCanc_->isHidden())
            btCanc_->click();
        return;
    }
    if (evento->key() == Qt::Key_Escape)
        return; // Esc is no answer; only the close button cancels
    QDialog::keyPressEvent(evento);
}

// QDialog's close event ends here; the base version would answer with QDialog::Rejected instead.
void TFMensagemSimples::reject()
{
    done(mrCancelado);
}

int ApresentaMensagemSimples(const QString& texto, int tipo, int botoes)
{
    // The active window becomes the parent, so the box stays above it; with none active the parent
    // is null and the box stands alone.
    TFMensagemSimples dialogo(texto, tipo, botoes, QApplication::activeWindow());
    return dialogo.exec();
}
