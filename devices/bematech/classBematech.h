#pragma once
// TBematech: the Bematech fiscal printers over the maker's BEMAFI32.DLL, and the base of
// the Bematech family.
//
// Legal order: CarregaDll (library, functions, port; raises ErroCarregaDll with the text the
// sale screen shows), then per sale IniciaVenda, AbreCupom, VendeItem/CancelaItem...,
// FechaCupom or CancelaCupom. The port closes when the driver is freed.
//
// Every library call answers a result code, checked by TrataRetorno (1 is success; any
// other code shows its message and answers False). Commands that change the coupon also
// pass the status check (VerificaStatus), which decodes the printer's ACK/ST1/ST2 bytes;
// ACK 21 is fatal: the program is asked to end and the operation answers False.
// Queries answer texts ("" when the printer gave none); amounts go to the library as the
// kit's texts (TextoValorDriver, TextoEscaladoDriver).
//
// The driver never sends a command twice. When the reply of an item or of the closing
// message is lost (code 0 or -6), it reads the printer to learn whether the command took
// effect: the grand total against the one stored after the previous item, or the coupon-open
// bit and the COO. The closing remembers which of its steps the printer confirmed for the
// open coupon, so a FechaCupom after a refusal continues where the printer stopped.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/ParametrosItem.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/VinculadoDriver.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <memory>
#include <optional>

class TBufferResposta;
class TFuncoesBemafi;
template <class Assinatura> class TFuncaoBiblioteca;
class TProduto;

// The nine arguments of Bematech_FI_VendeItem, in the order sent.
using TParametrosItemBematech = TParametrosItemEcf;

class TBematech : public TZuvImp {
public:
    TBematech();
    ~TBematech() override;

    void CarregaDll() override;
    void IdentificaAplicativo(const QString&) override {}
    bool PreparaOperacao() override { return ValidaImpressora(); }

    // Connection, codes and status.
    bool TrataRetorno(std::optional<int> codigo);
    bool VerificaStatus();
    void LeRetorno(TBufferResposta& buffer);
    QDateTime LeDataHoraImpressora(); // invalid when unreadable

    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool VerificaReducaoZPendente() override;
    bool VerificaImprimindo() override { return false; }

    // Queries.
    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;
    void RetornaGrandeTotal(QString& texto) override;
    double SubtotalCupomAberto() override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaArredondamento(QString& texto) override;
    void RetornaSubstituicoesProprietario(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaDataSoftwareBasico(QString& texto) override;
    void RetornaHoraSoftwareBasico(QString& texto) override;
    void RetornaMFAdicional(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaHoraUltimaReducao(QString& texto) override;
    void RetornaCRZ(QString& texto) override;
    void RetornaVersaoDll(QString& texto) override;
    // Raise ErroConversao naming the reply when the printer answers something not a number:
    // a 0 would be recorded as a real counter.
    int RetornaNumeroCOO() override;
    int RetornaGNF() override;
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override;
    // A printer without a journal keeps no date of its last document: its clock, read right
    // after the document, stands for it. The hour ("hh:mm:ss") is the one the date read saw.
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;

    // Cash, drawer, day and reports.
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool Autentica(double valor) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool AlternaHorarioVerao() override;
    bool ValidaValorSangria(double valor) override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor) override;
    bool FechaComprovantesPendentes() override;

    // Linked vouchers.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;

    // Readings and fiscal files.
    std::unique_ptr<QStringList> LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal) override;
    void LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                               const QString& reducaoFinal) override;
    void LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    bool GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraArquivoMFDCOO(int tipo, const QString& cooInicial, const QString& cooFinal) override;
    bool GeraArquivoCat52(const QString& data) override;

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    bool CancelaItem(int numeroItem) override;
    bool CancelaCupom() override;

    // The text sent with Bematech_FI_AumentaDescricaoItem; empty when none is sent.
    // `descricaoLongaPrimeiro` off: a model that prints the long description whole skips
    // the first rule (longer than 37 characters, cut and followed by the grade).
    static QString MontaDescricaoAdicional(const TProduto& item, bool descricaoLongaPrimeiro = true);
    TParametrosItemBematech MontaParametrosItem(const TProduto& item) const;

    // The pause on little paper goes through this (tests record it).
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }
    TFuncoesBemafi& Bemafi() const { return *bemafi_; }

