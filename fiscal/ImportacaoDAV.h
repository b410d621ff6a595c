#pragma once
// What one DAV file brings to the sale, gathered line by line and applied in one step.
#include "fiscal/RegistrosDAV.h"

#include <memory>
#include <optional>
#include <vector>

class IPreAutorizacaoDAV;
class TCartao;
class TColProdutos;
class TColecaoCupom;
class TColecaoRelGerencial;
class TConvenio;
class TCupomVinculado;
class TEncerramento;
class TOrcamento;
class TProduto;
class TRelacaoDAVsImportados;

namespace dav {

// A refusal whose message was already shown: the import ends with False.
struct Recusa {};

class TImportacaoDAV {
public:
    TImportacaoDAV(const QString& arquivo, IPreAutorizacaoDAV* preAutorizacao);
    ~TImportacaoDAV();
    TImportacaoDAV(const TImportacaoDAV&) = delete;
    TImportacaoDAV& operator=(const TImportacaoDAV&) = delete;

    // Raises ErroArquivoDAV on a damaged line and Recusa after a refusal's message.
    void Aplica(const TRegistroDAV& registro);
    // The end of the file: the open voucher is kept; Recusa when the payments exceed the
    // items without enough cash for the change, or when there is no item.
    void Conclui(const TEncerramento& encerramento);
    // Moves everything into the sale; nothing can fail from here on.
    void Transfere(TEncerramento& encerramento);

    int NumeroItens() const;
    QString CodCliente() const; // the quote's customer (after Conclui)

private:
    void Trata(const TRegOrcamento& r);
    void Trata(const TRegItem& r);
    void Trata(const TRegPagamento& r);
    void Trata(const TRegVinculado& r);
    void Trata(const TRegLinhaVinculado& r);
    void Trata(const TRegRelatorio& r);
    void Trata(const TRegDAVImportado& r);
    void Trata(const TRegIgnorado&) {}
    friend struct Visitante;

    void FechaVinculado();
    void ConsultaPreAutorizacao(const QString& nsu);
    std::unique_ptr<TProduto> BuscaItem(const TRegItem& r) const;
    bool AplicaPreAutorizacao(TProduto& item) const;
    void PagamentoConvenio(double valor, const QString& codigo);
    void PagamentoCartao(double valor, const QString& codigo);
    const TOrcamento& Orcamento() const;

    QString arquivo_;
    IPreAutorizacaoDAV* preAutorizacao_;
    bool comPreAutorizacao_ = false;

    double somaPagamentos_ = 0;
    double dinheiro_ = 0;
    std::optional<double> receber_;
    double convenio_ = 0;
    double cheque_ = 0;
    double chPreDatado_ = 0;
    std::optional<QString> codCartaoImportado_;
    std::optional<double> troco_;
    int cartoesLidos_ = 0;
    const TConvenio* convenioAtual_ = nullptr;

    std::unique_ptr<TOrcamento> orcamento_;
    std::unique_ptr<TColProdutos> itens_;
    std::vector<std::unique_ptr<TConvenio>> convenios_;
    std::vector<std::unique_ptr<TCartao>> cartoes_;
    std::unique_ptr<TColecaoCupom> vinculados_;
    std::unique_ptr<TCupomVinculado> vinculadoAberto_;
    std::unique_ptr<TColecaoRelGerencial> relatorios_;
    std::unique_ptr<TRelacaoDAVsImportados> davs_;
};

} // namespace dav
