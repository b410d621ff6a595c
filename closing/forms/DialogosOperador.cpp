/*
 * Connects the operator dialogs to the seams through which the rest of the program opens them, so
 * callers need not know the dialog classes. Every entry looks up the active window when it is
 * opened, not when it is registered, so the dialog belongs to the window then in front.
 */
#include "closing/forms/DialogosOperador.h"

#include "closing/SangriaSuprimento.h"
#include "closing/forms/CancItemAleat.h"
#include "closing/forms/InfValotNFisc.h"
#include "closing/forms/InputBox.h"
#include "closing/forms/SangSupr.h"
#include "closing/forms/SelOpcao.h"
#include "closing/forms/Turno.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/controle/Dialogos.h"

#include <QtWidgets/QApplication>

// Must run before those seams are opened.
void RegistraDialogosOperador()
{
    Dialogos::AberturaDia.Registra([] { TFSangSupr::Executa(ocAberturaDia, QApplication::activeWindow()); });
    Dialogos::SelecionaTurno.Registra([] { return TFTurno::SelecionaTurno(QApplication::activeWindow()); });
    // The tag passes through unchanged; the function menu sends 0 for withdrawal, 1 for supply and
    // 2 for opening the day.
    DialogosFechamento::OperacaoCaixa.Registra([](int tag) { TFSangSupr::Executa(tag, QApplication::activeWindow()); });
    DialogosFechamento::CancelaItemAleatorio.Registra(
        [] { return TFCancItemAleat::CancelaItemAleatorio(QApplication::activeWindow()); });
    DialogosFechamento::InformaValorAutenticacao.Registra(
        [] { return TFInfValotNFisc::InformaValor(QApplication::activeWindow()); });
    Dialogos::InputBox.Registra([](const QString& titulo, const QString& prompt, const QString& padrao) {
        return TFInputBox::Pergunta(titulo, prompt, padrao, QApplication::activeWindow());
    });
    DialogosFechamento::SelecionaOpcao.Registra([](const QString& opcao1, const QString& opcao2) {
        return TFSelOpcao::Seleciona(opcao1, opcao2, QApplication::activeWindow());
    });
}
