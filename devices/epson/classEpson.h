#pragma once
// TEpson: the Epson fiscal printers over the maker's InterfaceEpson.dll, with
// EpsonFiscalProtocol.dll for the owner-substitution count (both held by TComponenteEpson).
//
// Legal order: CarregaDll (both libraries, the port at 38400; raises ErroCarregaDll with the
// text the sale screen shows; the port closes when the driver goes), then per sale
// IniciaVenda, AbreCupom (Fiscal_Abrir_Cupom), VendeItem (Fiscal_Vender_Item and the item's
// discount, sent even when 0)/CancelaItem..., FechaCupom (the subtotal adjustment when it has
// cents, the payments, the message, Fiscal_Fechar_Cupom) or CancelaCupom.
//
// Every library call answers 0 when done. Another code is decoded by the component: the
// printer's own message (shown even with the driver's messages off) and False. When the
// status query fails too, the line is down and the outcome unknown; the driver then reads the
// printer instead of sending again: an item by the grand total against the one stored after
// the previous item, the opening by the COO moving on, the closing and the cancellation by
// the coupon state back to "00", a CCD by the CDC counter and other non-fiscal documents by
// the GNF. Took effect: a step-log line and True; did not: "Falha na comunicação com a
// Impressora." and False. The closing remembers the adjustment and the payments the printer
// took for the open coupon, so a FechaCupom after a failure sends only what is missing; a
// payment whose reply was lost is never sent again.
//
// A non-fiscal receipt (EmiteRecebimento) stays open only for the receipt voucher that may
// follow it (ImprimeVinculadoRecebimento); any other document closes it first, so a receipt
// printed alone never blocks the next coupon.
//
// Values: COO (the open coupon's, or with none open the last document's:
// cooContaProximoDocumento off), CRO, ECF number, last Z date and movement date are cached;
// a failed read leaves the cache empty, so the next call asks again.
#include "core/interfaces/classZuvImp.h"
#include "devices/epson/ComponenteEpson.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/VinculadoDriver.h"

#include <functional>
#include <optional>

class TFuncoesInterfaceEpson;
class TProduto;

// Fiscal_Vender_Item's texts and numbers, in the order sent.
struct TParametrosItemEpson {
    QString codigo, descricao, quantidade;
    int casasQuantidade = 0;
    QString unidade, preco, tributo;
    QString desconto; // the item's discount in whole cents
};

class TEpson : public TZuvImp {
public:
    TEpson();
    ~TEpson() override;

    void CarregaDll() override;
    bool PreparaOperacao() override;
    TComponenteEpson& Componente() { return epson_; }

    // Connection, checks and values.
    bool TrataRetorno(std::optional<int> codigo) { return epson_.TrataRetorno(codigo); }
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool VerificaReducaoZPendente() override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaSubstituicoesProprietario(QString& texto) override;
    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaCRZ(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaHoraUltimaReducao(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;
    void RetornaGrandeTotal(QString& texto) override;
    void RetornaDataSoftwareBasico(QString& texto) override;
    void RetornaHoraSoftwareBasico(QString& texto) override;
    int RetornaNumeroCOO() override;
    int RetornaGNF() override;
    int RetornaCDC() override;
    int RetornaGRG() override;
    int RetornaCCF() override;
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override;

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    using TZuvImp::FechaCupom;
    bool CancelaCupom() override;
    bool CancelaItem(int numeroItem) override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override;
    TParametrosItemEpson MontaParametrosItem(const TProduto& item) const;
    static QString MontaDescricaoItem(const TProduto& item);
    // "T"/"S" and the rate code's letter when the item is taxed, else its own code.
    static QString TributoItem(const TProduto& item);

    // Vouchers, reports, cash and the day.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool FechaComprovantesPendentes() override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool AlternaHorarioVerao() override;
    bool Autentica(double valor) override;
    // A tab becomes six blanks; the control characters 14 and 20 go.
    static QString LimpaLinhaRelatorio(const QString& linha);

    // Readings and files.
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                          const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                const QDate& dataFinal) override;
    void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal) override;
    void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal) override;
    void LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                               const QString& reducaoFinal) override;
    void LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    bool GeraSintegra(int mes, const QString& ano) override;
    bool GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal) override;
    bool GeraArquivoCat52(const QString& data) override;
    // "EP0" + the serial's last five characters + "." + day, month and two-digit year each as
    // one character of 1-9A-Z; empty for a value outside 1 to 35.
    static QString NomeArquivoCat52(const QString& serie, const QDate& dia);

    // The pause between voucher copies.
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }

private:
    using Desfecho = TComponenteEpson::Desfecho;
    TFuncoesInterfaceEpson& F() { return epson_.Interface(); }
    // A command whose outcome may be unknown, settled by `efetuado` (read with the messages off).
    bool ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo);
    // A non-fiscal document's command, settled by the counter (GNF or CDC) moving on.
    void AvisaFalhaComunicacao(); // a command the printer may or may not have carried out
    bool ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, bool porCdc, const QString& passo);
    // The counters reply; none when it cannot be read.
    std::optional<QString> Contadores();
    std::optional<int> Contador(int de, int ate);
    std::optional<QString> Jornada();
    bool CupomFiscalAberto(); // the coupon state is not "00"; False when unreadable
    bool ItensNaFila() const;
    bool ItemRegistrado();
    bool AjustaSubtotal();
    bool EfetuaPagamentos();
    QList<PagamentoEcf> PagamentosDoEncerramento() const;
    bool Paga(const PagamentoEcf& pagamento);
    bool TerminaFechamento();
    // The receipt EmiteRecebimento left open, closed before any other document.
    void FechaRecebimentoPendente();
    bool ImprimeLinhas(const QStringList& linhas); // each cut or padded to the columns
    bool AbreCcd(const QString& forma, const QString& valor, const QString& parcelas);
    TVinculado Vinculado(const QString& parcelas); // the CCD engine over this library
    bool AbreComprovante();
    bool ImprimeComprovante(const QStringList& linhas, int vezes);
    std::unique_ptr<QStringList> LeituraParaArquivo(const QString& inicio, const QString& fim, int tipo,
                                                    const QString& arquivo, bool apaga);
    void LeituraImpressa(const QString& inicio, const QString& fim, int tipo);
    QStringList LeituraSoftwareBasico();
    bool DadosMfd(const QString& inicio, const QString& fim, int faixa, int reservado, int formato, int reservado2,
                  const QString& prefixo);

    TComponenteEpson epson_;
    Dormidor dorme_;
    QString cacheNumeroECF_;
    FechamentoEcf fechamento_;
    bool recebimentoAberto_ = false;
};
