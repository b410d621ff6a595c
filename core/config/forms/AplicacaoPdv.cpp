#include "core/config/forms/AplicacaoPdv.h"

#include "core/config/GuardaEventos.h"
#include "core/config/forms/TextoCp1252.h"
#include "core/config/forms/TraducaoQt.h"

TAplicacaoPdv::TAplicacaoPdv(int& argc, char** argv) : QApplication(argc, argv), traducaoQt_(InstalaTraducaoQt()) {}

bool TAplicacaoPdv::notify(QObject* alvo, QEvent* evento)
{
    try {
        if (RecusaTextoForaCp1252(alvo, evento))
            return true;
        return QApplication::notify(alvo, evento);
    } catch (...) {
        TrataExcecaoNaoPrevista(std::current_exception());
        return true;
    }
}
