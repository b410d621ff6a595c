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
#include <chrono>
#include <exception>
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

TThreadImp2::TThreadImp2(Pendentes pendentes, Passo passo)
    : pendentes_(pendentes ? std::move(pendentes) : Pendentes(ItensPendentes)),
      passo_(passo ? std::move(passo) : Passo(VendeItemDaFila))
{
}

TThreadImp2::~TThreadImp2()
{
    Para();
}

void TThreadImp2::Inicia()
{
    if (Rodando())
        return;
    parar_ = false;
    terminou_ = false;
    trabalhador_ = std::thread([this] {
        // One step below normal: the operator's typing goes first.
        setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + 1);
        Execute();
    });
}

void TThreadImp2::RetomaFila()
{
    {
        std::lock_guard trava(mutex_);
        despertado_ = true;
    }
    cond_.notify_one();
}

void TThreadImp2::Para()
{
    if (!Rodando())
        return;
    ExigeThreadInterface("TThreadImp2::Para");
    {
        std::lock_guard trava(mutex_);
        parar_ = true;
    }
    cond_.notify_one();
    // The worker may be waiting for a queued call that only this thread can serve.
    for (;;) {
        {
            std::unique_lock trava(mutex_);
            if (concluido_.wait_for(trava, std::chrono::milliseconds(10), [this] { return terminou_; }))
                break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    trabalhador_.join();
}

void TThreadImp2::Execute()
{
    EscreveLog(QStringLiteral("Thread - Iniciou a Thread"));
    std::unique_lock trava(mutex_);
    while (!parar_) {
        if (HaPendentes()) {
            trava.unlock();
            EntregaPasso();
            trava.lock();
            continue;
        }
        // The flag set by RetomaFila stays until consumed here, so an append between the
        // test above and the wait still wakes the worker.
        cond_.wait(trava, [this] { return parar_ || despertado_; });
        despertado_ = false;
    }
    terminou_ = true;
    concluido_.notify_all();
}

// Nothing may leave the worker's loop: an exception out of a thread's function ends the
// process. A count that cannot be read is taken as nothing pending until the next wake-up.
bool TThreadImp2::HaPendentes()
{
    try {
        return pendentes_();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Thread - Falha ao consultar a fila: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        EscreveLog(QStringLiteral("Thread - Falha ao consultar a fila"));
    }
    return false;
}

// The step is queued to the user-interface thread and the worker waits for it on its own
// condition, so the hand-over's ordering is plain to the thread checker as well.
void TThreadImp2::EntregaPasso()
{
    {
        std::lock_guard trava(mutex_);
        passoConcluido_ = false;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            if (!parar_)
                ExecutaPassoItem(passo_);
            {
                std::lock_guard trava(mutex_);
                passoConcluido_ = true;
            }
            concluido_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock trava(mutex_);
    passoEntregue_ = true;
    concluido_.wait(trava, [this] { return passoConcluido_; });
    passoEntregue_ = false;
}

bool TThreadImp2::AguardandoPasso()
{
    std::lock_guard trava(mutex_);
    return passoEntregue_ && !passoConcluido_;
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
