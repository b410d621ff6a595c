#pragma once
// The sale controller: the state of the coupon in progress that the sale screen, the
// item-sale thread, the closing screen and the printer drivers share, the preparation of
// every new sale, item cancellation, the supervisor release, the checks of the customer's
// debt and credit, the recording of the last Z reduction and the controller's reports.
// Every operation runs on the user-interface thread; the item-sale thread only reads the
// item index, which is therefore atomic.
#include "core/config/IControleVenda.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <atomic>
#include <memory>

enum class TDiaFiscal : int;
class IPortaTelaVenda;
class TCartaoNovartis;
class TColCartoes;
class TColCheques;
class TColecaoCupom;
class TColRelGerencData;
class TDmPdvFisc;
class TOperador;
class TProduto;
class TTef;
class TZuvImp;

// What the recording of the printer's last Z found: rows written now, rows already there,
// nothing the printer told (no Z yet, a driver that reads no Z data, or a read that failed),
// or a failure (shown, or logged at start-up) that left the database as it was.
enum class TRegistroReducaoZ { Gravada, JaGravada, SemDados, Falhou };

class TControlePDV : public IControleVenda {
public:
    TControlePDV();
    ~TControlePDV() override;
    TControlePDV(const TControlePDV&) = delete;
    TControlePDV& operator=(const TControlePDV&) = delete;

    // Index (0-based) in the sale queue of the next item to sell.
    int GetIndiceItem() const override { return indiceItem_.load(); }
    void SetIndiceItem(int indice) { indiceItem_.store(indice); }
    void IncrementaIndiceItem() { ++indiceItem_; }
    // The item step is recording item GetIndiceItem() + 1 in the database: a failure to open
    // its transaction names that item, and no other step's failure does.
    bool GetGravandoItem() const { return gravandoItem_.load(); }
    void SetGravandoItem(bool gravando) { gravandoItem_.store(gravando); }
    // A fiscal coupon is open on the printer for the sale in progress; the COO label of the
    // sale screen shows the printer's COO exactly while it is.
    bool GetCupomAberto() const override { return cupomAberto_.load(); }
    void SetCupomAberto(bool aberto);
    // What the printer last told of its fiscal day (core/controle/DiaFiscal.h).
    TDiaFiscal GetDiaFiscal() const { return diaFiscal_; }
    void SetDiaFiscal(TDiaFiscal dia) { diaFiscal_ = dia; }
    // The logged operator, set by the login.
    TOperador* GetOperador() const override { return operador_.get(); }
    void SetOperador(std::unique_ptr<TOperador> operador);
    // Failed login attempts of the whole run; never reset.
    int GetFalhasLogin() const { return falhasLogin_; }
    int IncrementaFalhasLogin() { return ++falhasLogin_; }
    TCartaoNovartis* CartaoNovartis() const { return cartaoNovartis_.get(); }
    TCartaoNovartis* CartaoNovartisPagamento() const { return cartaoNovartisPagamento_.get(); }
    // The card network's client replaces the placeholder (and tests their doubles).
    void DefineCartaoNovartis(std::unique_ptr<TCartaoNovartis> cartao);
    void DefineCartaoNovartisPagamento(std::unique_ptr<TCartaoNovartis> cartao);
    // The consumer's CPF or CNPJ for the coupon; emptied by NovaVenda.
    const QString& GetDocConsumidor() const { return docConsumidor_; }
    void SetDocConsumidor(const QString& documento) { docConsumidor_ = documento; }
    // Status letter of the last checkout-scale reading ("I", "N", "S").
    const QString& GetStatusBalanca() const { return statusBalanca_; }
    void SetStatusBalanca(const QString& status) { statusBalanca_ = status; }
    bool GetTravaEncerramento() const { return travaEncerramento_; }
    void SetTravaEncerramento(bool trava) { travaEncerramento_ = trava; }
    // The COO of a coupon the printer closed while the database could not record it: F12
    // offers nothing more for it. Emptied by NovaVenda.
    const QString& GetCupomNaoGravado() const { return cupomNaoGravado_; }
    void SetCupomNaoGravado(const QString& coo) { cupomNaoGravado_ = coo; }
    // The queue index of an item on paper whose recording is undecided (ItemIncerto.h), -1
    // when none. Emptied by NovaVenda.
    int GetItemIncerto() const { return itemIncerto_; }
    void SetItemIncerto(int indice) { itemIncerto_ = indice; }

