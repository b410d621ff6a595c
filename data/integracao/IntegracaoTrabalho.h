#pragma once
// The upload run on a thread of its own, with its own attachments, so the progress window
// keeps painting and answering while rows are copied. What the upload tells arrives as
// signals on the thread that owns this object; a message holds the upload until the slot
// that shows it returns, so the operator reads it before the window goes.
#include "data/integracao/uDmIntegracao.h"

#include <QtCore/QObject>

#include <memory>

class QThread;

class TIntegracaoTrabalho : public QObject {
    Q_OBJECT
public:
    explicit TIntegracaoTrabalho(TDmIntegracao::Ligacoes ligacoes, QObject* pai = nullptr);
    ~TIntegracaoTrabalho() override; // waits for a running upload to end

    // Starts the upload once; a second call does nothing.
    void Inicia();
    bool EmAndamento() const { return emAndamento_; }
    bool Terminado() const { return terminado_; }
    bool Sucesso() const { return sucesso_; }
    // Runs on the worker thread at each stage of each table's unit (tests hold it there).
    void DefineGancho(TDmIntegracao::Gancho gancho) { gancho_ = std::move(gancho); }

signals:
    void Mensagem(const QString& texto, int tipo);
    void Progresso(int posicao, int maximo, const QString& dica);
    void Terminou(bool sucesso);

private:
    void Executa();
    void Encerra();

    TDmIntegracao::Ligacoes ligacoes_;
    TDmIntegracao::Gancho gancho_;
    QThread* thread_ = nullptr;
    bool emAndamento_ = false;
    bool terminado_ = false;
    bool sucesso_ = false;
};
