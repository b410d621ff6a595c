#include "core/controle/uThreadImp2.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/ThreadInterface.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uVendeItem.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sys/resource.h>

namespace {

int passosEmCurso = 0;
std::function<void()> avisoFimPasso;

// Counts the step for its whole run, the handling of an escaped exception included.
struct MarcaPasso {
    MarcaPasso() { ++passosEmCurso; }
    ~MarcaPasso()
    {
        if (--passosEmCurso == 0 && avisoFimPasso)
            avisoFimPasso();
    }
};

void GravaLog(const QString& texto)
{
    if (Funcoes())
        Funcoes()->GravaLog(texto);
}

void TrataExcecao(const QString& texto)
{
    GravaLog(QStringLiteral("Thread - Excessão na Thread: ") + texto);
    try {
        if (DmPdvFisc())
            DmPdvFisc()->DesfazTransacao(1);
    } catch (...) {
        // The program is ending; a failed rollback leaves nothing committed either.
    }
    // Nothing stays pending, so the worker hands over no further step while the program ends.
    if (ControlePDV())
        CortaFila(ControlePDV()->GetIndiceItem());
    MostraMensagem(texto, mtErro);
    GravaLog(QStringLiteral("Thread - Aplicação terminada devido ao erro"));
    TerminaAplicacao();
}

} // namespace

bool ItensPendentes()
{
    const TControlePDV* controle = ControlePDV();
    const TColProdutos* fila = ColProdutos();
    return controle && fila && controle->GetIndiceItem() < fila->NumeroItens();
}

void CortaFila(int indice)
{
    if (ColProdutos())
        ColProdutos()->RemoveAPartirDe(indice);
}

void ExecutaPassoItem(const std::function<void()>& passo)
{
    const MarcaPasso marca;
    try {
        passo();
    } catch (const std::exception& e) {
        TrataExcecao(TextoExcecao(e));
    } catch (...) {
        TrataExcecao(QStringLiteral("Erro desconhecido"));
    }
}

bool PassoItemEmCurso()
{
    return passosEmCurso > 0;
}

void DefineAvisoFimPasso(std::function<void()> aviso)
{
    avisoFimPasso = std::move(aviso);
}

struct TThreadImp2::Estado : std::enable_shared_from_this<TThreadImp2::Estado> {
    Pendentes pendentes;
    Passo passo;
    std::mutex mutex;
    std::condition_variable cond;
    bool despertado = false;
    std::condition_variable concluido;
    bool passoConcluido = true;
    bool passoEntregue = false; // queued, and the worker waits for it
    std::atomic<bool> parar{false};
    bool terminou = false;

    void Execute();
    bool HaPendentes();
    void EntregaPasso();
};

namespace {

// A stop waits this long at most for a worker that should leave at once.
constexpr auto kEsperaParada = std::chrono::seconds(5);

} // namespace

TThreadImp2::TThreadImp2(Pendentes pendentes, Passo passo) : estado_(std::make_shared<Estado>())
{
    estado_->pendentes = pendentes ? std::move(pendentes) : Pendentes(ItensPendentes);
    estado_->passo = passo ? std::move(passo) : Passo(VendeItemDaFila);
}

TThreadImp2::~TThreadImp2()
{
    if (Para() || !Rodando())
        return;
    EscreveLog(QStringLiteral("Thread - Encerrada sem aguardar o passo em curso"));
    trabalhador_.detach();
}

void TThreadImp2::Inicia()
{
    if (Rodando())
        return;
    estado_->parar = false;
    estado_->terminou = false;
    trabalhador_ = std::thread([e = estado_] {
        // One step below normal: the operator's typing goes first.
        setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + 1);
        e->Execute();
    });
}

void TThreadImp2::RetomaFila()
{
    {
        std::lock_guard trava(estado_->mutex);
        estado_->despertado = true;
    }
    estado_->cond.notify_one();
}

bool TThreadImp2::Para()
{
    if (!Rodando())
        return true;
    ExigeThreadInterface("TThreadImp2::Para");
    Estado& e = *estado_;
    {
        std::lock_guard trava(e.mutex);
        e.parar = true;
    }
    e.cond.notify_one();
    const auto limite = std::chrono::steady_clock::now() + kEsperaParada;
    // The worker may be waiting for a queued call that only this thread can serve.
    for (;;) {
        {
            std::unique_lock trava(e.mutex);
            if (e.concluido.wait_for(trava, std::chrono::milliseconds(10), [&e] { return e.terminou; }))
                break;
        }
        if (PassoItemEmCurso() || std::chrono::steady_clock::now() > limite)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    trabalhador_.join();
    return true;
}

void TThreadImp2::Estado::Execute()
{
    EscreveLog(QStringLiteral("Thread - Iniciou a Thread"));
    std::unique_lock trava(mutex);
    while (!parar) {
        if (HaPendentes()) {
            trava.unlock();
            EntregaPasso();
            trava.lock();
            continue;
        }
        // The flag set by RetomaFila stays until consumed here, so an append between the
        // test above and the wait still wakes the worker.
        cond.wait(trava, [this] { return parar || despertado; });
        despertado = false;
    }
    terminou = true;
    concluido.notify_all();
}

// Nothing may leave the worker's loop: an exception out of a thread's function ends the
// process. A count that cannot be read is taken as nothing pending until the next wake-up.
bool TThreadImp2::Estado::HaPendentes()
{
    try {
        return pendentes();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Thread - Falha ao consultar a fila: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        EscreveLog(QStringLiteral("Thread - Falha ao consultar a fila"));
    }
    return false;
}

// The step is queued to the user-interface thread and the worker waits for it on its own
// condition, so the hand-over's ordering is plain to the thread checker as well. The queued
// call holds the state, which a worker let go may outlive its object with.
void TThreadImp2::Estado::EntregaPasso()
{
    {
        std::lock_guard trava(mutex);
        passoConcluido = false;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [e = shared_from_this()] {
            if (!e->parar)
                ExecutaPassoItem(e->passo);
            {
                std::lock_guard trava(e->mutex);
                e->passoConcluido = true;
            }
            e->concluido.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock trava(mutex);
    passoEntregue = true;
    concluido.wait(trava, [this] { return passoConcluido; });
    passoEntregue = false;
}

bool TThreadImp2::AguardandoPasso()
{
    std::lock_guard trava(estado_->mutex);
    return estado_->passoEntregue && !estado_->passoConcluido;
}

TEscalonadorEmLinha::TEscalonadorEmLinha(std::function<void()> passo)
    : passo_(passo ? std::move(passo) : std::function<void()>(VendeItemDaFila))
{
}

int TEscalonadorEmLinha::ExecutaPendentes()
{
    int passos = 0;
    while (ItensPendentes()) {
        const int antes = ControlePDV()->GetIndiceItem();
        const int contagem = ColProdutos()->NumeroItens();
        ExecutaPassoItem(passo_);
        ++passos;
        // A step that neither sold nor cut would repeat forever.
        if (ControlePDV()->GetIndiceItem() == antes && ColProdutos()->NumeroItens() == contagem)
            break;
    }
    return passos;
}
