#pragma once
// TZuvImp: the fiscal-printer interface. Every part reaches the printer only through the
// driver in the context (ImpressoraFiscal()). The bodies of this class are the
// demonstration printer ([IMPRESSORA] MARCA "DEMONSTRAÇÃO"): every sale operation succeeds
// without a device and the COO is kept in [DEMO] NUMEROCUPOM of VorpaneECF.Ini.
//
// Legal order: CarregaDll (once, when the sale screen is shown), IdentificaAplicativo,
// then per sale IniciaVenda, AbreCupom, VendeItem/CancelaItem..., FechaCupom or
// CancelaCupom. Operations answer a Boolean success; a driver shows its own failure
// through ExibeMensagem, so callers only stop on false. The sale operations run inside
// the caller's database transaction, committed only when they answer true. Counters
// (COO, CRO, CRZ, serial, ECF number) come back as the printer's texts; the sale road
// uses the COO with 6 digits.
#include "core/config/IImpressoraFuncoes.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <memory>

namespace plataforma {
class Biblioteca;
}
class TColCartoes;
class TColCheques;
class TColecaoCupom;
class TEncerramento;
class TTipoOperacao;
struct TFormasPagtoConvenio;

// The printer's payment forms, in the order of [TOTALIZADORES]; a later match wins when
// two forms share a code.
enum TFormaPagtoEcf : int {
    fpDinheiro,
    fpCheque,
    fpCartao,
    fpConvenio,
    fpReceber,
    fpPredatado,
    fpTicket,
    fpCredito,
    fpFinanceira,
    fpRecebimento,
    fpFarmaciaPopular,
    fpCartaFrete,
    fpQuantidade
};

struct TParFormaPagto {
    QString codigo;
    QString nome;
};

// A message of the driver's own held back while a caller collects them (TRespostaImpressora).
struct TMensagemImpressora {
    QString texto;
    int tipo = 0;
};

// The four texts of the next non-fiscal receipt (PreparaRecebimento).
struct TDadosRecebimento {
    QString codTotalizador;
    QString descTotalizador;
    QString codFormaPagto;
    QString nomeFormaPagto;
};

class TZuvImp : public IImpressoraFuncoes {
public:
    TZuvImp();
    virtual ~TZuvImp();
    TZuvImp(const TZuvImp&) = delete;
    TZuvImp& operator=(const TZuvImp&) = delete;

    // A coupon number as the printers answer it and cacheCOO keeps it: six digits, zero-filled.
    static QString FormataCOO(qint64 numero);

