#pragma once
// The TEF client of [TEF] TIPOTEF 1: it talks to up to three TEF manager programs (index 1
// Dial, 2 Disc, 3 HiperTEF) through request, status and response files in their folders.
//
// Order of a transaction: the previous request taken, nothing pending, the manager active
// (ATV answered by a status file), the marker TEF_ZUV.TXT written, the request sent, the
// status file, then the response whose 001 matches the request. An approved transaction
// stays pending, kept on disk by the marker and BKPTEF\INTPOS_BACKUP.n, until CNF or NCN
// ends it; so a crash in between is undone by the next start's pending check.
//
// Every wait goes through the injected timer with events handled; an operation started
// from one of those events answers false at once. A request the manager has not taken is
// never written over; a response is read only once it ends with its 999 line.
#include "closing/kit/EsperaFila.h"
#include "core/interfaces/ClassTef.h"
#include "services/ProtocoloTefDiscado.h"

#include <memory>
#include <optional>

class TTefDiscado : public TTef {
public:
    explicit TTefDiscado(std::unique_ptr<ITemporizadorEspera> temporizador = nullptr);
    ~TTefDiscado() override;

    bool ModuloAdministrativoTef(int bandeira, const QString& identificacao) override;
    bool ConsultaChequeTef(int bandeira, const QString& identificacao, const QString& cupom, double valor,
                           const QString& tipoPessoa, const QString& cpfCnpj, const QDate& dataCheque,
                           const QString& banco, const QString& agencia, const QString& digAgencia,
                           const QString& conta, const QString& digConta, const QString& numCheque,
                           const QString& digCheque) override;
    bool ExecutaTransacaoTef(int bandeira, const QString& identificacao, const QString& cupom, double valor) override;
    // Only the three managers, and only one switched on for this till (the start-up checks
    // those alone).
    QString MotivoSemGerenciador(int bandeira) const override;
    bool ConfirmaTransacaoTef(int bandeira) override;
    bool NaoConfirmaTransacaoTef(int bandeira) override;
    bool CancelaTransacaoTef(int bandeira, const QString& identificacao, double valor, const QString& rede,
                             const QString& documento, const QDate& data, const QString& hora) override;
    bool GerenciadorAtivo(int bandeira) override;
    bool TransacaoPendente() override;
    bool RecargaCelularTef() override;
    bool PagamentosDiversosTef(int bandeira, const QString& identificacao) override;

    // Polls of one second each after which the operator is asked whether to go on waiting
    // for a response.
    static constexpr int kEsperasResposta = 180;

private:
    enum class Leitura { Aprovada, Recusada, Abandonada };

    bool Ativo(int bandeira);
    bool Pendente();
    bool LacoGerenciadorAtivo(int bandeira);
    bool RequisicaoTomada(int bandeira);
    bool CopiaRequisicao(const QString& texto, int bandeira, bool copiaHiperLink = false);
    bool AguardaStatus(int bandeira);
    Leitura LeRespostaTef(int bandeira, const QString& identificacao);
    Leitura AguardaResposta(int bandeira, const QString& identificacao);
    bool LeArquivoResposta(int bandeira, const QString& identificacao);
    void AplicaResposta(const tefdiscado::TResposta& r);
    void LimpaResposta();
    void GravaBackup(int bandeira, const QByteArray& resposta);
    std::optional<int> RestauraBackup();
    int LocalizaResposta() const;
    void ApagaBackup();
    bool CriaMarcador();
    void ApagaMarcador();
    void ApagaResposta(int bandeira);
    Leitura Transacao(int bandeira, const QString& identificacao, const QString& requisicao,
                      bool copiaHiperLink = false);
    std::optional<QString> RequisicaoPendente(int bandeira, bool desfaz);

    std::unique_ptr<ITemporizadorEspera> temporizador_;
};
