#pragma once
// The client of the TrnCentre benefit-card network, over its two client libraries in
// C:\TRNCENTR. The controller owns two: the benefit client (holder transaction, product
// validation, sale, confirmation, undo, cancellation, card reading) and the payment client
// (payment with the card and its cancellation). Everything runs on the user-interface
// thread; Process and GetTrack block it while the network or the reader answers.
//
// Call order: CarregaBibliotecas once; then VerificaElegibilidade or ConsultaPreAutorizacao
// opens a transaction, ValidaProduto per item, FinalizaValidacao and EnviaVenda at the
// closing, ConfirmaVenda or DesfazVenda after the coupon, LimpaTransacao at the end.
// Every operation answers false after showing why; the lists and transaction data survive
// a failed operation.
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ProdutosNovartis.h"
#include "services/DialogosNovartis.h"
#include "services/MensagemNovartis.h"
#include "services/OperadorasNovartis.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Biblioteca;
}

class TCartaoNovartisTrnCentre : public TCartaoNovartis {
public:
    using FuncaoProcess = int(char*, const char*, const char*);
    using FuncaoGetTrack = int(char*, const char*);

    TCartaoNovartisTrnCentre();
    ~TCartaoNovartisTrnCentre() override;

    // C:\TRNCENTR as mapped under the base folder, and its operator table.
    static QString PastaTrnCentre();
    static QString ArquivoOperadoras();
    // The table read anew; raises ErroOperadorasNovartis when it cannot be read.
    static TColecaoOperadoras LeOperadoras();

    void CarregaBibliotecas() override;
    // The card's track through GetTrack (the reader's error shown), as the buffer holds it.
    QString LeTrilhaCartao();
    std::optional<TDadosCartaoNovartis> SolicitaDadosCartao();
    // Empty when cancelled.
    QString SolicitaDadosComplementares(const QString& descritor);

    // The reply, or none after showing why. An empty operator is the transaction's.
    std::optional<TDadosMensagem> EnviaMensagem(const TDadosMensagem& requisicao, const QString& operadora = {});
    // The reply in the buffer's text (up to its NUL), or none after the length message.
    std::optional<TDadosMensagem> LeRetorno(const QString& buffer);
    bool VerificaRetorno(bool& reenvia, TDadosMensagem& requisicao, const std::optional<TDadosMensagem>& retorno);
    bool VerificaAprovacao(TProduto& item, TDadosMensagem& requisicao, const TDadosMensagem& retorno, int item0);

    bool VerificaElegibilidade(const QString& cnpjFilial, const QString& pdv) override;
    bool ValidaProduto(TProduto& item) override;
    bool FinalizaValidacao() override;
    bool ConsultaPreAutorizacao(const QString& numero, const QString& pdv);
    bool EnviaVenda(TColProdutos& fila) override;
    bool ConfirmaVenda() override;
    bool DesfazVenda() override;
    bool PagamentoCartao(const QString& cupom, const QString& valorCentavos, const QString& pdv) override;
    void LimpaTransacao() override;

    bool TransacaoEmAndamento() const override { return !validados_.Vazia(); }
    bool TransacaoAtiva() const override { return transacaoAtiva_; }
    bool VendaRecusada() const override { return recusada_; }
    QStringList LinhasComprovante() const override { return comprovante_; }
    const TProdutosNovartis* ProdutosValidados() const override { return &validados_; }
    bool TemPreAutorizados() const override { return !preAutorizados_.Vazia(); }

    const TProdutosNovartis& PreAutorizados() const { return preAutorizados_; }
    const TProdutosNovartis& Vendidos() const { return vendidos_; }
    const QString& DadosCartao() const { return dadosCartao_; }
    const QString& CodigoOperadora() const { return operadora_.Codigo; }
    const TOperadora& Operadora() const { return operadora_; }
    const QString& DadosAdicionaisPortador() const { return dadosAdicionais_; }
    const QString& Identificacao() const { return identificacao_; }
    const QString& CnpjFilial() const { return cnpjFilial_; }
    const QString& NumeroPdv() const { return pdv_; }
    const QString& Nsu() const { return nsu_; }
    const QString& Data() const { return data_; }
    const QString& Hora() const { return hora_; }
    bool ModoCancelamento() const { return modoCancelamento_; }

    // The two cancellations of the functions menu's dialog.
    friend bool CancelaBeneficioNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                                         const TColProdutos* produtos, const QString& operadora);
    friend bool CancelaPagamentoNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                                         const QString& operadora);

private:
    // Reads what an accepted reply says; false stops the attempts.
    using Leitura = std::function<bool(const TDadosMensagem& retorno, bool reenvia)>;
    enum class Regra900 { Nao, Sim };

    // Sends in attempts until no resend is asked; the last reply, or none when any
    // attempt failed.
    std::optional<TDadosMensagem> EnviaEmTentativas(TDadosMensagem& requisicao, Regra900 regra,
                                                    const Leitura& leitura = {});
    // The header of a transaction's later messages, after its type and processing code.
    TDadosMensagem Cabecalho(const char* tipo, const char* processamento) const;
    // Adds the local time and date (023-000, 022-000).
    static void AdicionaDataHora(TDadosMensagem& requisicao);
    // 940-000, 942-000 (the software house's CNPJ), 941-000 and the local time and date.
    static void AdicionaCamposRede(TDadosMensagem& requisicao, const QString& pdv);
    bool AdicionaComprovante(const TDadosMensagem& retorno);
    // The result code asked for once in a cancellation and in the item check.
    bool PerguntaDadosComplementares(const QString& descritor, TDadosMensagem& requisicao, const QString& campo);
    void AssumeOperadora(const QString& codigo);
    bool EnviaGrupoVenda(const QList<TProduto*>& itens, int primeiro);
    // The pre-authorised lines of an accepted reply.
    bool LePreAutorizados(const TDadosMensagem& retorno);
    void ProcessaResultado(int resultado, bool& repete, bool& temRetorno) const;

    FuncaoProcess* process_ = nullptr;
    FuncaoGetTrack* getTrack_ = nullptr;
    std::unique_ptr<plataforma::Biblioteca> cliente_;
    std::unique_ptr<plataforma::Biblioteca> pinpad_;

    QString dadosCartao_;
    TOperadora operadora_;
    QString dadosAdicionais_;
    QString identificacao_;
    QString cnpjFilial_;
    QString pdv_;
    QString nsu_;
    bool transacaoAtiva_ = false;
    TProdutosNovartis preAutorizados_;
    TProdutosNovartis validados_;
    TProdutosNovartis vendidos_;
    QStringList comprovante_;
    QString data_;
    QString hora_;
    bool recusada_ = false;
    bool modoCancelamento_ = false;
    // The additional data of result 21 was sent again once in this operation.
    bool reenviou21_ = false;
};

bool CancelaBeneficioNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                              const TColProdutos* produtos, const QString& operadora);
bool CancelaPagamentoNovartis(TCartaoNovartisTrnCentre& cliente, const QString& nsu, const QString& pdv,
                              const QString& operadora);