protected:
    // A model whose maker exports the same functions under other names: its own table.
    explicit TBematech(std::unique_ptr<TFuncoesBemafi> funcoes);

    // The seams where a model's library differs: the message of a failed call's code; the
    // coupon's opening and cancellation (a model may settle a lost reply there, answering 1
    // when the printer shows the command done); the reply file of the readings to a file,
    // none when the library cannot tell where it is (the model has said why).
    virtual void AvisaCodigo(int codigo);
    virtual std::optional<int> EnviaAberturaCupom(const QByteArray& identificacao);
    virtual std::optional<int> EnviaCancelamentoCupom();
    virtual std::optional<QString> ArquivoLeituras();
    // Whether the open coupon's closing is past its adjustment (payments may follow); none
    // when the printer cannot tell.
    virtual std::optional<bool> FaseDePagamento();

    // The journal-memory (MFD) operations of the models that have one.
    void LeNumeroSerieMfd(QString& texto);
    void LeVersaoFirmware(const TFuncaoBiblioteca<int(char*)>& funcao, int tamanho, QString& texto);
    int ContadorGRG();
    int ContadorCDC();
    int ContadorCCF();
    QDate DataUltimoDocumentoMfd();   // null when unreadable
    QString HoraUltimoDocumentoMfd(); // "hh:mm:ss", empty when unreadable
    std::unique_ptr<QStringList> LeituraSimplificadaMfd(const QString& inicio, const QString& fim, bool arquivo,
                                                        bool porData);
    // The journal downloaded into the program's folder and formatted into `arquivo`, for a
    // range of dates or of COOs (the first 6 characters of each).
    bool EspelhoMfdData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal);
    bool EspelhoMfdCoo(const QString& arquivo, const QString& cooInicial, const QString& cooFinal);

    bool ModoArquivoRetorno() const;
    // More items queued after the one being sold: the drawer waits for the last of them.
    bool ItensNaFila() const;
    // The linked-voucher engine over this library's open, line, close and status calls.
    TVinculado Vinculado();
    // One voucher per payment: the form name, its amount, its lines (blank lines are
    // appended to the caller's list), the [TEF] copies. False at the first that fails.
    bool ImprimeVinculadoTef(const QString& formaPagto, double valor, QStringList& linhas);
    // A voucher with no copies and no result: the receivable and the credit.
    bool ImprimeVinculadoSimples(const QString& formaPagto, double valor, const QStringList& linhas);
    // A reading the library wrote into its reply file, as lines; none when the call failed.
    std::unique_ptr<QStringList> LeituraEmArquivo(std::optional<int> codigo);
    // One CAT 52 file per day from the downloaded MFD, signed and moved into the fiscal folder.
    bool GeraArquivosDoMfd(const QString& arquivoMfd, const QDate& dataInicial, const QDate& dataFinal);
    // A counter read into n blanks, as a number; 0 when the call failed, ErroConversao when
    // the printer answered something else.
    int ContadorInteiro(const std::function<std::optional<int>(char*)>& chamada, int tamanho, const char* nome);
    // One of the replies of a two-buffer query: the buffer's, or in reply-file mode its part
    // of the reply file.
    QString ParteDoArquivoRetorno(const QString& resposta, int parte);

    // The rate indexes (1-16) the printer keeps for the service tax.
    QSet<int> LeIndicesAliquotasIss();

    QString cacheFirmware_;
    // The status check exactly once after a command: inside TrataRetorno when the code
    // already runs it, after it otherwise.
    bool ComandoComStatus(std::optional<int> codigo);
    // A query into `buffer` under the return-code check, refilled in reply-file mode.
    bool Consulta(const std::function<std::optional<int>(char*)>& chamada, TBufferResposta& buffer);

    using Pagamento = PagamentoEcf;
    // The closing's steps a model may change: its own check before closing, the payments in
    // its order and how each is sent, the lines of the closing message.
    virtual bool ProntaParaFechar() { return ValidaImpressora(); }
    virtual QList<Pagamento> PagamentosDoEncerramento() const;
    virtual std::optional<int> EnviaPagamento(const Pagamento& p);
    void AcrescentaPagamento(QList<Pagamento>& lista, TFormaPagtoEcf forma, double valor) const;
    void AcrescentaConvenios(QList<Pagamento>& lista) const;
    void AcrescentaCartoes(QList<Pagamento>& lista) const;
    void AcrescentaChequeAteFinanceira(QList<Pagamento>& lista) const;
    bool avisaFormaPagamentoRecusada_ = true;
    int linhasMensagemRodape_ = 8;
    bool ItemRegistrado();     // after a lost item reply
    FechamentoEcf fechamento_; // what the printer confirmed of the open coupon's closing
    std::optional<int> EnviaItem(const TParametrosItemBematech& p);
    // The item's answer: a lost reply is settled by the grand total, otherwise both checks.
    bool ConcluiItem(std::optional<int> codigo, const QString& codigoItem);

private:
    bool IniciaFechamento();
    bool EfetuaPagamentos();
    bool TerminaFechamento();
    QString MotivoComandoNaoExecutado();
    // The printer's clock to the second: "ddmmyy" and "hhmmss" (or the reply file's); false
    // when the call failed.
    bool LeRelogio(QString& data, QString& hora);
    bool CupomFechado(const QString& coo); // after a lost closing reply

    // The basic-software date and time and the additional-memory letter come from one call.
    struct GravacaoSoftwareBasico {
        QString data, hora, letra;
    };
    void LeGravacaoSoftwareBasico();

    QString cacheNumeroECF_, cacheSubstituicoes_;
    GravacaoSoftwareBasico cacheSoftwareBasico_;
    std::unique_ptr<TFuncoesBemafi> bemafi_;
    Dormidor dorme_;
    bool lendoMotivo_ = false;
    QDateTime relogioUltimoDocumento_; // read with the date, handed to the hour
};
