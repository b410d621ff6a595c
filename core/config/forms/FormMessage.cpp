#include "core/config/forms/FormMessage.h"

#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/TeclasAntecipadas.h"
#include "platform/InputBlock.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <algorithm>

namespace {

constexpr int larguraInicial = 178;
constexpr int alturaInicial = 81;
constexpr const char* propriedadeTag = "Tag";

// A word longer than this (a pasted run of digits quoted by a conversion error) is shown
// by its ends; paths and codes are shorter.
constexpr int kMaiorPalavra = 160;
// Where a long word may be broken to fit the width.
constexpr int kTrechoQuebravel = 40;

QString PalavraExibida(QStringView palavra)
{
    QString exibida = palavra.size() > kMaiorPalavra ? palavra.first(kMaiorPalavra / 2).toString() + QChar(0x2026)
                                                           + palavra.last(kMaiorPalavra / 2 - 1).toString()
                                                     : palavra.toString();
    // A zero-width space lets the label wrap inside the word.
    for (qsizetype i = kTrechoQuebravel; i < exibida.size(); i += kTrechoQuebravel + 1)
        exibida.insert(i, QChar(0x200B));
    return exibida;
}

QString LinhasDaMensagem(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString exibido;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        if (i < texto.size() && !texto[i].isSpace())
            continue;
        exibido += PalavraExibida(QStringView(texto).sliced(inicio, i - inicio));
        if (i < texto.size())
            exibido += texto[i];
        inicio = i + 1;
    }
    return exibido;
}

// The widest the text may make the dialog: a long message wraps instead.
int LarguraMaximaRotulo()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? std::max(300, tela->availableGeometry().width() * 2 / 3) : 600;
}

// Gives back what the dialog lifted, also when showing it raises.
class RestauraEstado {
public:
    RestauraEstado()
    {
        bloqueia_ = EntradaBloqueada();
        if (bloqueia_)
            LiberaEntrada();
        TProcUnic* token = ProcUnic();
        retoma_ = token && !token->Livre();
        if (retoma_)
            token->FinalizaProcesso();
    }
    ~RestauraEstado()
    {
        if (retoma_ && ProcUnic())
            ProcUnic()->IniciaProcesso();
        if (bloqueia_)
            BloqueiaEntrada();
    }
    RestauraEstado(const RestauraEstado&) = delete;
    RestauraEstado& operator=(const RestauraEstado&) = delete;

private:
    bool bloqueia_ = false;
    bool retoma_ = false;
};

} // namespace

TFFormMessage::TFFormMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FFormMessage"));
    antecipadas_ = new TTeclasAntecipadas(this);
    plataforma::BloqueioEntrada::Isenta(this);
    resize(larguraInicial, alturaInicial);

    // The first control made: the buttons step skips it, as it has no Tag of its own.
    imgErro_ = CriaIcone("ImgErro", QStyle::SP_MessageBoxCritical);
    imgAlerta_ = CriaIcone("ImgAlerta", QStyle::SP_MessageBoxWarning);
    imgInformacao_ = CriaIcone("ImgInformacao", QStyle::SP_MessageBoxInformation);
    imgConfirmation_ = CriaIcone("ImgConfirmation", QStyle::SP_MessageBoxQuestion);

    vpLabel_ = new QLabel(this);
    vpLabel_->setObjectName(QStringLiteral("VpLabel"));
    vpLabel_->setTextFormat(Qt::PlainText);
    vpLabel_->move(56, 12);

    btOk_ = CriaBotao(this, "BtOk", QStringLiteral("F4 -Ok"), mrOk);
    btOk_->setProperty(propriedadeTag, 1);
    panelSimNao_ = new QWidget(this);
    panelSimNao_->setObjectName(QStringLiteral("PanelSimNao"));
    panelSimNao_->setProperty(propriedadeTag, 2);
    panelSimNao_->setFixedSize(170, 29);
    panelSimNao_->hide();
    btSim_ = CriaBotao(panelSimNao_, "btSim", QStringLiteral("&Sim - F4"), mrSim);
    btCanc_ = CriaBotao(panelSimNao_, "btCanc", QStringLiteral("&Não - F5"), mrNao);
    btSim_->move(0, 2);
    btCanc_->move(88, 2);
    for (QPushButton* b : {btSim_, btCanc_})
        b->setProperty(propriedadeTag, 2);

    // Outside the visible area: the memo completes the form, the plain button takes the
    // focus and does nothing, so Enter and Space find no button to press.
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setGeometry(-400, -400, 10, 10);
    memo->hide();
    auto* foco = new QPushButton(this);
    foco->setObjectName(QStringLiteral("BtFoco"));
    foco->setAutoDefault(false);
    foco->setGeometry(-200, -200, 10, 10);
    foco->setFocus();
}

