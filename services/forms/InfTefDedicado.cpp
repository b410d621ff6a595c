/*
 * Puts one SiTef question at a time on a modal dialog and hands the answer back to the caller.
 * Solicita stores the request, shows either the plain box or the amount box, and runs the event
 * loop until a result code comes out. Each text change goes through RespostaAlterada, which renews
 * the echo label and opens or closes the OK button. BtOkClick obeys that button's state, so the
 * mouse and the keys pass the same test before the dialog closes.
 */
#include "services/forms/InfTefDedicado.h"

#include "services/forms/BotoesSiTef.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInfTefDedicado::TFInfTefDedicado(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FInfTefDedicado"));
    setWindowTitle(QStringLiteral("TEF Dedicado"));
    LbTitulo = new QLabel(this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    LbTitulo->setAlignment(Qt::AlignCenter);
    LbTitulo->setAutoFillBackground(true);
    LbTitulo->setStyleSheet(QStringLiteral("background-color: #9AA9C8;"));
    LbInformacao = new QLabel(this);
    LbInformacao->setObjectName(QStringLiteral("LbInformacao"));
    LbInformacao->setAlignment(Qt::AlignCenter);
    LbInformacao->setWordWrap(true);
    LbResposta = new QLabel(this);
    LbResposta->setObjectName(QStringLiteral("LbResposta"));
    EdtResposta = new QLineEdit(this);
    EdtResposta->setObjectName(QStringLiteral("EdtResposta"));
    ValorMonetario = new QLineEdit(this);
    ValorMonetario->setObjectName(QStringLiteral("ValorMonetario"));
    ValorMonetario->setAlignment(Qt::AlignRight);
    // Only digits get in, so the amount is held as a bare digit string and Resposta turns it into
    // text with TextoValorDigitado.
    ValorMonetario->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    ValorMonetario->hide();
    const BotoesSiTef botoes = NovosBotoesSiTef(this);
    BtOk = botoes.ok;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addWidget(LbInformacao);
    layout->addWidget(LbResposta);
    layout->addWidget(EdtResposta);
    layout->addWidget(ValorMonetario);
    layout->addLayout(botoes.linha);
    setMinimumWidth(420);

    connect(EdtResposta, &QLineEdit::textChanged, this, [this] { RespostaAlterada(); });
    connect(ValorMonetario, &QLineEdit::textChanged, this, [this] { RespostaAlterada(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
}

TRespostaTef TFInfTefDedicado::Solicita(const sitef::Solicitacao& solicitacao)
{
    // Stored before the boxes are touched: clear() below can emit textChanged, and
    // RespostaAlterada then reads solicitacao_, which must already be the new question.
    solicitacao_ = solicitacao;
    LbTitulo->setText(solicitacao.Titulo());
    LbInformacao->setText(solicitacao.informacao);
    for (QLineEdit* e : {EdtResposta, ValorMonetario}) {
        e->clear();
        if (solicitacao.maximo > 0)
            e->setMaxLength(solicitacao.maximo);
    }
    const bool valor = solicitacao.PedeValor();
    EdtResposta->setVisible(!valor);
    ValorMonetario->setVisible(valor);
    LbResposta->setAlignment(valor ? Qt::AlignRight : Qt::AlignLeft);
    // Called outright because clear() emits nothing on a box that was already empty, which would
    // leave the echo and the OK button as the previous question had them.
    RespostaAlterada();
    (valor ? ValorMonetario : EdtResposta)->setFocus();
    const int resultado = exec();
    if (resultado == QDialog::Accepted)
        return {TRespostaTef::Fim::Confirmado, Resposta()};
    if (resultado == kVoltarSiTef)
        return {TRespostaTef::Fim::Voltar, {}};
    // Any other ending, such as Esc, gives a default-built answer.
    return {};
}

QString TFInfTefDedicado::Resposta() const
{
    return solicitacao_.PedeValor() ? sitef::Solicitacao::TextoValorDigitado(ValorMonetario->text())
                                    : EdtResposta->text();
}

void TFInfTefDedicado::RespostaAlterada()
{
    // An amount has no minimum length here: OK stays enabled even with the box empty, and the
    // label shows the formatted value.
    if (solicitacao_.PedeValor()) {
        LbResposta->setText(Resposta());
        BtOk->setEnabled(true);
        return;
    }
    LbResposta->setText(solicitacao_.Eco(EdtResposta->text()));
    BtOk->setEnabled(solicitacao_.PodeConfirmar(EdtResposta->text()));
}

// The password never leaves this check: not in the log, not in a message.
void TFInfTefDedicado::BtOkClick()
{
    // Enter and F4 call this directly, without a click, so the disabled button alone would not
    // hold them back.
    if (!BtOk->isEnabled())
        return;
    if (solicitacao_.tipoCampo == sitef::kTipoSenhaSupervisor) {
        const sitef::Senha senha = sitef::ConfereSenhaSupervisor(EdtResposta->text(), sitef::SenhaSupervisorGuardada());
        if (senha != sitef::Senha::Confere) {
            LbInformacao->setText(sitef::TextoSenha(senha));
            // Only a wrong password empties the box, and the clearing runs RespostaAlterada again.
            // Other failures leave the text; in both cases the message replaces the question and
            // the dialog stays open.
            if (senha == sitef::Senha::Invalida) {
                EdtResposta->clear();
                EdtResposta->setFocus();
            }
            return;
        }
    }
    accept();
}

void TFInfTefDedicado::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        BtOkClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
