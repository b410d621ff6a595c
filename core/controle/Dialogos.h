#pragma once
// The one registry through which the sale core opens the dialogs of the other subsystems
// (consumer document, supervisor release, searches, grade, serial, upload, menus, closing
// screen). The core never includes a dialog: the subsystem that builds one registers its
// opening here, and tests register doubles. An unregistered dialog shows nothing and
// answers as if the operator had cancelled it (false, empty, null).
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TProduto;
class TTeclasFuncao;
class TSerial;
struct TItemNaoBaixado;

// What every opening has whatever its signature: its name, whether it is registered, and
// the list of all openings the program holds, so that a check can walk the whole registry
// (every registered dialog opened by the screen test, none forgotten).
class TDialogoBase {
public:
    TDialogoBase(const TDialogoBase&) = delete;
    TDialogoBase& operator=(const TDialogoBase&) = delete;

    const char* Nome() const { return nome_; }
    virtual bool Registrado() const = 0;
    // In the order they were built; an opening leaves the list when it is destroyed.
    static std::vector<const TDialogoBase*> Todos();

protected:
    explicit TDialogoBase(const char* nome);
    virtual ~TDialogoBase();

private:
    const char* nome_;
};

template <class Assinatura> class TDialogo;

template <class R, class... A> class TDialogo<R(A...)> : public TDialogoBase {
public:
    using Abertura = std::function<R(A...)>;

    explicit TDialogo(const char* nome) : TDialogoBase(nome) {}

    R Abre(A... argumentos) const
    {
        if (!abertura_)
            return R();
        return abertura_(std::forward<A>(argumentos)...);
    }
    // Returns the opening it replaces.
    Abertura Registra(Abertura abertura) { return std::exchange(abertura_, std::move(abertura)); }
    bool Registrado() const override { return bool(abertura_); }

private:
    Abertura abertura_;
};

// Registers an opening for a scope and puts the previous one back (tests, nested screens).
template <class D> class TRegistroDialogo {
public:
    TRegistroDialogo(D& dialogo, typename D::Abertura abertura)
        : dialogo_(dialogo), anterior_(dialogo.Registra(std::move(abertura)))
    {
    }
    ~TRegistroDialogo() { dialogo_.Registra(std::move(anterior_)); }
    TRegistroDialogo(const TRegistroDialogo&) = delete;
    TRegistroDialogo& operator=(const TRegistroDialogo&) = delete;

private:
    D& dialogo_;
    typename D::Abertura anterior_;
};

namespace Dialogos {

// TFInformaClienteCat52: the consumer's CPF or CNPJ for the coupon, possibly empty.
extern TDialogo<QString()> InformaClienteCat52;
// TFSenhaLib.ConfereSenha: True when the typed release password is right.
extern TDialogo<bool()> ConfereSenhaLiberacao;
// TFMostraInteg: True when the upload of the local database closed with OK.
extern TDialogo<bool()> MostraIntegracao;
// TFPesqProd.PesquisaProduto / TFPesqPreco.ConsultaPreco: the chosen product code or empty.
extern TDialogo<QString()> PesquisaProduto;
extern TDialogo<QString()> ConsultaPreco;
// TFPesqClienteECF.PesquisaCliente, as consultation and customer history.
extern TDialogo<void()> PesquisaCliente;
// TFPesqGrade.SelecionaGrade: writes the chosen grade into the item.
extern TDialogo<void(TProduto&)> SelecionaGrade;
// TFSerial.InformaSerial: the serial of the item, or null when cancelled.
extern TDialogo<std::unique_ptr<TSerial>(TProduto&)> InformaSerial;
// TFSubsidioCel.InformaSubsidio(item, data-package code): True when the subsidy was settled.
extern TDialogo<bool(TProduto&, const QString&)> InformaSubsidio;
// TFPesqLote.SelecionaLotes: True when the item's lots were chosen.
extern TDialogo<bool(TProduto&)> SelecionaLotes;
// TFPdvEnc (closing screen; told whether the fuel station's sale by contract is open),
// TFFunEcf (functions menu, over the sale screen's keys, through which it sells and closes
// fuellings), TFMenuFiscal (fiscal menu).
extern TDialogo<void(bool vendaContrato)> Encerramento;
extern TDialogo<void(TTeclasFuncao&)> FuncoesEcf;
extern TDialogo<void()> MenuFiscal;
// TFSenha: the operator login; leaves the logged operator in the sale controller, or none.
extern TDialogo<void()> SenhaOperador;
// TFTurno: the shift number 0 to 4 (0, also when not registered, ends the program).
extern TDialogo<int()> SelecionaTurno;
// TFPdvFiscPosto.MostraSalaEspera: the fuel items to sell, each carrying its fuelling;
// sets the sell, finish-directly and sale-by-contract flags. The room's F10 and F12 run
// the sale screen's own keys, with their checks.
extern TDialogo<std::vector<std::unique_ptr<TProduto>>(TTeclasFuncao& teclas, bool& vende, bool& finalizaDireto,
                                                       bool& vendaContrato)>
    SalaEspera;
// TFImportaComandas: True when the comandas were imported.
extern TDialogo<bool()> ImportaComandas;
// TFImportPed and TFImportOrc, the order and quote imports.
extern TDialogo<void()> ImportaPedido;
extern TDialogo<void()> ImportaOrcamento;
// TFPesqOrcs.PesquisaOrcamento(company): the chosen quote number, empty when none was chosen.
extern TDialogo<QString(const QString& empresa)> PesquisaOrcamento;
// TFPesqPeds.PesquisaPedido(company, order type): the chosen order number, or empty.
extern TDialogo<QString(const QString& empresa, const QString& tipoPedido)> PesquisaPedido;
// TFListaArquivosDAV.SelecionaArquivo: the full name of the DAV file to import, or empty;
// `automatico` takes the first file without asking; the ignored files are never answered.
extern TDialogo<QString(bool automatico, const QStringList& ignorados)> ListaArquivosDAV;
// TImportaDAV.ValidaArquivo (shows its own message) and TImportaDAV.ImportaArquivo.
extern TDialogo<bool(const QString& arquivo)> ValidaArquivoDAV;
extern TDialogo<bool(const QString& arquivo)> ImportaArquivoDAV;
// TFItensNaoBaixados: True when the operator confirms the delivery of the listed items.
extern TDialogo<bool(const QList<TItemNaoBaixado>& itens)> ItensNaoBaixados;
// TFSangSupr with Tag 2, "Abertura do Dia": the day opening; its outcome is not read.
extern TDialogo<void()> AberturaDia;
// InputBox(title, prompt, default): the text typed and confirmed, none when cancelled.
extern TDialogo<std::optional<QString>(const QString& titulo, const QString& prompt, const QString& padrao)> InputBox;
// TFGeraSintegraECF: the month's type-60 records written by the printer and stored.
extern TDialogo<void()> GeraSintegraECF;

// TFImprimeDAVImpFiscal, "Impressão de DAV", and TFRelMovimentoECFDAV, "Movimentação", of
// the functions menu.
extern TDialogo<void()> ImprimeDAVImpFiscal;
extern TDialogo<void()> RelMovimentoECFDAV;

} // namespace Dialogos
