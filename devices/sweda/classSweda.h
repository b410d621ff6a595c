#pragma once
// TSweda: the Sweda IFS-7000I over the maker's SWECF.DLL. The driver builds the printer's
// own command frames and exchanges them through the SWECF component (ComponenteSwecf.h),
// which re-sends only what the rules there allow.
//
// Legal order: CarregaDll (library, ordinals, port; raises ErroCarregaDll with the text the
// sale screen shows), then per sale IniciaVenda, AbreCupom (".17"), VendeItem (".01", ".02"),
// CancelaItem (".04"), FechaCupom (adjustment, ".10" payments, ".12NN"/".12SN", ".273") or
// CancelaCupom (".05"). The port closes when the driver is freed.
//
// Amounts go in cents, quantities in thousandths, prices scaled by the item's price
// decimals, all as zero-filled digits (the kit's TextoEscaladoDriver). Every refusal is
// reported through TrataRetorno, which explains the printer's text (TextosSweda.h) and
// answers False; two texts are handled further: "ERRO-CUPOM NAO TOTALIZADO" asks the
// operator for a cash amount, "ERRO-OPERACAO NAO ENCERRADA" cancels the coupon left open.
//
// A registering command whose reply was lost is never sent again: the driver reads the
// printer to learn whether it took effect (an item or its discount by the ".28" subtotal,
// the coupon's opening by the ".271" COO, its close or cancellation by the subtotal back
// to zero) and answers as if the reply had come. A payment or adjustment that cannot be
// settled so is held as sent: the closing answers False and, tried again, goes on from
// the steps the printer confirmed.
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/FechamentoEcf.h"
#include "devices/kit/VinculadoDriver.h"
#include "devices/sweda/ComponenteSwecf.h"

#include <QtCore/QDateTime>
#include <functional>
#include <optional>

class TColCartoes;
class TColCheques;
class TColecaoCupom;
class TProduto;

class TSweda : public TZuvImp {
public:
    TSweda();
    ~TSweda() override;

    void CarregaDll() override;
    void IdentificaAplicativo(const QString&) override {}
    bool PreparaOperacao() override { return ValidaImpressora(); }

    // The protocol.
    // A command that issues a document (a coupon, a cancellation, a reading, a report, a Z, a
    // voucher or a receipt) notes the moment its answer came: see RetornaDataUltimoDocumento.
    bool EnviaComando(const QString& comando, bool trata = true);
    const QString& UltimaResposta() const { return swecf_.UltimaResposta(); }
    bool TrataRetorno() { return TrataResposta(UltimaResposta()); }
    bool TrataResposta(const QString& resposta);
    bool CancelaCupomAberto();
    TComponenteSwecf& Swecf() { return swecf_; }

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    using TZuvImp::FechaCupom;
    bool CancelaItem(int numeroItem) override;
    bool CancelaCupom() override;
    bool ExisteCupomAberto() override;
    // A coupon a previous run left with items (a subtotal above zero) is cancelled at
    // start-up; one left without items shows none and is met at the next ".17".
    bool VerificaCupomAberto() override;
    virtual bool IniciaFechamento();
    // The seven fields of ".01", in the order sent.
    virtual QStringList MontaCamposItem(const TProduto& item) const;

    // Counters, checks and readings.
    void RetornaCRO(QString& texto) override;
    void RetornaCOO(QString& texto) override;
    void RetornaNumeroECF(QString& texto) override;
    void RetornaNumeroSerie(QString& texto) override;
    // The 18 digits of ".271"; empty when the reply could not be read.
    void RetornaGrandeTotal(QString& texto) override;
    // The printer's COO now, read past the cache (the end of a coupon settled after a
    // restart compares it); 0 when it cannot be read.
    int RetornaNumeroCOO() override;
    void RetornaDataUltimaReducao(QString& texto) override;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override;
    void RetornaDataMovimento(QString& texto) override;
    // The printer tells no last document's date and time. The printer stamps a document as
    // it takes the command that issues it, and answers then: the last document's are the
    // moment that answer came, before the lines, pauses and close that follow it, for the
    // COO the printer reads first after it and while that COO stays. None when the answer
    // did not come (the reader takes its own clock, right after the print).
    QDate RetornaDataUltimoDocumento() override;
    void RetornaHoraUltimoDocumento(QString& texto) override;
    bool VerificaSerie() override;
    bool VerificaDataHora() override;
    bool VerificaPapel() override;
    bool LeituraX() override;
    bool ReducaoZ() override;
    std::unique_ptr<QStringList> LeituraMemoriaFiscalReducao(const QString& reducaoInicial, const QString& reducaoFinal,
                                                             bool paraArquivo) override;

    // Vouchers, reports and cash documents.
    bool ImprimeVinculadoCartoes(TColCartoes& cartoes) override;
    bool ImprimeVinculadoCheques(TColCheques& cheques) override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override;
    bool ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas) override;
    bool ImprimeComprovantesVinculados(TColecaoCupom& comprovantes) override;
    bool ImprimeComprovanteTef(const QStringList& linhas) override;
    bool FechaComprovantesPendentes() override;
    bool ImprimeRelatorioGerencial(const QStringList& linhas) override;
    bool Sangria(double valor) override;
    bool Suprimento(double valor) override;
    bool AberturaDia(double valor) override { return Suprimento(valor); }
    bool EmiteRecebimento(const TDadosRecebimento& dados, double valor) override;
    bool Autentica(double valor) override;
    // The ".080" lines of an open voucher or report, cut or padded to the line's width.
    bool ImprimeLinhas(const QStringList& linhas);

    // Drawer, daylight-saving time and the cash check.
    bool VerificaGaveta() override;
    bool AbreGaveta() override;
    bool AlternaHorarioVerao() override;
    bool ValidaValorSangria(double valor) override;

    // The pause after a cancellation goes through this (tests record it).
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }

    // The closing commands: without and with a linked voucher after the coupon.
    QString ComandoFechamento = QStringLiteral(".12NN");
    QString ComandoFechamentoVinculado = QStringLiteral(".12SN");
    int ContadorAutenticacao = 0;

