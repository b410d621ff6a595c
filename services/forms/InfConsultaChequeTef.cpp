/*
 * Collects the eight parts of a cheque and returns them as one TEF answer. The fields are built
 * from sitef::kCamposCheque, and its order is kept in campos_ and in the list handed to
 * sitef::RespostaCheque. Padding happens in the event filter when a field loses the focus, so a
 * confirmation has to make the current field lose it first. Solicita then turns the dialog's
 * result into confirmed, one step back or the default answer.
 */
#include "services/forms/InfConsultaChequeTef.h"

#include "core/config/forms/TituloInteiro.h"
#include "services/SolicitacaoTef.h"
#include "services/forms/BotoesSiTef.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Matched by index with sitef::kCamposCheque, so both must keep the same order. An empty label
// leaves the field without a caption of its own, below the one before it.
const char* const kRotulos[8] = {"Compensação", "Banco:", "Agência", "", "Conta Corrente", "", "Número Cheque", ""};

} // namespace

TFInfConsultaChequeTEF::TFInfConsultaChequeTEF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FInfConsultaChequeTEF"));
    setWindowTitle(QStringLiteral("Consulta de Cheques - TEF Dedicado"));
    LbTitulo = new QLabel(this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    LbTitulo->setAlignment(Qt::AlignCenter);
    auto* formulario = new QFormLayout;
    // One validator serves all the fields; the dialog owns it.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    for (int i = 0; i < 8; ++i) {
        const sitef::CampoCheque& c = sitef::kCamposCheque[i];
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QLatin1String(c.nome));
        // This limit is also the width the event filter pads to.
        campo->setMaxLength(c.largura);
        campo->setValidator(digitos);
        campo->installEventFilter(this);
        formulario->addRow(QString::fromUtf8(kRotulos[i]), campo);
        campos_ << campo;
    }
    const BotoesSiTef botoes = NovosBotoesSiTef(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addLayout(formulario);
    layout->addLayout(botoes.linha);
    connect(botoes.ok, &QPushButton::clicked, this, &QDialog::accept);
    MantemTituloInteiro(this);
}

TRespostaTef TFInfConsultaChequeTEF::Solicita(const QString& titulo)
{
    LbTitulo->setText(titulo);
    // Clearing first keeps the data of an earlier request out of this one when the dialog is used
    // again.
    for (QLineEdit* c : campos_)
        c->clear();
    campos_.first()->setFocus();
    const int resultado = exec();
    if (resultado == QDialog::Accepted) {
        QStringList textos;
        for (QLineEdit* c : campos_)
            textos << c->text();
        return {TRespostaTef::Fim::Confirmado, sitef::RespostaCheque(textos)};
    }
    // Neither accepted nor cancelled: a result code of its own asks the library to go one step
    // back.
    if (resultado == kVoltarSiTef)
        return {TRespostaTef::Fim::Voltar, {}};
    // Esc ends here, with the default answer and no cheque data.
    return {};
}

// Each field is padded as it is left, whichever way.
bool TFInfConsultaChequeTEF::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event is only observed: it still goes on to the base class, and the field handles its
    // loss of focus as usual.
    if (evento->type() == QEvent::FocusOut) {
        if (auto* campo = qobject_cast<QLineEdit*>(alvo); campo && campos_.contains(campo))
            campo->setText(sitef::PreencheCampoCheque(campo->text(), campo->maxLength()));
    }
    return QDialog::eventFilter(alvo, evento);
}

void TFInfConsultaChequeTEF::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on even from the last field and does not confirm.
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    // Dropping the focus sends the FocusOut that pads the field being typed. Without it, F4 would
    // hand Solicita that field's text unpadded.
    case Qt::Key_F4:
        // Its caption names F4: the key does what the button says.
        if (QWidget* foco = focusWidget())
            foco->clearFocus();
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
