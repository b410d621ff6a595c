// Program entry: no arguments; the application title, the sale screen, the message loop.
#include "core/Contexto.h"
#include "core/classFuncoesVorpane.h"
#include "core/Mensagem.h"
#include "core/classProcUnic.h"
#include "core/forms/FormMessage.h"
#include "core/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorpane_CP"));
    RegistraFabricas();
    DefineApresentadorMensagem(ApresentaFormMessage);
    Contexto().InstalaFuncoes(CriaFuncoesVorpane());
    Contexto().InstalaProcUnic(std::make_unique<TProcUnic>());
    TFPdvFisc pdv;
    pdv.show();
    return QApplication::exec();
}
