// Program entry: no arguments; the real message dialog, then the till.
#include "core/config/Mensagem.h"
#include "core/config/forms/AplicacaoPdv.h"
#include "core/config/forms/FormMessage.h"
#include "fabricas/forms/ProgramaVorpane.h"

int main(int argc, char** argv)
{
    TAplicacaoPdv app(argc, argv);
    DefineApresentadorMensagem(ApresentaFormMessage);
    return ExecutaPrograma();
}
