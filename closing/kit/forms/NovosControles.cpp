/*
 * Builds the controls of the closing dialogs with their shared settings. Each new control is a
 * child of the widget given, which destroys it.
 */
#include "closing/kit/forms/NovosControles.h"

#include "core/config/forms/NumEdit.h"

#include <QtGui/QValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The validator may rewrite the input before the edit takes it, so a search that follows
// every change sees only the upper-case text.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& entrada, int&) const override
    {
        // Every input is accepted, so nothing typed is refused; only its case changes.
        entrada = entrada.toUpper();
        return Acceptable;
    }
};

} // namespace

QLineEdit* NovoCampo(QWidget* pai, const char* nome, int maximo)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    // With 0 the edit keeps Qt's own default limit of 32767 characters.
    if (maximo > 0)
        campo->setMaxLength(maximo);
    return campo;
}

TNumEdit* NovoValor(QWidget* pai, const char* nome, int decimais, bool somenteLeitura)
{
    auto* campo = new TNumEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    campo->SetDecimals(decimais);
    if (somenteLeitura) {
        campo->setReadOnly(true);
        // Read-only alone would still let Tab and a click stop on the edit.
        campo->setFocusPolicy(Qt::NoFocus);
    }
    return campo;
}

QPushButton* NovoBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    // Qt turns this on by itself for a button whose parent is a dialog.
    botao->setAutoDefault(false);
    return botao;
}

void CampoMaiusculo(QLineEdit* campo)
{
    campo->setValidator(new Maiusculas(campo));
}

QWidget* LegendaComSombra(QWidget* pai, QLabel* legenda, QLabel* sombra)
{
    auto* quadro = new QWidget(pai);
    auto* grade = new QGridLayout(quadro);
    grade->setContentsMargins(0, 0, 0, 0);
    legenda->setParent(quadro);
    sombra->setParent(quadro);
    legenda->setProperty("papel", QStringLiteral("titulo"));
    sombra->setProperty("papel", QStringLiteral("sombra"));
    // Opposite margins give the two pixels of offset while both labels ask for the same size. The
    // colours are not set here; the labels only carry their "papel" property.
    sombra->setContentsMargins(2, 2, 0, 0);
    legenda->setContentsMargins(0, 0, 2, 2);
    grade->addWidget(sombra, 0, 0);
    grade->addWidget(legenda, 0, 0);
    // Both labels share one grid cell and the shadow was parented last, so it would otherwise lie
    // over the caption.
    legenda->raise();
    return quadro;
}
