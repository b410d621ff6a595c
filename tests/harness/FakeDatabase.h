#pragma once
// A database back end for tests: seeded products, operators, customers and settings; a
// journal of every call with its arguments; transactions whose writes count as committed
// only after ConfirmaTransacao; and failures on demand.
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QStandardItemModel;

class FakeDatabase : public TDmPdvFisc {
public:
    FakeDatabase();
    ~FakeDatabase() override;

    // Seeds: each lookup builds a new record through its filler.
    QMap<QString, std::function<void(TProduto&)>> produtos;
    QMap<QString, std::function<void(TOperador&)>> operadores;
    QMap<QString, std::function<void(TCliente&)>> clientes;
    std::function<void(TParamsEcf&)> parametros;
    bool caixaAberto = true;
    QSet<QString> cuponsGravados;  // coupon numbers already stored
    QMap<QString, QString> midias; // media code (4 digits) → description
    bool creditoGravado = false;   // GravaCredito's answer, false as a till without the server

    // Every call, as "Nome(arg1, arg2)", in order.
    QStringList diario;
    // Every printed document's row as "Denominacao COO GNF GRG CDC", in order.
    QStringList documentos;
    int Chamadas(const QString& operacao) const;

    // Transactions. Writes made inside one wait in pendentes until the commit.
    bool transacaoAtiva = false;
    int confirmacoes = 0;
    int desfeitas = 0;
    int iniciosAninhados = 0; // IniciaTransacao while one was active
    QStringList pendentes;
    QStringList confirmados;
    QStringList foraDeTransacao; // writes made with no transaction active (also in confirmados)

    // Failures on demand.
    void FalhaEm(const QString& operacao, int enesimaChamada = 1); // raises ErroBancoDados
    bool falhaNaConfirmacao = false;                               // the commit raises and rolls back
    QSet<QString> buscasNulas;                                     // these lookups answer null

    std::unique_ptr<TProduto> BuscaProduto(const QString& codigoDigitado) override;
    std::unique_ptr<TOperador> BuscaOperador(const QString& codOperador) override;
    std::unique_ptr<TCliente> BuscaCliente(const QString& codCliente) override;
    void CarregaParametros(TParamsEcf& params) override;
    bool VerificaCaixaAberto() override;
    bool VerificaCupomGravado(const QString& cupom) override;
    bool VerificaEstoqueItem(TProduto& item) override;
    void IniciaTransacao(int transacao) override;
    void ConfirmaTransacao(int transacao) override;
    void DesfazTransacao(int transacao) override;
    bool TransacaoAtiva() const override { return transacaoAtiva; }
    bool GravaItemVenda() override;
    void GravaOperacaoItem(const QString& operacao, int indiceItem) override;
    void ConfirmaItemVenda(int indiceItem) override;
    void BaixaEstoqueItem(int indiceItem) override;
    void EstornaEstoqueItem(TProduto& item) override;
    bool FinalizaCupomBanco() override;
    void CancelaCupomBanco() override;
    void GravaDocumentoEmitido(const TDemaisDocumentos& documento) override;
    // Journals "ExcluiAbastecimento(bico hora)" per fuelling, as a write.
    bool ExcluiAbastecimento(const TColAbastecimento& abastecimentos) override;
    // Journals "CancelaCartaoCupom(cupom, identificacao)", as a write.
    void CancelaCartaoCupom(const QString& cupom, const QString& identificacao) override;
    // Journals "GravaCredito(valor)", as a write when creditoGravado.
    bool GravaCredito(double valor) override;
    TDescricaoLookup ConfiguraLookupMidias() override;
    void VerificaMidia(const QString& codMidia, QString& codigo) override;
    // The Farmácia Popular request counter: Gera advances it, Retorna reads it.
    int codigoSolicitacao = 0;
    int GeraCodigoSolicitacao() override { return ++codigoSolicitacao; }
    int RetornaCodigoSolicitacao() override { return codigoSolicitacao; }

private:
    // Journals the call and raises when a failure was injected for it.
    void Registra(const QString& operacao, const QStringList& argumentos = {});
    void Grava(const QString& escrita);
    template <class T>
    std::unique_ptr<T> Busca(const QString& operacao, const QMap<QString, std::function<void(T&)>>& tabela,
                             const QString& codigo);

    QMap<QString, int> falhas_;
    QMap<QString, int> contagem_;
    std::unique_ptr<QStandardItemModel> modeloMidias_;
};
