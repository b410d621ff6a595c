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
#include "core/classZuvImp.h"
#include "devices/VinculadoDriver.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <memory>
#include <optional>

class TBufferResposta;
class TFuncoesBemafi;
class TProduto;

// The nine arguments of Bematech_FI_VendeItem, in the order sent.
struct TParametrosItemBematech {
    QString codigo, descricao, aliquota, tipoQuantidade, quantidade;
    int casas = 0;
    QString preco, tipoDesconto, desconto;
};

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

    // The coupon.
    bool AbreCupom(const QString& cpfCnpjConsumidor) override;
    bool VendeItem() override;
    bool FechaCupom() override;
    bool CancelaItem(int numeroItem) override;
    bool CancelaCupom() override;

    // The text sent with Bematech_FI_AumentaDescricaoItem; empty when none is sent.
    static QString MontaDescricaoAdicional(const TProduto& item);
    TParametrosItemBematech MontaParametrosItem(const TProduto& item) const;

    // The pause on little paper goes through this (tests record it).
    void DefineDormidor(Dormidor dorme) { dorme_ = std::move(dorme); }
    TFuncoesBemafi& Bemafi() const { return *bemafi_; }

protected:
    bool ModoArquivoRetorno() const;
    // The status check exactly once after a command: inside TrataRetorno when the code
    // already runs it, after it otherwise.
    bool ComandoComStatus(std::optional<int> codigo);
    // A query into `buffer` under the return-code check, refilled in reply-file mode.
    bool Consulta(const std::function<std::optional<int>(char*)>& chamada, TBufferResposta& buffer);

private:
    struct Pagamento {
        QString forma, valor;
        bool operator==(const Pagamento&) const = default;
    };
    // What the printer confirmed of the closing of the coupon `coo`.
    struct Fechamento {
        QString coo;
        bool ajuste = false;
        bool ajusteIncerto = false; // its reply was lost and the printer could not tell
        QList<Pagamento> pagamentos;
    };

    bool IniciaFechamento();
    bool EfetuaPagamentos();
    bool TerminaFechamento();
    QList<Pagamento> PagamentosDoEncerramento() const;
    std::optional<bool> FaseDePagamento(); // from the fiscal flags; none when unreadable
    QString MotivoComandoNaoExecutado();
    bool ItemRegistrado();      // after a lost item reply
    bool CupomFechado(const QString& coo); // after a lost closing reply

    std::unique_ptr<TFuncoesBemafi> bemafi_;
    Dormidor dorme_;
    Fechamento fechamento_;
    bool lendoMotivo_ = false;
};

// "ddmmyy" as "dd/mm/yy".
QString DataBematech(const QString& ddmmyy);

// A reply lost on its way back: the command may or may not have been carried out.
inline bool RespostaPerdida(std::optional<int> codigo)
{
    return codigo && (*codigo == 0 || *codigo == -6);
}
