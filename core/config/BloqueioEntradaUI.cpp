/*
 * Switches one application-wide input filter on and off from the interface thread, remembering the
 * last request in a flag, and separately resolves library functions, keeping each library that
 * supplied one.
 */
#include "core/config/BloqueioEntradaUI.h"

#include "core/config/ThreadInterface.h"
#include "platform/InputBlock.h"
#include "platform/LibraryLoader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <memory>
#include <mutex>
#include <vector>

namespace {

bool bloqueada = false;

// Made on first use, once the application object exists, and freed with it.
plataforma::BloqueioEntrada* Filtro()
{
    // QPointer turns null when the application object deletes its child, so a later application
    // gets a new filter instead of a dangling pointer.
    static QPointer<plataforma::BloqueioEntrada> filtro;
    if (!filtro && QCoreApplication::instance()) {
        filtro = new plataforma::BloqueioEntrada;
        filtro->setParent(QCoreApplication::instance());
    }
    return filtro.data();
}

void Aplica(bool bloquear)
{
    ExigeThreadInterface("BloqueiaEntrada");
    if (auto* f = Filtro())
        f->Bloqueia(bloquear);
    // One flag, not a count: after two blocks, a single release unblocks.
    bloqueada = bloquear;
}

} // namespace

void BloqueiaEntrada()
{
    Aplica(true);
}

void LiberaEntrada()
{
    Aplica(false);
}

bool EntradaBloqueada()
{
    return bloqueada;
}

bool CarregaFuncaoDll(const QString& biblioteca, const QString& funcao, void*& endereco)
{
    static std::mutex mutex;
    static std::vector<std::unique_ptr<plataforma::Biblioteca>> carregadas;
    // On failure the local unique_ptr drops the library and endereco keeps its old value.
    try {
        auto lib = std::make_unique<plataforma::Biblioteca>(biblioteca);
        const QByteArray nome = funcao.toLatin1();
        void* achado = nullptr;
        lib->Vincula({plataforma::Biblioteca::Simbolo(nome.constData(), achado)});
        std::lock_guard trava(mutex);
        carregadas.push_back(std::move(lib));
        endereco = achado;
        return true;
    } catch (const plataforma::ErroBiblioteca&) {
        return false;
    }
}