QLabel* TFFormMessage::CriaIcone(const char* nome, int icone)
{
    auto* img = new QLabel(this);
    img->setObjectName(QString::fromLatin1(nome));
    img->setPixmap(style()->standardIcon(QStyle::StandardPixmap(icone)).pixmap(32, 32));
    img->setGeometry(12, 12, 32, 32);
    img->hide();
    return img;
}

QPushButton* TFFormMessage::CriaBotao(QWidget* pai, const char* nome, const QString& texto, int resposta)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(82, 25);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, resposta] { done(resposta); });
    return b;
}

void TFFormMessage::Prepara(const QString& texto, int tipo, int botoes)
{
    vpLabel_->setText(LinhasDaMensagem(texto));
    vpLabel_->adjustSize();
    if (const int maxima = LarguraMaximaRotulo(); vpLabel_->width() > maxima) {
        vpLabel_->setWordWrap(true);
        vpLabel_->resize(maxima, vpLabel_->heightForWidth(maxima));
    }
    setWindowTitle(TituloTipoMensagem(tipo));
    QLabel* icones[] = {imgAlerta_, imgErro_, imgInformacao_, imgConfirmation_};
    if (tipo >= mtAlerta && tipo <= mtConfirmacao)
        icones[tipo]->show();
    const int tag = botoes == mbOk ? 1 : botoes == mbSimNao ? 2 : 0;
    for (QObject* filho : findChildren<QObject*>()) {
        auto* w = qobject_cast<QWidget*>(filho);
        if (w && w != imgErro_ && tag != 0 && w->property(propriedadeTag).toInt() == tag)
            w->show();
    }
    Ajusta();
}

void TFFormMessage::Ajusta()
{
    int largura = width();
    int altura = height();
    if (vpLabel_->width() + 70 >= largura)
        largura = vpLabel_->width() + 70;
    if (vpLabel_->height() + 80 >= altura)
        altura = vpLabel_->height() + 80;
    resize(std::max(largura, larguraInicial), std::max(altura, alturaInicial));
    const int yBotoes = height() - 33;
    btOk_->move((width() - btOk_->width()) / 2, yBotoes);
    panelSimNao_->move((width() - panelSimNao_->width()) / 2, yBotoes - 2);
    setMinimumSize(larguraInicial, alturaInicial);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

// A mnemonic ("&Sim") answers through a shortcut: an early key's override is taken here, so
// it never becomes one.
bool TFFormMessage::event(QEvent* evento)
{
    if (evento->type() == QEvent::ShortcutOverride && antecipadas_->Antecipada(*static_cast<QKeyEvent*>(evento))) {
        evento->accept();
        return true;
    }
    return QDialog::event(evento);
}

void TFFormMessage::keyPressEvent(QKeyEvent* evento)
{
    if (antecipadas_->Antecipada(*evento))
        return; // typed at the screen behind, before this could be read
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
        return; // only the close box cancels
    QDialog::keyPressEvent(evento);
}

void TFFormMessage::reject()
{
    done(mrCancelado); // only the close box gets here
}

int ApresentaFormMessage(const QString& texto, int tipo, int botoes)
{
    RestauraEstado restaura;
    QCoreApplication::processEvents();
    TFFormMessage dialogo(QApplication::activeWindow());
    dialogo.Prepara(texto, tipo, botoes);
    return dialogo.exec();
}
