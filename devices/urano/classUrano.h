#pragma once
// TUrano: the Urano 1EFC fiscal printer over the maker's Dll1efc3.dll, and the base of
// TUrano2EFC (classUrano2EFC.h).
//
// Legal order: CarregaDll (library and functions, then FinalizaDLL and InicializaDLL on the
// COM port of [IMPRESSORA] PORTA; raises ErroCarregaDll with the text the sale screen shows;
// the destructor sends FinalizaDLL), then per sale IniciaVenda, AbreCupom (ImprimeCabecalho),
// VendeItem (VendaItem, DescontoItem)/CancelaItem..., FechaCupom (subtotal adjustment,
// Pagamento, Propaganda, FechaCupom) or CancelaCupom (CancelaVenda, or CancelaCupom "0" for
// the last closed coupon). The calls that end a document carry NomeOperador.
//
// Every call answers a code that TrataRetorno decodes (0, 33, 48 and 118 are success; any
// other code is False, with its text from CodigosUrano.h when it has one). Printer values are
// registers read by LeRegistrador into 31 blanks: "18" COO, "23" CRO (its first 4
// characters), "25" serial, "26" ECF number, "27" date DD/MM/YY, "28" time HH:MM:SS, and "41"
// the items the open coupon holds, cancelled ones included (3 digits). The COO and CRO are
// cached; a failed read leaves the cache empty and answers an empty text. The COO is the
// open coupon's or, with none open, the last document's (cooContaProximoDocumento off).
// Amounts go in cents as digits, quantities as "1,5", prices scaled by NDECIMAISVALOR.
//
// Codes 3 to 19 and 29 (8 off line, 10 no answer or answer lost) leave the outcome unknown:
// the driver reads the printer instead of sending again (an item by register "41" against
// the controller's item index + 1, the opening by register "18" moving on, the closing and
// the cancellations by EstadoImpressora out of the coupon and the COO, a non-fiscal document
// by the COO moving on). Took effect: a step-log line and True; did not: the code's message
// and False. A closing remembers the adjustment and payments the printer took for the open
// coupon, so a FechaCupom after a failure sends only what is missing; a payment whose answer
// was lost is never sent again.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/VinculadoDriver.h"

#include <functional>
#include <memory>
#include <optional>

class TFuncoesUrano;
class TProduto;

// The seven texts of VendaItem, in the order sent.
struct TParametrosItemUrano {
    QString codigo, descricao, quantidade, preco, tributo, unidade, casas;
};

class TUrano : public TZuvImp {
public:
    TUrano();
    ~TUrano() override;

    void CarregaDll() override;
    bool PreparaOperacao() override { return ValidaImpressora(); }

    // Codes, registers and checks.
    bool TrataRetorno(std::optional<int> codigo);
    static bool Sucesso(int codigo);
    // 3 to 19 and 29: the call may or may not have been carried out.
    static bool ResultadoIncerto(std::optional<int> codigo);

    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    // The COO read past the cache; 0 when it cannot be read.
    int RetornaNumeroCOO() override;
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override { return false; }

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    using TZuvImp::FechaCupom;
    bool CancelaCupom() override;
    bool CancelaItem(int numeroItem) override;
    static QString MontaDescricaoItem(const TProduto& item);
    static TParametrosItemUrano MontaParametrosItem(const TProduto& item);

    // Vouchers, reports, cash and readings.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool FechaComprovantesPendentes() override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool Autentica(double valor) override;
    bool AlternaHorarioVerao() override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                          const QDate& dataFinal) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool CaixaPagoEmDinheiro(const QString& chave) override;
    bool AberturaDia(double valor) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;

    // The pauses between voucher copies and while a cheque prints go through this.
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }
    TFuncoesUrano& Urano() const { return *urano_; }

protected:
    // A family member over another Urano library: its functions and load-failure text.
    TUrano(std::unique_ptr<TFuncoesUrano> funcoes, QString textoFalhaCarga);

    // A register's trimmed reply under the return-code check; empty when it failed.
    QString LeRegistrador(const char* numero);
    QByteArray Operador() const;

    Dormidor dorme_;

private:
    // A call whose outcome may be unknown, settled by `efetuado` (read with the messages
    // off): a step-log line and True when it took effect, else the code's check.
    bool ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo);
    // A non-fiscal document's command, settled by the COO moving on.
    bool ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, const QString& passo);
    // EstadoImpressora's answer is the in-coupon code; none when it could not be read.
    std::optional<bool> CupomAbertoNaImpressora();
    std::optional<int> LeCoo(); // none when the register cannot be read
    bool ItemRegistrado();
    bool IniciaFechamento();
    bool EfetuaPagamentos(bool fechamentoCupom);
    bool TerminaFechamento();
    bool FechaDocumento(); // FechaCupom(NomeOperador) under the check
    bool Ocioso();         // EstadoImpressora: no document open
    bool AbreVinculado();
    TVinculado Vinculado();
    bool DocumentoCaixa(const QString& chave, double valor);
    bool FechaNaoFiscal(const QString& passo);
    std::unique_ptr<QStringList> LeituraMF(const QString& tipo, const QString& inicio, const QString& fim,
                                           bool paraArquivo);

    std::unique_ptr<TFuncoesUrano> urano_;
    QString textoFalhaCarga_;
    FechamentoEcf fechamento_; // what the printer took of the open coupon's closing
};
