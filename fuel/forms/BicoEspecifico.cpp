/*
 * Turns a typed nozzle number into a nozzle code and hands it to the callback given by the opener.
 * The number is padded to two digits, looked up in the database, and the dialog closes only if the
 * callback accepts the code.
 */
#include "fuel/forms/BicoEspecifico.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

TFBicoEspecifico::TFBicoEspecifico(ClicaBico clica, QWidget* parent) : PosDialog(parent), clica_(std::move(clica))
{
    setObjectName(QStringLiteral("FBicoEspecifico"));
    setWindowTitle(QStringLiteral("Localizar bico"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digite o número do bico:"), this));
    EdtBico = NovoCampo(this, "EdtBico", 2);
    layout->addWidget(EdtBico);
    NovosBotoes(this, layout, "BtnSair", QStringLiteral("&Sair"));
    connect(EdtBico, &QLineEdit::editingFinished, this, &TFBicoEspecifico::Completa);
    EdtBico->setFocus();
}

void TFBicoEspecifico::Completa()
{
    const QString numero = EdtBico->text().trimmed();
    // An empty box stays empty instead of being filled with zeros.
    if (!numero.isEmpty())
        EdtBico->setText(Funcoes()->PreencheZeros(numero, 2));
}

bool TFBicoEspecifico::PodeConfirmar()
{
    // Repeated here so that the lookup gets the padded number even if editingFinished has not
    // fired yet.
    Completa();
    QString codBico;
    DmPdvFisc()->VerificaBico(EdtBico->text(), codBico);
    EdtBico->clear();
    // The callback is not called without a code. Its refusal ends in the same message as an
    // unknown number, with the box already cleared for another try.
    if (!codBico.isEmpty() && clica_(codBico)) {
        // The click opened the nozzle's list and it is closed by now; this dialog ends too.
        return true;
    }
    MostraMensagem(QStringLiteral("Bico não encontrado!"), mtInformacao);
    EdtBico->setFocus();
    return false;
}

void TFBicoEspecifico::LocalizaBico(const ClicaBico& clica, QWidget* dono)
{
    TFBicoEspecifico dialogo(clica, dono);
    dialogo.Executa();
}
