/*
 * Adds one quantity field to the shared nozzle dialog and hands what was typed to the rules
 * object, which first checks it and then records it. The base class lays out the nozzle rows while
 * it is constructed, so the quantity row lands under them. Conclui has to run last, because it
 * adds the buttons and needs the field that takes the focus once a nozzle is found.
 */
#include "fuel/forms/LancaAfericao.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

TFLancaAfericao::TFLancaAfericao(QWidget* parent)
    : TFLancamentoBico(std::make_unique<TLancaAfericao>(), "FLancaAfericao", QStringLiteral("Lançamento de aferição"),
                       parent)
{
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    Campos()->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    // A quantity typed before the nozzle was entered enters it first.
    connect(EdtQuantidade, &QLineEdit::textEdited, this, [this] {
        if (Afericao().Bicos().Numero().isEmpty())
            SaiBico();
    });
    Conclui(EdtQuantidade);
}

void TFLancaAfericao::ZeraDigitados()
{
    EdtQuantidade->SetValue(0);
}

bool TFLancaAfericao::PodeConfirmar()
{
    const double quantidade = EdtQuantidade->Value();
    const auto recusa = Afericao().Confere(EdtBico->text(), CmbBico->currentIndex(), quantidade);
    if (recusa) {
        // A refusal other than FocoQuantidade leads back to the nozzle number, and the dialog
        // stays open.
        VoltaAoCampo(recusa->acao == Combustivel::Recusa::FocoQuantidade ? static_cast<QWidget*>(EdtQuantidade)
                                                                         : EdtBico);
        return false;
    }
    Afericao().Grava(quantidade);
    return true; // closes after the attempt; a failure was told by the database
}

std::unique_ptr<TColAbastecimento> TFLancaAfericao::LancaAfericao(QWidget* dono)
{
    return ExecutaSobreBicos([dono] {
        TFLancaAfericao dialogo(dono);
        dialogo.Executa();
    });
}
