/*
 * Spreads the retry of waiting database work over the sale screen's idle turns. A turn first
 * collects the probe started earlier, if one is out, then looks for waiting work, keeps to the
 * pause after an incomplete try, and starts a probe or records directly. Only the probe runs on
 * another thread; the recording stays on the caller's.
 */
#include "core/tela/VigiaPendencias.h"

#include "core/config/Contexto.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int kEsperaMaximaMs = 30000;

bool DocumentosAnotadosTerminados()
{
    const QList<TNotaDocumento> notas = LeNotasDocumentos();
    return std::any_of(notas.begin(), notas.end(), [](const TNotaDocumento& n) { return n.terminada; });
}

} // namespace

bool HaPendenciasBanco()
{
    // Tique uses DmPdvFisc() without a check of its own once this has returned true.
    if (!DmPdvFisc() || !ControlePDV())
        return false;
    return !ControlePDV()->GetCupomNaoGravado().isEmpty() || ControlePDV()->GetItemIncerto() >= 0
           || DmPdvFisc()->ConexaoPerdida() || DocumentosAnotadosTerminados() || !CuponsCanceladosAnotados().isEmpty();
}

TVigiaPendencias::~TVigiaPendencias()
{
    if (sonda_.valid())
        sonda_.wait();
}

bool TVigiaPendencias::Tique()
{
    // The future stays valid from launch until get() takes the result, so one probe at most is out
    // and its answer is used once.
    if (sonda_.valid()) {
        if (sonda_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        if (!sonda_.get())
            return false;
        return Grava();
    }
    if (!HaPendenciasBanco()) {
        esperaMs_ = 0;
        return false;
    }
    if (esperaMs_ > 0 && desdeFalha_.isValid() && desdeFalha_.elapsed() < esperaMs_)
        return false;
    // An empty function means there is nothing to probe, so the recording goes ahead in this same
    // turn.
    if (std::function<bool()> sonda = DmPdvFisc()->SondaConexaoTrabalho()) {
        sonda_ = std::async(std::launch::async, std::move(sonda));
        return false;
    }
    return Grava();
}

// Each step is the one a key would run; each tells the operator what it recorded and logs
// what it could not. The first statement attaches a lost connection again, and its return
// settles this till's own work in limbo first.
bool TVigiaPendencias::Grava()
{
    bool fechamento = false;
    ConcluiItemIncerto(TEsperaGravacao::Volta);
    if (!ControlePDV()->GetCupomNaoGravado().isEmpty())
        fechamento = ConcluiCupomNaoGravado(TEsperaGravacao::Volta);
    ResolveFimCupomSemMarca();
    RegistraDocumentosAnotados();
    GravaCuponsCanceladosAnotados(TMomentoGravacao::Venda);
    if (HaPendenciasBanco()) {
        // The pause doubles from a floor of 2000: 2000, 4000, 8000, 16000, then 30000, since 32000
        // is over the limit.
        esperaMs_ = std::clamp(esperaMs_ * 2, 2000, kEsperaMaximaMs);
        desdeFalha_.start();
    } else {
        esperaMs_ = 0;
    }
    return fechamento;
}
