// Program entry: no arguments; the real message dialog, then the till.
#include "core/config/Mensagem.h"
#include "core/config/forms/FormMessage.h"
#include "fabricas/forms/ProgramaVorpane.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DefineApresentadorMensagem(ApresentaFormMessage);
    return ExecutaPrograma();
}
