#pragma once
// TElgin: the Elgin fiscal printers over the maker's two libraries, DLLG2.DLL (an interpreter
// of named commands with named, typed parameters, through which the driver holds the port and
// prints) and elgin.dll (ready-made queries and files). The two never share the port: every
// elgin.dll call is bracketed, the interpreter closed before it and opened again after it in
// every case (also when the call raises), and its buffers are read only after it succeeded.
//
// Legal order: CarregaDll (both libraries, DLLG2 first; the interpreter opened on [IMPRESSORA]
// PORTA; raises ErroCarregaDll with the text the sale screen shows; the destructor closes it),
// then per sale IniciaVenda, AbreCupom ("AbreCupomFiscal"), VendeItem ("VendeItem",
// "AcresceItemFiscal")/CancelaItem..., FechaCupom ("AcresceSubtotal", "PagaCupom" per payment,
// "EncerraDocumento") or CancelaCupom.
//
// A command is: the parameter list emptied, each parameter added by name in the command's
// order, the command run, and its code (DLLG2_ObtemCodErro) decoded by TrataErro: 0 is
// success, any other code False, with its text (CodigosElgin.h) when it has one. Registers
// are read by LeRegistrador into an empty text when any step fails. The COO (register "COO",
// the last document's: cooContaProximoDocumento off) and the ECF number are cached only when
// read; a failed read answers an empty text and keeps nothing.
//
// Codes 11010 (time-out) and 15017 (off line) leave the outcome unknown: the driver reads the
// printer instead of sending again (an item by the grand total against the one stored after
// the previous item, the opening by "DocumentoAberto" set and the COO moved on, the closing
// and the cancellation by "DocumentoAberto" clear, a non-fiscal document by the COO moving
// on). Took effect: a step-log line and True; did not: the code's message and False. A
// closing remembers the adjustment and payments the printer took for the open coupon, so a
// FechaCupom after a failure sends only what is missing; a payment whose answer was lost is
// never sent again.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"

#include <functional>
#include <memory>
#include <optional>

class TBufferResposta;
class TFuncoesDllg2;
class TFuncoesElgin;
class TProduto;

// One named parameter of a DLLG2 command: its value as a text and its type (0 flag, 2 date
// dd/mm/yyyy, 4 integer, 6 amount or quantity, 7 text).
struct ParamElgin {
    const char* nome;
    QString valor;
    int tipo;
};

// The parameters of "VendeItem", in the order sent.
struct TParametrosItemElgin {
    QString aliquota, codigo, descricao, preco, quantidade, unidade;
    QString desconto; // "ValorAcrescimo" of "AcresceItemFiscal"; empty without a discount
};

class TElgin : public TZuvImp {
public:
    TElgin();
    ~TElgin() override;

    void CarregaDll() override;
    bool PreparaOperacao() override { return ValidaImpressora(); }

    // Codes, commands and registers.
    bool TrataErro(int codigo);
    bool TrataRetornoElgin(std::optional<int> resultado);
    // 11010 and 15017: the command may or may not have been carried out.
    static bool ResultadoIncerto(int codigo);
    // Runs the command and answers its code (none when a function is missing).
    std::optional<int> Executa(const char* comando, const QList<ParamElgin>& parametros = {});
    bool Comando(const char* comando, const QList<ParamElgin>& parametros = {});
    QString LeRegistrador(const char* registrador, const char* retorno);
    // An elgin.dll call inside the bracket; its result decoded.
    bool ChamaElgin(const std::function<std::optional<int>()>& chamada);

    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    void RetornaVersaoFirmware(QString& texto) override;
    void RetornaSubstituicoesProprietario(QString& texto) override;
    void RetornaArredondamento(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaHoraUltimaReducao(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;
    void RetornaCRZ(QString& texto) override;
    void RetornaGrandeTotal(QString& texto) override;
    void RetornaDataSoftwareBasico(QString& texto) override;
    void RetornaHoraSoftwareBasico(QString& texto) override;
    int RetornaNumeroCOO() override;
    int RetornaGNF() override;
    int RetornaGRG() override;
    int RetornaCCF() override;
    int RetornaCDC() override;
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override;

    // Checks.
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool VerificaReducaoZPendente() override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override;

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    using TZuvImp::FechaCupom;
    bool CancelaCupom() override;
    bool CancelaItem(int numeroItem) override;
    static QString MontaDescricaoItem(const TProduto& item);
    static TParametrosItemElgin MontaDadosItem(const TProduto& item);

    // Vouchers, reports, cash.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool FechaComprovantesPendentes() override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override;
    bool ValidaValorSangria(double valor) override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    bool AlternaHorarioVerao() override;
    bool Autentica(double valor) override;

    // Readings and files.
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                          const QDate& dataFinal) override;
    void LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal) override;
    void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal) override;
    void LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                const QDate& dataFinal) override;
    std::unique_ptr<QStringList> LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                               const QString& reducaoFinal) override;
    std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal) override;
    bool GeraSintegra(int mes, const QString& ano) override;
    bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal) override;
    bool GeraArquivoCat52(const QString& data) override;

    TFuncoesDllg2& Dllg2() const { return *dllg2_; }
    TFuncoesElgin& Elgin() const { return *elgin_; }

private:
    bool AbreInterpretador();
    // A command whose outcome may be unknown, settled by `efetuado` (read with the messages
    // off): a step-log line and True when it took effect, else the code's check.
    bool ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo);
    // A register that reads "1"; none when it cannot be read.
    std::optional<bool> Indicador(const char* registrador);
    std::optional<int> LeCoo(); // none when the register cannot be read
    bool ItensNaFila() const;   // queued items remain after the current one
    bool ItemRegistrado();
    void AvancaPapel();
    bool EncerraDocumento();
    bool ImprimeLinhas(const QStringList& linhas);
    bool IniciaFechamento();
    bool EfetuaPagamentos();
    bool TerminaFechamento();
    bool Pagamento(const QString& forma, double valor);
    bool VinculadoCredito(const QString& forma, double valor, const QStringList& linhas);
    bool DocumentoNaoFiscal(const QString& totalizador, const QString& forma, double valor);
    void CancelaNaoFiscal(); // the non-fiscal document this driver opened and did not end
    // An elgin.dll query into one buffer of `tamanho` blanks; the reply trimmed, empty on failure.
    QString Consulta(const std::function<std::optional<int>(char*)>& chamada, int tamanho);
    std::optional<int> Contador(const std::function<std::optional<int>(char*)>& chamada, int tamanho);
    bool DataHoraReducao(QString& data, QString& hora);
    bool UltimoDocumento(QString& data, QString& hora);
    bool SoftwareBasico(QString& data, QString& hora);
    std::unique_ptr<QStringList> LeituraMF(QList<ParamElgin> intervalo, bool paraArquivo);
    void LeituraImpressa(const std::function<std::optional<int>()>& chamada);
    std::unique_ptr<QStringList> LeituraArquivo(const std::function<std::optional<int>()>& chamada);
    bool EspelhoMfd(const QString& arquivo, const QString& tipo, const QString& inicio, const QString& fim,
                    bool porCoo);

    std::unique_ptr<TFuncoesDllg2> dllg2_;
    std::unique_ptr<TFuncoesElgin> elgin_;
    bool interpretadorAberto_ = false;
    bool naoFiscalAberto_ = false;
    QString cacheEcf_;
    FechamentoEcf fechamento_; // what the printer took of the open coupon's closing
};
