/*
 * Runs one upload on a worker thread and reports it through signals. Inicia starts Executa there;
 * a message blocks the worker until the owner's thread has handled it, while gauge updates do not
 * wait. When the thread finishes, Encerra publishes the result on the owner's thread.
 */
#include "data/integracao/IntegracaoTrabalho.h"

#include "core/config/Mensagem.h"

#include <QtCore/QThread>

TIntegracaoTrabalho::TIntegracaoTrabalho(TDmIntegracao::Ligacoes ligacoes, QObject* pai)
    : QObject(pai), ligacoes_(std::move(ligacoes))
{
}

TIntegracaoTrabalho::~TIntegracaoTrabalho()
{
    if (thread_)
        thread_->wait();
}

void TIntegracaoTrabalho::Inicia()
{
    // thread_ is never cleared, so a finished upload cannot be started again either.
    if (thread_)
        return;
    emAndamento_ = true;
    thread_ = QThread::create([this] { Executa(); });
    thread_->setParent(this);
    connect(thread_, &QThread::finished, this, &TIntegracaoTrabalho::Encerra);
    thread_->start();
}

// On the worker thread. An error the upload did not handle is a failure told like the rest.
void TIntegracaoTrabalho::Executa()
{
    integracao::Avisos avisos;
    avisos.mensagem = [this](const QString& texto, int tipo) {
        // The lambda may capture by reference because the worker stays blocked until it has run.
        QMetaObject::invokeMethod(
            this, [&] { emit Mensagem(texto, tipo); }, Qt::BlockingQueuedConnection);
    };
    avisos.progresso = [this](int posicao, int maximo, const QString& dica) { emit Progresso(posicao, maximo, dica); };
    try {
        TDmIntegracao dm(ligacoes_, avisos);
        dm.DefineGancho(gancho_);
        sucesso_ = dm.AtualizaServidor(true);
    } catch (const std::exception& e) {
        sucesso_ = false;
        avisos.mensagem(QString::fromUtf8(e.what()), mtErro);
    }
}

void TIntegracaoTrabalho::Encerra()
{
    emAndamento_ = false;
    terminado_ = true;
    emit Terminou(sucesso_);
}