protected:
    // The receivable voucher's lines, each sent whatever the one before got, then its close;
    // True when every line and the close were taken.
    bool ImprimeLinhasEFecha(const QStringList& linhas, const QString& fechamento);
    // The open coupon's subtotal in cents as ".28" gives it; none when it could not be read.
    std::optional<qint64> LeSubtotal();
    // After a registering command's reply was lost: whether it took effect, read from the
    // printer against what the driver knew before it. None when the printer cannot tell.
    using Efeito = std::function<std::optional<bool>()>;
    enum class TEnvio { Feito, Recusado, Incerto };
    // Sends a registering command, never twice; a lost reply is settled by `efeito` (logged
    // as `passo`). Incerto: the printer could not tell, and the transport failure was shown.
    TEnvio EnviaRegistro(const QString& comando, const QString& passo, const Efeito& efeito);
    bool RegistraPagamentos();
    // The closing command with "0" and a blank line: what ends a coupon or receipt left
    // without its closing message.
    bool FechaComLinhaEmBranco();

    // Vouchers: the opening of one linked to the last coupon (".1900", the COO's last four
    // digits, the form's code and `resto`), never sent twice: a lost reply is settled by the
    // COO. The card and cheque voucher's opening and closing, which the IFS-9000 changes.
    bool AbreVinculado(const QString& codigoForma, const QString& resto);
    virtual bool AbreVinculadoTef(const QString& codigoForma);
    virtual QString ComandoFimVinculadoTef() const { return QStringLiteral(".12N"); }
    // One voucher holding every receipt of a list (cards, cheques with lines), each with the
    // TEF copies and blank lines; the lists are changed in place.
    bool ImprimeVinculadoTef(const QString& codigoForma, QList<QStringList*> comprovantes);
    // The discounts on the item just sold and on the subtotal, amounts in 12 digits (the
    // IFS-9000 sends "0000" where the IFS-7000I sends 10 blanks).
    virtual QString ComandoDescontoItem(const QString& centavos) const
    {
        return QStringLiteral(".02") + QString(10, u' ') + centavos;
    }
    virtual QString ComandoDescontoSubtotal(const QString& centavos) const
    {
        return QStringLiteral(".03") + QString(10, u' ') + centavos + u'S';
    }
    // The non-fiscal receipt: its opening (".1901", with 20 blanks unless `comBrancos` is
    // off), its amount under a totalizer (".07"), a payment, and its closing. The opening and
    // the amount are settled by the COO and the drawer's cash when their reply is lost.
    bool AbreNaoFiscal(bool comBrancos = true);
    TEnvio RegistraNaoFiscal(const QString& totalizador, double valor);
    // A receipt whose amount did not go in is closed as it stands, without a payment: the
    // printer's day then holds no money for it. Refused outright, the document holds nothing.
    void FechaSemValor(TEnvio registro);
    // A withdrawal or supply: open, the amount under its totalizer (refused: closed, False),
    // its cash payment when the model takes one (refused: left open, False), the close.
    bool EmiteNaoFiscalDeCaixa(const QString& totalizador, double valor, bool comBrancos, bool pagaEmDinheiro);
    bool PagaNaoFiscal(const QString& codigoForma, double valor);
    // The cash in the drawer in cents as ".271" gives it; none when unreadable.
    std::optional<qint64> LeCaixa();
    QString CodigoForma(TFormaPagtoEcf forma) const;
    QString Centavos(double valor, int largura) const;
    Dormidor dorme_;

private:
    // The counter at positions de..ate of the reply to `comando`, zero-filled to `largura`
    // and cached; a zero is read again, and stands uncached once the bound is reached.
    void LeContador(const QString& comando, int de, int ate, int largura, QString& cache, QString& texto);
    // The printer's COO now, ".271" sent with or without the reply handling; 0 when unread.
    int LeNumeroCOO(bool trata);
    // Notes now as the moment of the document `comando` issued; nothing for another command.
    void NotaDocumento(const QString& comando);
    bool TotalizaCupom();
    // Whether the subtotal read now moved from `antes` by `variacao` rather than stayed.
    std::optional<bool> SubtotalMudou(std::optional<qint64> antes, qint64 variacao);
    std::optional<qint64> SubtotalConhecido();
    bool PagaUm(const PagamentoEcf& p, bool convenio);

    TComponenteSwecf swecf_;
    FechamentoEcf fechamento_;
    std::optional<qint64> subtotal_; // the open coupon's subtotal as the driver last knew it
    // The last document the driver issued: when the printer answered the command that issued
    // it, and its COO once read (0 before).
    struct TDocumentoEmitido {
        int coo = 0;
        QDateTime momento;
    };
    std::optional<TDocumentoEmitido> documento_;
    QDateTime ultimoDocumento_; // read with the date, handed to the hour
    QString cacheNumeroECF_;
    bool tratandoEspecial_ = false; // inside the handling of a row with its own handling
};