    // The sale screen installs itself; without it the controller shows nothing.
    void DefinePorta(IPortaTelaVenda* porta) { porta_ = porta; }
    IPortaTelaVenda* Porta() const { return porta_; }

    // Factories over the registries of concrete classes (filled by the unit that links
    // every back end, driver and TEF client). They never raise; an unknown kind gives null.
    std::unique_ptr<TDmPdvFisc> CriaDataModule() const;
    std::unique_ptr<TZuvImp> CriaImpressora() const;
    std::unique_ptr<TTef> CriaTef() const;

    void NovaVenda();
    void VerificaServidor();
    bool AtualizaPendencias();
    bool CancelaItem(int numeroItem); // from 1
    bool SolicitaLiberacao();
    // Stores the printer's last Z reduction when the database lacks it. At start-up a
    // failure is only logged; elsewhere it is shown.
    TRegistroReducaoZ RegistraReducaoZ(bool naPartida = false);
    QString GetCodPedido() const;
    QString GetChavePesquisa(int posicao) const;
    QString GetCodEmpresa() const;

    // Sales export file of the coupon in progress ("S" cancelled, "N" closed). Written only
    // when PathCupomEmit is set and TipoGerCupomEmit is 0, always after the commit of what
    // it describes; a failure is shown and the sale goes on.
    virtual void GravaExportacaoVenda(const QString& cancelado);
    // Replaces the coupon's file by the header and the cancellation record. Raises on
    // failure: the caller has already committed the cancellation and reports it.
    virtual void GravaExportacaoCancelamento();
    // A cancelled coupon in the export file, after the cancellation's commit: the sale marked
    // cancelled while the coupon flag was still set before it, else the cancellation record.
    // A failure is shown and the cancellation stands.
    void ExportaCancelamento(bool cupomAbertoAntes);

    // Non-fiscal documents, each recorded with the printer's counters.
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeComprovanteTef(const QStringList& linhas);
    bool ImprimeComprovanteCartoes(TColCartoes& cartoes);
    bool ImprimeComprovanteCheques(TColCheques& cheques);
    bool ImprimeCuponsVinculados(TColecaoCupom& cupons);
    void MontaRelatorioGerencialProdutos(QStringList& linhas, const TColRelGerencData* dados) const;
    bool ImprimeControleEncerrantes(const QDate& data);
    bool ImprimeAbastecimentosVendidos(const QDate& data);
    bool ImprimeAbastecimentosPendentes();

private:
    void CancelamentoNaoGravado(int numeroItem, const QString& texto);
    void ConcluiCancelamento(int numeroItem, TProduto& item);

    std::atomic<int> indiceItem_{0};
    std::atomic<bool> cupomAberto_{false};
    std::atomic<bool> gravandoItem_{false};
    std::unique_ptr<TOperador> operador_;
    std::unique_ptr<TCartaoNovartis> cartaoNovartis_;
    std::unique_ptr<TCartaoNovartis> cartaoNovartisPagamento_;
    QString docConsumidor_;
    QString statusBalanca_;
    bool travaEncerramento_ = false;
    QString cupomNaoGravado_;
    int itemIncerto_ = -1;
    int falhasLogin_ = 0;
    IPortaTelaVenda* porta_ = nullptr;
    TDiaFiscal diaFiscal_{};
};

// Customer debt and credit-limit checks of the closing record's customer.
bool VerificaDebitoCliente();
bool ConfereLimiteCredito(const QString& codCliente, double valor);
