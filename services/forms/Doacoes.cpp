/*
 * Takes a donation amount and runs the donation when "&OK" is pressed. The button, its shortcut
 * and Enter on it all lead to BtOkClick, which closes the dialog only if the donation was carried
 * out and otherwise resets the amount for another try. The event filter handles Esc and Enter
 * before the base dialog sees them.
 */
#include "services/forms/Doacoes.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/forms/NumEdit.h"
#include "services/Doacao.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>

TFDoacoes::TFDoacoes(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FDoacoes"));
    setWindowTitle(QStringLiteral("Doações"));
    // Only "&OK" confirms.
    DefineTeclaOk(0);
    VlrDoacao = NovoValor(this, "VlrDoacao", 2);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Valor da Doação"), VlrDoacao);
    layout->addRow(BtOk);
    connect(BtOk, &QPushButton::clicked, this, &TFDoacoes::BtOkClick);
    DefineAtalho(QLatin1Char('O'), [this] { BtOk->click(); });
}

// Esc first clears a typed amount and closes only an empty dialog; Enter on "&OK" presses it.
bool TFDoacoes::eventFilter(QObject* alvo, QEvent* evento)
{
    // Keys meant for another window, such as a message shown over this one, are left to the base
    // class.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QWidget*>(alvo)
        && static_cast<QWidget*>(alvo)->window() == this) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            // The amount is compared in whole cents rather than as a raw double.
            if (EmCentavos(VlrDoacao->Value()) != 0)
                VlrDoacao->SetValue(0);
            else
                reject();
            return true;
        }
        if (EhEnter(tecla) && focusWidget() == BtOk) {
            BtOk->click();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFDoacoes::BtOkClick()
{
    // A press queued behind the one that closed the dialog starts nothing.
    if (OperacaoEmAndamento() || !isVisible())
        return;
    bool feita = false;
    {
        // The guard lives only in this inner block, so it has ended before accept or Zera touches
        // the dialog.
        const TGuardaOperacao guarda({BtOk, VlrDoacao});
        const double valor = VlrDoacao->Value();
        // The donation runs only when the amount passes the check. Every result except
        // NaoExecutada counts as done and closes the dialog.
        feita = ConfereValorDoacao(valor) && ExecutaDoacao(valor) != TResultadoDoacao::NaoExecutada;
    }
    if (feita)
        accept();
    else
        Zera();
}

void TFDoacoes::Zera()
{
    VlrDoacao->SetValue(0);
    VlrDoacao->setFocus();
}

void RegistraDoacoes()
{
    DialogosFechamento::Doacoes.Registra([] {
        TFDoacoes dialogo(QApplication::activeWindow());
        dialogo.Executa();
    });
}
