#pragma once
// A scripted TEF client: each card sale takes the next reply of the script (none left is a
// refusal), an approval stays pending until confirmed or undone, and every call lands in a
// journal with its manager index, so tests read the order of sales and confirmations.
#include "core/interfaces/ClassTef.h"

#include <QtCore/QStringList>
#include <deque>
#include <functional>
#include <utility>

class TefRoteiro : public TTef {
public:
    struct Resposta {
        bool aprova = true;
        QString rede = QStringLiteral("REDECARD");
        QString documento = QStringLiteral("123456");
        QString finalizacao = QStringLiteral("FIN");
        QStringList comprovante = {QStringLiteral("COMPROVANTE TEF")};
        QString mensagem = QStringLiteral("TRANSACAO APROVADA");
        bool abreMensagem = false; // leaves the operator-message window open
    };

    std::deque<Resposta> respostas;
    QStringList diario;
    // When set, every call is noted there too, among the calls of the test's other doubles.
    QStringList* diarioComum = nullptr;
    bool pendente = false;
    bool ativo = true;
    // The undo does not reach the manager (gone): the transaction stays pending.
    bool desfazFalha = false;
    // Runs inside each card sale, as the real client handles events while it waits.
    std::function<void()> duranteTransacao;
    // Runs once, at the next confirmation, before it: the moment a document paid by card has
    // all its paper printed and its commit still to come.
    std::function<void()> antesDaConfirmacao;

    // A transaction a previous run left approved and unconfirmed, as the client reads it
    // back: its network, document and amount, and the coupon and request number of its reply.
    void PendenteAnterior(const QString& rede, const QString& documento, double valor, const QString& cupom,
                          const QString& identificacao)
    {
        pendente = true;
        anterior_ = {rede, documento, valor};
        Cupom = cupom;
        Identificacao = identificacao;
    }

    // The managers no card can go to, and the reason the client gives for them.
    QList<int> semGerenciador;
    QString MotivoSemGerenciador(int bandeira) const override
    {
        return semGerenciador.contains(bandeira) ? QStringLiteral("sem gerenciador %1").arg(bandeira) : QString();
    }
    bool GerenciadorAtivo(int) override { return ativo; }
    bool TransacaoPendente() override
    {
        if (pendente && anterior_.valor > 0)
            GuardaPendente(anterior_.rede, anterior_.documento, anterior_.valor);
        return pendente;
    }
    bool ExecutaTransacaoTef(int bandeira, const QString& identificacao, const QString& cupom, double valor) override
    {
        Anota(QStringLiteral("Executa(%1, %2, %3, %4)").arg(bandeira).arg(identificacao, cupom).arg(valor, 0, 'f', 2));
        if (duranteTransacao)
            duranteTransacao();
        if (respostas.empty())
            return false;
        const Resposta r = respostas.front();
        respostas.pop_front();
        if (!r.aprova)
            return false;
        Identificacao = identificacao;
        Cupom = cupom;
        Valor = valor;
        NomeRede = r.rede;
        NumeroDocumento = r.documento;
        Finalizacao = r.finalizacao;
        Comprovante = r.comprovante;
        MensagemOperador = r.mensagem;
        Data = QDate(2026, 3, 10);
        Hora = QStringLiteral("10:20:30");
        StatusTransacao = 0;
        MensagemAberta = r.abreMensagem;
        pendente = true;
        return true;
    }
    // The administrative, miscellaneous-payment and cancellation functions are approved,
    // each leaving these receipt lines and its transaction pending.
    QStringList comprovanteFuncao{QStringLiteral("COMPROVANTE ADM")};
    bool ModuloAdministrativoTef(int bandeira, const QString& id) override
    {
        return AprovaFuncao(QStringLiteral("Administrativo(%1, %2)").arg(bandeira).arg(id));
    }
    bool PagamentosDiversosTef(int bandeira, const QString& id) override
    {
        return AprovaFuncao(QStringLiteral("Pagamentos(%1, %2)").arg(bandeira).arg(id));
    }
    bool CancelaTransacaoTef(int bandeira, const QString& id, double valor, const QString& rede,
                             const QString& documento, const QDate& data, const QString& hora) override
    {
        return AprovaFuncao(QStringLiteral("Cancela(%1, %2, %3, %4, %5, %6, %7)")
                                .arg(bandeira)
                                .arg(id)
                                .arg(valor, 0, 'f', 2)
                                .arg(rede, documento, data.toString(QStringLiteral("ddMMyyyy")), hora));
    }

    bool ConfirmaTransacaoTef(int indice) override
    {
        if (const std::function<void()> antes = std::exchange(antesDaConfirmacao, {}))
            antes();
        Anota(QStringLiteral("Confirma(%1)").arg(indice));
        pendente = false;
        return true;
    }
    bool NaoConfirmaTransacaoTef(int indice) override
    {
        Anota(QStringLiteral("NaoConfirma(%1)").arg(indice));
        if (desfazFalha)
            return false;
        pendente = false;
        return true;
    }

private:
    bool AprovaFuncao(const QString& chamada)
    {
        Anota(chamada);
        if (duranteTransacao)
            duranteTransacao();
        Comprovante = comprovanteFuncao;
        pendente = true;
        return true;
    }
    void Anota(const QString& chamada)
    {
        diario << chamada;
        if (diarioComum)
            *diarioComum << chamada;
    }

    struct Anterior {
        QString rede;
        QString documento;
        double valor = 0.0;
    } anterior_;
};