    virtual void RetornaCRO(QString& texto);
    virtual void RetornaCOO(QString& texto);
    virtual void RetornaNumeroECF(QString& texto);
    virtual void RetornaArredondamento(QString& texto);
    virtual void RetornaSubstituicoesProprietario(QString& texto);
    virtual void RetornaVersaoFirmware(QString& texto);
    virtual void RetornaDataSoftwareBasico(QString& texto);
    virtual void RetornaHoraSoftwareBasico(QString& texto);
    virtual void RetornaMFAdicional(QString& texto);
    void RetornaNumeroSerie(QString& texto) override;
    virtual void RetornaDataUltimaReducao(QString& texto);
    virtual void RetornaHoraUltimaReducao(QString& texto);
    virtual void RetornaDataMovimentoUltimaReducao(QString& texto);
    void RetornaDataMovimento(QString& texto) override; // "dd/mm/yy"
    virtual bool VerificaSerie();
    virtual bool VerificaDataHora();
    virtual bool VerificaPapel();
    virtual void RetornaLinhasBranco(QString& texto);
    virtual void RetornaCRZ(QString& texto);
    // Construction step, called once by the factory: a family sets its codes, columns and
    // switches here, after the shared fields got their base values.
    virtual void Create();
    virtual void CarregaDll();
    virtual void CarregaTotalizadores();
    virtual bool PreparaOperacao();
    virtual bool VendeItem();
    virtual bool AbreCupom(const QString& cpfCnpjConsumidor);
    virtual bool FechaCupom();
    // The closing's call: vinculadosSeguem tells the driver that linked vouchers follow the
    // coupon; a family whose printer must know it reads vinculadosAposCupom in FechaCupom().
    bool FechaCupom(bool vinculadosSeguem)
    {
        vinculadosAposCupom = vinculadosSeguem;
        return FechaCupom();
    }
    virtual bool VerificaImprimindo();
    virtual bool ExisteCupomAberto();
    virtual bool CancelaCupom();
    virtual bool CancelaItem(int numeroItem); // from 1
    virtual bool LeituraX();
    virtual bool ReducaoZ();
    virtual bool Autentica(double valor);
    virtual bool EmiteRecebimento(const TDadosRecebimento& dados, double valor);
    virtual bool AbreGaveta();
    virtual bool AlternaHorarioVerao();
    virtual bool ImprimeVinculadoCartoes(TColCartoes& cartoes);
    virtual bool ImprimeVinculadoCheques(TColCheques& cheques);
    virtual bool Sangria(double valor);
    virtual bool Suprimento(double valor);
    virtual bool AberturaDia(double valor);
    // Whether the printer issues the withdrawal or supply of [TOTALIZADORES] `chave`
    // ("SANGRIA", "SUPRIMENTO") as a non-fiscal receipt paid in cash, so its day's cash total
    // holds the amount; the register then lists that payment with the document.
    virtual bool CaixaPagoEmDinheiro(const QString& chave);
    virtual bool VerificaGaveta();
    virtual bool ImprimeRelatorioGerencial(const QStringList& linhas);
    virtual bool ImprimeComprovanteTef(const QStringList& linhas);
    virtual std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                     const QString& reducaoFinal, bool paraArquivo);
    virtual std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                                  const QDate& dataFinal);
    // False when the printer refused the voucher (its opening, a line or its close); the
    // driver has shown the printer's words. A printer without the voucher prints nothing: True.
    virtual bool ImprimeVinculadoReceber(const QStringList& linhasParcelas);
    virtual void ImprimeVinculadoCreditoTroco(const QStringList& linhas);
    virtual void EncerraAutenticacao();
    virtual bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                               const QString& favorecido, const QString& cidade);
    virtual bool VerificaCupomAberto();
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override;
    virtual bool GeraSintegra(int mes, const QString& ano);
    virtual bool GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal);
    virtual void RetornaVersaoDll(QString& texto);
    // Ends what the printer holds open outside a coupon (a linked voucher, a management
    // report, a non-fiscal receipt), which would make it refuse every coupon, document and Z
    // until it is ended; with the driver's messages off, so nothing is said when nothing was
    // open. False when the printer still holds one open; a driver that cannot tell answers True.
    virtual bool FechaComprovantesPendentes();
    virtual bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas);
    virtual void IdentificaAplicativo(const QString& titulo);
    virtual bool ValidaValorSangria(double valor);
    virtual std::unique_ptr<QStringList> LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                        const QDate& dataFinal);
    virtual void LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal);
    virtual std::unique_ptr<QStringList> LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                           const QString& reducaoFinal);
    virtual void LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal);
    virtual std::unique_ptr<QStringList> LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal);
    virtual void LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal);
    virtual std::unique_ptr<QStringList> LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                                       const QString& reducaoFinal);
    virtual void LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal);
    void RetornaGrandeTotal(QString& texto) override;
    virtual bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal);
    virtual bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal);
    virtual bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes);
    virtual bool ImprimeComprovantesGerencial(TColecaoCupom& comprovantes);
    virtual bool GeraArquivoMFDCOO(int tipo, const QString& cooInicial, const QString& cooFinal);
    virtual int RetornaGRG();
    virtual int RetornaCDC();
    virtual int RetornaNumeroCOO();
    virtual int RetornaCCF();
    virtual int RetornaGNF();
    virtual QDate RetornaDataUltimoDocumento();
    virtual void RetornaHoraUltimoDocumento(QString& texto);
    virtual bool ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double valor);
    virtual bool GeraArquivoCat52(const QString& data);
    virtual bool VerificaReducaoZPendente();
    virtual void RetornaArredondamentoPadrao(QString& texto);

    // Shared routines every driver uses.
    void IniciaVenda();
    bool ConfereSerie() { return VerificaSerie(); }
    bool ConfereDataHora() { return VerificaDataHora(); }
    int ExibeMensagem(const QString& texto, int tipo, int botaoPadrao, int botoes);
    bool ValidaImpressora();
    void PreparaRecebimento(const QString& codTotalizador, const QString& descTotalizador, const QString& codFormaPagto,
                            const QString& nomeFormaPagto);
    void RetornaNomeTotalizador(const QString& codigo, QString& nome) const;
    const QStringList& MontaMensagemRodape();
    QStringList MontaDadosCliente();
    void SubstituiCampo(QString& linha, const QString& marca, const QString& valor);
    void RetornaMarcaCampo(const QString& marca, const QString& linha, QString& texto) const;
    int RetornaTamanhoCampo(const QString& marca, const QString& linha);
    QStringList MontaLinhaOperador() const;
    QStringList MontaLinhaVendedor() const;
    QStringList MontaLinhaPrazo() const;
    void DefineOperador();
    void CarregaDllScanner();

    // What the records ask of the printer: the movement date as a date (today when the
    // printer's text is not a date) and the payment-form names an agreement prints under.
    QDate DataMovimento();
    TFormasPagtoConvenio FormasPagtoConvenio() const;

    TEncerramento* Encerramento() const { return encerramento_.get(); }
    void DefineEncerramento(std::unique_ptr<TEncerramento> encerramento);
    // The given record in place of the current one, which is handed back.
    std::unique_ptr<TEncerramento> TrocaEncerramento(std::unique_ptr<TEncerramento> encerramento);
    // What the shared routines ask (grand-total check, tax-kind codes).
    QString CodigoNaoIncidencia() const override { return CodNaoIncidencia; }
    QString CodigoSubstituicaoTributaria() const override { return CodSubstituicao; }
    QString CodigoIsento() const override { return CodIsencao; }

    const TParFormaPagto& FormaPagto(TFormaPagtoEcf forma) const { return formasPagto_[forma]; }

    // The driver settings at their base values; a family's constructor changes those its
    // model differs in, and the menus and dialogs read them.
    // The codes the printer takes for untaxed items, goods then services (ISS).
    QString CodSubstituicao = QStringLiteral("F");
    QString CodNaoIncidencia = QStringLiteral("N");
    QString CodIsencao = QStringLiteral("I");
    QString CodSubstituicaoIss = QStringLiteral("SF");
    QString CodNaoIncidenciaIss = QStringLiteral("SN");
    QString CodIsencaoIss = QStringLiteral("SI");
    int NumeroColunas = 48;                  // characters per printed line
    qint64 MaiorPagamento = 999999999999999; // cents a payment's field holds (15 digits)
    bool SuportaCheque = false;              // the model has a cheque station
    bool GeraSintegraEcf = false;            // the functions menu shows its Sintegra button
    bool SemAutenticacao = false;            // the functions menu disables authentication
    bool RelatorioAntesLeituraX = true;      // the day's reports before the X reading
    bool MovimentoPorEcf = false;            // the fiscal menu's movement by ECF is offered
    bool LeDadosReducaoZ = false;            // RetornaDadosReducaoZ reads the printer's last Z
    // RetornaDataMovimento is the printer's movement date. A driver that answers a clock's day
    // instead (the computer's or the printer's) switches it off: a Z taken the morning after
    // closes the day before, which then comes from the documents the database holds.
    bool LeDataMovimento = true;
    QString RelatorioAliquotas = QStringLiteral("N"); // "S": the day's reports add the one by tax rate
    // Callers that handle a failure themselves switch it off around the call.
    bool ExibeMensagens = true;
    // Withdrawal and supply go to the non-fiscal totalizers [TOTALIZADORES] SANGRIA and
    // SUPRIMENTO name, which must be the printer's own: the operator told of a refusal is
    // sent to that setting.
    bool CaixaPorTotalizador = false;
    // Where the driver's own messages go instead of the screen while a caller collects them
    // (TRespostaImpressora), to tell the operator its cause and action first; questions are
    // still asked.
    QList<TMensagemImpressora>* mensagensRetidas = nullptr;

    // Working state.
    QString cacheCRO, cacheCOO, cacheDataUltimaReducao, cacheDataMovimento;
    QString horaImpressora;           // "hh:mm", as VerificaDataHora last read it
    bool vinculadosAposCupom = false; // set by FechaCupom(bool) for the coupon being closed
    QString operador;                 // first 8 characters of the logged operator's name
    // With no coupon open the printer already counts the next document, so the last
    // coupon is the COO minus one (the demonstration printer and the Daruma family).
    // Families whose printer answers the last document's COO switch it off.
    bool cooContaProximoDocumento = true;
    // The printer opens each management report with an X reading, a document with a COO of
    // its own; the register of other documents lists only the report.
    bool leituraXAntesDoRelatorio = false;
    // The printer tells no last document's date and time, only its clock's: read right after a
    // print they are the print's, read later they are not.
    bool horaUltimoDocumentoDoRelogio = false;
    // Set by a withdrawal, supply, day opening or non-fiscal receipt that answers False after
    // its printer issued the document without its amount (the amount's registration was
    // refused): that document holds nothing. Cleared by whoever reads it, before the print.
    bool documentoSemValor = false;
    TDadosRecebimento recebimento;
    // The checkout scanner's entry points, bound by CarregaDllScanner (each takes a
    // reference to its number: the port, or 1 to enable).
    using FuncaoScanner = int(int*);
    FuncaoScanner* SW_AbrePortaScanner = nullptr;
    FuncaoScanner* SW_FechaPortaScanner = nullptr;
    FuncaoScanner* SW_HabilitaScanner = nullptr;

protected:
    // The demonstration COO as kept in VorpaneECF.Ini.
    void LeCooDemonstracao();
    // The checks every coupon opening passes first: the operator's cash, the printer's
    // identity and clock, and a number for the coupon that the database does not hold yet.
    // `coo` gets the counter as read for them; most printers still name their last coupon
    // there, so a driver logs the opening itself, once its printer has opened the coupon.
    bool ConfereAberturaCupom(QString& coo);

private:
    std::unique_ptr<TTipoOperacao> TipoOperacaoVenda();
    void LeTotalizadores();
    void AdicionaMensagensFixas();
    void AdicionaLinhasDav();
    void AdicionaLinhasBicos();
    void AdicionaLinhasSerie();

    std::array<TParFormaPagto, fpQuantidade> formasPagto_;
    std::unique_ptr<TEncerramento> encerramento_;
    std::unique_ptr<TTipoOperacao> tipoVendaLido_;
    QStringList mensagemRodape_;
    std::unique_ptr<plataforma::Biblioteca> bibliotecaScanner_;
};
