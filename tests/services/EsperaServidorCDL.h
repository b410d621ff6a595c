#pragma once
// The consultation's timer in the tests: records each wait, lets the bureau peer play the
// steps of that wait, and returns once the client's connection holds everything the peer
// sent (and has seen it close), so nothing depends on how long a wait really lasts.
#include "closing/kit/EsperaFila.h"
#include "harness/Espera.h"
#include "services/ClassConsultaChequeCDL.h"
#include "services/ConexaoTelnet.h"
#include "standins/bureaucdl/ServidorCDL.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <vector>

class EsperaServidorCDL : public ITemporizadorEspera {
public:
    // `conexao` gives the client's connection while a consultation runs.
    EsperaServidorCDL(cdlsim::ServidorCDL* par, std::function<const TConexaoTelnet*()> conexao)
        : par_(par), conexao_(std::move(conexao))
    {
    }

    void Aguarda(int ms) override
    {
        esperas.push_back(ms);
        if (!par_)
            return;
        par_->Espera();
        QTimer despertador;
        despertador.start(20);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimiteEsperaMs);
        while (!EmDia() && std::chrono::steady_clock::now() < limite)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    std::vector<int> esperas;

private:
    bool EmDia() const
    {
        const TConexaoTelnet* c = conexao_();
        if (!c)
            return true;
        return c->BytesLidos() >= par_->BytesEnviados() && (!par_->Fechou() || c->Encerrada());
    }

    cdlsim::ServidorCDL* par_;
    std::function<const TConexaoTelnet*()> conexao_;
};
