/*
 * Connects the operator dialogs to the seams through which other code opens them, so that callers
 * such as the functions menu need not include the dialog classes. Each registration stores a
 * lambda that builds its dialog only when the seam is opened.
 */
#include "closing/operador/forms/DialogosOperador.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/CancItemAleat.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/operador/forms/InfValotNFisc.h"
#include "closing/operador/forms/InputBox.h"
#include "closing/operador/forms/SelOpcao.h"
#include "closing/operador/forms/Senha.h"
#include "closing/operador/forms/SenhaLib.h"
#include "core/controle/Dialogos.h"

#include <QtWidgets/QApplication>

void RegistraDialogosOperador()
{
    // The active window is read at each opening, not at registration; when none is active, Qt
    // returns null and the dialog gets no parent.
    Dialogos::SenhaOperador.Registra([] { TFSenha::Executa(QApplication::activeWindow()); });
    // The menu keeps this address but lives only inside Executa, so the caller's object outlasts
    // it.
    Dialogos::FuncoesEcf.Registra(
        [](TTeclasFuncao& teclas) { TFFunEcf::Executa(QApplication::activeWindow(), &teclas); });
    Dialogos::ConfereSenhaLiberacao.Registra([] {
        TFSenhaLib liberacao(QApplication::activeWindow());
        return liberacao.ConfereSenha();
    });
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
