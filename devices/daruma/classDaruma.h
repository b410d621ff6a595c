#pragma once
// TDaruma: the Daruma FS345 fiscal printer over the maker's Daruma32.dll, and the base of
// TDarumaFS600.
//
// Legal order: CarregaDll (library and functions; raises ErroCarregaDll with the text the
// sale screen shows; the library opens its port by itself on the first call, so loading opens
// none and nothing closes one), then per sale IniciaVenda, AbreCupom, VendeItem/CancelaItem...,
// FechaCupom or CancelaCupom.
//
// Every checked library call goes through TrataRetorno (1 is success; any other code reads
// the status, then shows the code's message and answers False). Commands that change a
// document also pass the status check (VerificaStatus), which decodes ACK/ST1/ST2; ACK 21
// is fatal: the program is asked to end and the operation answers False. Queries answer
// texts ("" when the printer gave none); amounts go to the library as the kit's texts.
//
// The printer names the open coupon's COO, and with nothing open the next document's
// (cooContaProximoDocumento). The driver never sends a command twice: when a reply is lost
// (code 0 or -6) it reads the printer to learn whether the command took effect (the grand
// total for an item, the coupon-open bit and the COO for the opening, the closing and the
// cancellation, the non-fiscal counter for the other documents). The closing remembers which
// of its steps the printer took for the open coupon, so a FechaCupom after a refusal goes on
// where the printer stopped.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/ParametrosItem.h"
#include "devices/kit/VinculadoDriver.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <functional>
#include <memory>
#include <optional>

class TBufferResposta;
class TFuncoesDaruma;
class TProduto;

// The nine arguments of Daruma_FI_VendeItem, in the order sent.
using TParametrosItemDaruma = TParametrosItemEcf;

class TDaruma : public TZuvImp {
public:
    TDaruma();
    ~TDaruma() override;

    void CarregaDll() override;
    bool PreparaOperacao() override;

    // Connection, codes and status.
    bool TrataRetorno(std::optional<int> codigo);
    bool VerificaStatus();

    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool VerificaReducaoZPendente() override;

    // Queries.
    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaArredondamento(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaHoraUltimaReducao(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    void RetornaCRZ(QString& texto) override;
    void RetornaGrandeTotal(QString& texto) override;
    // The printer's counter as a number (the open coupon's, or the next document's): 0 when
    // the query failed, ErroConversao naming it when the printer answered something else.
    int RetornaNumeroCOO() override;
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override;

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    bool CancelaCupom() override;
    bool CancelaItem(int numeroItem) override;

    // Vouchers, reports, cash and the day.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool FechaComprovantesPendentes() override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override;
    bool ValidaValorSangria(double valor) override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool Autentica(double valor) override;
    bool AlternaHorarioVerao() override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override;

    // Readings and fiscal files.
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                          const QDate& dataFinal) override;
    bool GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraArquivoMFDCOO(int tipo, const QString& cooInicial, const QString& cooFinal) override;
    bool GeraArquivoCat52(const QString& data) override;

    // The texts sent with Daruma_FI_AumentaDescricaoItem, in order (grade, serial, lots).
    static QStringList MontaDescricaoAdicional(const TProduto& item);
    TParametrosItemDaruma MontaParametrosItem(const TProduto& item) const;

    // The pauses (the closing's 2 s, little paper, between voucher copies) go through this.
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }
    TFuncoesDaruma& Daruma() const { return *daruma_; }

protected:
    // A query into `buffer` under the return-code check.
    bool Consulta(const std::function<std::optional<int>(char*)>& chamada, TBufferResposta& buffer);
    // The return-code check, then the status check on success.
    bool ComandoComStatus(std::optional<int> codigo);
    // A reply-lost command settled by reading the printer: `efetuado` tells whether it took
    // effect (read with the messages off). Took: a step-log line and True. Did not, or
    // another code: the code's check.
    bool ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo,
                        bool comStatus);
    // The non-fiscal documents counter; none when unreadable.
    std::optional<int> LeGNF();
    // A non-fiscal document command: a lost reply is settled by the counter moving on.
    bool ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, const QString& passo, bool comStatus);
    // A reading the library wrote into `arquivo`, as lines; none when the call failed.
    std::unique_ptr<QStringList> LeArquivoDaBiblioteca(const QString& arquivo);
    QString PastaDaBiblioteca(); // where the library keeps its Ato Cotepe files; empty on failure
    bool ItensNaFila() const;
    Dormidor dorme_;

private:
    // The linked-voucher engine over this library; the opening runs the status check too
    // for the TEF and receipt vouchers.
    TVinculado Vinculado(bool aberturaComStatus);
    // The COO the vouchers name: the coupon's as read for it, else the printer's last one.
    QString CooDoCupom();
    bool ImprimeVinculadoTef(const QString& formaPagto, double valor, QStringList& linhas);
    bool ImprimeVinculadoSimples(const QString& formaPagto, double valor, const QStringList& linhas);
    bool ItemRegistrado();
    // Read with the messages off: the coupon-open bit (none when unreadable) and the COO.
    std::optional<bool> CupomAbertoNaImpressora();
    QString LeCooSemCache();
    bool EfetuaPagamentos();
    QList<PagamentoEcf> PagamentosDoEncerramento() const;
    bool TerminaFechamento();
    QSet<int> LeIndicesAliquotasIss();
    bool GuardaAtoCotepe(const QString& nomeFinal);

    std::unique_ptr<TFuncoesDaruma> daruma_;
    QString cacheNumeroECF_;
    FechamentoEcf fechamento_; // what the printer took of the open coupon's closing
};
