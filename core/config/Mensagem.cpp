#include "core/config/Mensagem.h"

#include "platform/VezOperador.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

ApresentadorMensagem& apresentadorAtual()
{
    static ApresentadorMensagem a;
    return a;
}

ReceptorStatus& receptorStatusAtual()
{
    static ReceptorStatus r;
    return r;
}

std::atomic<int>& mostradas()
{
    static std::atomic<int> n{0};
    return n;
}

int& statusAtual()
{
    static int codigo = 0;
    return codigo;
}

} // namespace

QString TituloTipoMensagem(int tipo)
{
    switch (tipo) {
    case mtAlerta:
        return QStringLiteral("Alerta");
    case mtErro:
        return QStringLiteral("Erro");
    case mtInformacao:
        return QStringLiteral("Informação");
    case mtConfirmacao:
        return QStringLiteral("Confirmação");
    }
    return {};
}

int MostraMensagem(const QString& texto, int tipo, int botoes)
{
    ++mostradas();
    if (auto& a = apresentadorAtual()) {
        const int resposta = a(texto, tipo, botoes);
        // The answer is the operator's next action: what follows may wait for the database anew.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            plataforma::NovaVez();
        return resposta;
    }
    // No presenter (a tool or test without one): say it on standard error and answer
    // the cautious button, never a silent "yes".
    std::fprintf(stderr, "%s: %s\n", qPrintable(TituloTipoMensagem(tipo)), qPrintable(texto));
    return botoes == mbSimNao ? mrNao : mrOk;
}

int MensagensMostradas()
{
    return mostradas();
}

ApresentadorMensagem DefineApresentadorMensagem(ApresentadorMensagem apresentador)
{
    return std::exchange(apresentadorAtual(), std::move(apresentador));
}

void MensagemStatus(int codigo)
{
    statusAtual() = codigo;
    if (auto& r = receptorStatusAtual())
        r(codigo);
}

ReceptorStatus DefineReceptorStatus(ReceptorStatus receptor)
{
    return std::exchange(receptorStatusAtual(), std::move(receptor));
}

int StatusAtual()
{
    return statusAtual();
}
