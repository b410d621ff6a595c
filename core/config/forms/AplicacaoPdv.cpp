#include "core/config/forms/AplicacaoPdv.h"

#include "core/config/GuardaEventos.h"
#include "core/config/forms/TextoCp1252.h"
#include "core/config/forms/TraducaoQt.h"
#include "platform/HoraDaTecla.h"
#include "platform/VezOperador.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtGui/QInputEvent>

namespace {

// The operator's turn (platform/VezOperador.h) begins again with each key or click, wherever
// it is handled, as typed when it was typed, and with each event the loop hands out at its top
// level.
bool AcaoDoOperador(const QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

class Profundidade {
public:
    Profundidade() { ++nivel(); }
    ~Profundidade() { --nivel(); }
    Profundidade(const Profundidade&) = delete;
    Profundidade& operator=(const Profundidade&) = delete;
    static int& nivel()
    {
        thread_local int n = 0;
        return n;
    }
};

} // namespace

TAplicacaoPdv::TAplicacaoPdv(int& argc, char** argv) : QApplication(argc, argv), traducaoQt_(InstalaTraducaoQt())
{
    // A loop that waits for input has ended what the operator asked, modal dialogs' included.
    if (QAbstractEventDispatcher* despachante = QAbstractEventDispatcher::instance())
        connect(despachante, &QAbstractEventDispatcher::aboutToBlock, this, [] { plataforma::NovaVez(); });
}

bool TAplicacaoPdv::notify(QObject* alvo, QEvent* evento)
{
    if (AcaoDoOperador(evento))
        plataforma::NovaVez(plataforma::HoraDaTecla(static_cast<const QInputEvent*>(evento)->timestamp()));
    else if (Profundidade::nivel() == 0)
        plataforma::NovaVez();
    const Profundidade profundidade;
    try {
        if (RecusaTextoForaCp1252(alvo, evento))
            return true;
        return QApplication::notify(alvo, evento);
    } catch (...) {
        TrataExcecaoNaoPrevista(std::current_exception());
        return true;
    }
}
