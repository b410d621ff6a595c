#pragma once
// TDigiarte: the Digiarte fiscal printers over the maker's ECF32M.DLL.
//
// Legal order: CarregaDll (library and functions, then OpenCif, which takes the port from the
// library's own CIF.INI; raises ErroCarregaDll with the text the sale screen shows; the
// destructor sends CloseCif), then per sale IniciaVenda, AbreCupom (AbreCupomFiscal), VendeItem
// (VendaItem)/CancelaItem..., FechaCupom (TotalizarCupom, the Pagamento calls and a final zero
// cash payment, FechaCupomFiscal) or CancelaCupom (CancelaCupomFiscal).
//
// A command's own result is not judged: LeRetorno fetches the printer's reply (ObtemRetorno,
// repeated while the library answers -97 "busy", up to a count and a total time, then 50 ms
// on the sleeper) and the code at its characters 5 and 6 decides: "00", "01" and "03" are
// success; any other number shows its message (CodigosDigiarte.h) and answers False; code 48
// first ends the non-fiscal document the printer holds open.
//
// A library result below -90, a buffer left at "Sem retorno", a reply with no code, 99
// (time-out) and 87 (serial failure) leave the outcome unknown. The driver then reads the
// printer instead of sending again: an item by the items parameter against the controller's
// item index + 1, the opening by status position 8 and the COO moving on, the closing and the
// cancellation by position 8 clear, a non-fiscal document by position 7 and the COO. Took
// effect: a step-log line and True; did not: "Erro de comunicação" (or the code's message)
// and False. A closing remembers the totalisation and the payments the printer took for the
// open coupon, so a FechaCupom after a failure sends only what is missing; a payment whose
// reply was lost is never sent again.
//
// Values: EcfPar "41" COO (6 digits; retried every 100 ms while it is no number, up to a
// count), "43" CRO, "48" ECF number, "83" last Z "dd/mm/yy" are cached, and only a reply with
// digits at their positions fills a cache; "49" serial is read every time. TransStatus gives
// 41 characters: 2 daylight-saving time, 7 non-fiscal document open, 8 coupon open, 23 the
// drawer sensor, 29 no paper. The COO is the open coupon's or, with none open, the last
// document's (cooContaProximoDocumento off). Amounts go as digits left-padded with zeros.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/VinculadoDriver.h"

#include <functional>
#include <memory>
#include <optional>

class TFuncoesDigiarte;
class TProduto;

// VendaItem's texts and characters, in the order sent (the two zeros around them left out).
struct TParametrosItemDigiarte {
    QString quantidade, preco, tributo, desconto, unidade, codigo;
    char tipoDescricao = '1';
    QString descricao;
};

class TDigiarte : public TZuvImp {
public:
    TDigiarte();
    ~TDigiarte() override;

    void CarregaDll() override;

    // Replies.
    enum class Desfecho { Sucesso, Falha, Incerto };
    struct Retorno {
        QString texto;
        Desfecho desfecho = Desfecho::Falha;
        int codigo = -1; // the reply's code, -1 when it holds none
    };
    // The reply of the last command (its text, or a library result below -90 as a number).
    QString LeRetorno();
    // The reply judged.
    Retorno Avalia(const QString& resposta) const;
    // The check after every command: the reply's code, its message when it fails.
    bool TrataRetorno(std::optional<int> resultado);

    // Bounds of the waits that would otherwise last for ever (tests make them small).
    int repeticoesOcupada = 100;
    int tempoOcupadaMs = 10000;
    int tentativasCoo = 50;

    // Values and checks.
    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    int RetornaNumeroCOO() override;
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool PreparaOperacao() override;
    bool ExisteCupomAberto() override;
    bool VerificaCupomAberto() override;
    bool AbreGaveta() override;
    bool VerificaGaveta() override;
    bool AlternaHorarioVerao() override;

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    using TZuvImp::FechaCupom;
    bool CancelaCupom() override;
    bool CancelaItem(int numeroItem) override;
    TParametrosItemDigiarte MontaParametrosItem(const TProduto& item) const;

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
    void EncerraAutenticacao() override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                          const QDate& dataFinal) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool CaixaPagoEmDinheiro(const QString& chave) override;
    bool AberturaDia(double valor) override;
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;

    // Every wait (the reply's 50 ms, the COO retries, the pause between voucher copies).
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }
    TFuncoesDigiarte& Digiarte() const { return *ecf_; }

private:
    // A command whose outcome may be unknown, settled by `efetuado` (read with the messages
    // off): a step-log line and True when it took effect, else the reply's message and False.
    bool ConcluiComando(std::optional<int> resultado, const std::function<bool()>& efetuado, const QString& passo);
    // A non-fiscal document's command, settled by the COO moving on and position 7.
    bool ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, bool abre, const QString& passo);
    void MostraFalha(const Retorno& r);
    // EcfPar's reply, characters de..ate; none when the reply does not reach them.
    std::optional<QString> Parametro(const char* numero, int de, int ate);
    std::optional<QString> ParametroNumerico(const char* numero, int de, int ate);
    std::optional<int> LeCoo();
    // The 41 status characters; none when the printer did not answer.
    std::optional<QByteArray> Status();
    bool Posicao(int posicao); // status position is "1"
    bool TotalizaCupom();
    bool EfetuaPagamentos();
    bool Paga(const PagamentoEcf& pagamento, char ultimo);
    bool TerminaFechamento();
    // The lines of an open non-fiscal document, each cut or padded to the columns.
    bool ImprimeLinhas(const QStringList& linhas);
    TVinculado Vinculado();
    // The copies of one card's or cheque's lines inside the open voucher.
    bool ImprimeCopias(TVinculado& vinculado, QStringList& linhas, const TViasVinculado& vias);
    bool Encerra(); // EncerraCupomNaoFiscal under the check
    bool AbreVinculado();
    // EncerraAutenticacao's two commands, without a message; True when the printer took the
    // end of the document.
    bool EncerraDocumentoAberto();
    bool DocumentoCaixa(const QString& totalizador, double valor);
    bool EncerraOuCancela();

    std::unique_ptr<TFuncoesDigiarte> ecf_;
    Dormidor dorme_;
    QString cacheNumeroECF_;
    FechamentoEcf fechamento_; // what the printer took of the open coupon's closing
};
