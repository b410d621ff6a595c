#pragma once
// The simulated fiscal printer's commands over its state. Maker-neutral: a maker adapter parses
// its library's arguments, calls these, and maps a refusal (`Recusa`) to its own codes and
// status bits. A command checks everything before it changes anything, and the adapter
// still restores the state it loaded when a refusal escapes, so a refused command leaves no trace.
//
// The document rules followed here:
// - coupon: open -> items (cancel by number) -> subtotal adjustment -> payments (change when
//   above the total, handed out in cash; closing short is refused) -> closing message; an item outside a coupon
//   is refused, not auto-opened;
// - the grand total grows with every registered item and never decreases; the day's per-rate
//   totals, discounts and per-form totals are credited when the coupon closes;
// - a coupon can be cancelled while open, or after closing while no later document exists;
// - a linked voucher needs the last coupon or receipt and one of its payment forms with an
//   amount not yet covered;
// - once the printer's date passes the movement date, only the Z reduction and fiscal-memory
//   readings are accepted; after a Z the same movement day accepts nothing more;
// - printing needs paper; a roll that runs out mid-command ends that command and refuses the next.
#include "standins/simecf/EstadoEcf.h"

#include <optional>
#include <stdexcept>

namespace simecf {

enum class Motivo {
    Sequencia,         // not allowed in the current document state
    Parametro,         // malformed or out-of-range argument
    Aliquota,          // tax rate not programmed
    FormaDesconhecida, // payment form or totalizer not programmed
    SemPapel,
    MemoriaLotada,
    CancelamentoNegado,
    ReducaoPendente, // the printer's date passed the movement date
    DiaEncerrado,    // the Z of this movement day is done
    PagamentoInsuficiente,
    ChaveInexistente, // a setting the maker library does not keep
    Arquivo,          // a file the maker library makes could not be made, or has nothing to hold
};

class Recusa : public std::runtime_error {
public:
    Recusa(Motivo m, const QString& texto) : std::runtime_error(texto.toStdString()), motivo(m) {}
    // A maker's function refusing an argument with a code of its own choosing, which the
    // maker's adapter answers instead of the code it would give the reason.
    Recusa(int codigo, const QString& texto)
        : std::runtime_error(texto.toStdString()), motivo(Motivo::Parametro), codigoProprio(codigo)
    {
    }
    Motivo motivo;
    std::optional<int> codigoProprio;
};

struct NovoItem {
    QString codigo, descricao, aliquota, unidade;
    qint64 quantidadeMil = 0;
    bool fracionaria = true;
    qint64 preco = 0; // in units of 10^-casas
    int casas = 2;
    bool descontoPercentual = false;
    qint64 desconto = 0;  // cents, or percent x 100
    qint64 acrescimo = 0; // cents
};

// The columns of the printers that do not say otherwise (Identidade::colunas).
constexpr int kColunas = 48;

class ImpressoraSimulada {
public:
    explicit ImpressoraSimulada(Estado& estado) : e(estado) {}

    QDateTime Agora() const;
    int St1() const; // paper and coupon-open bits as the printer reports them now
    int FlagsFiscais() const;
    bool ZFeitaHoje() const;
    QDate DataMovimento() const;                // null while the day has no movement
    int IndiceForma(const QString& nome) const; // -1 when not programmed

    // Fiscal coupon
    void AbreCupom(const QString& consumidor);
    void VendeItem(const NovoItem& item);
    void CancelaItem(int numero);          // 0: the last item
    void DescontoUltimoItem(qint64 valor); // cents, on the last item still standing
    void IniciaFechamento(bool acrescimo, bool percentual, qint64 valor);
    void EfetuaPagamento(const QString& forma, qint64 valor);
    void TerminaFechamento(const QString& mensagem);
    void CancelaCupom();

    // Non-fiscal documents and cash
    void RecebimentoNaoFiscal(int indice, qint64 valor, const QString& forma);
    // The same receipt paid by several forms: paid short is refused, paid over prints the
    // change, which comes out of the cash form as at a coupon's closing.
    void RecebimentoNaoFiscal(int indice, qint64 valor, const QList<Pagamento>& pagamentos);
    // A non-fiscal voucher held open (a maker that opens it, registers in it and prints lines
    // in it as separate calls): the registrations credit the day as a receipt's do.
    void AbreComprovante();
    void RegistraNoComprovante(int indice, qint64 valor, const QString& forma);
    void UsaComprovante(const QString& texto);
    void FechaComprovante();
    void AbreVinculado(const QString& forma, std::optional<qint64> valor, std::optional<int> coo);
    void UsaVinculado(const QString& texto);
    void FechaVinculado();
    void RelatorioGerencial(const QString& texto);
    void FechaRelatorioGerencial();
    void Sangria(qint64 valor);
    void Suprimento(qint64 valor, const QString& forma);
    void AberturaDia(qint64 valor, const QString& forma);
    void Autentica(const QString& texto);
    void AbreGaveta() { e.gavetaAberta = true; }
    // `estacaoPropria`: a cheque printer of its own, which does not wait for the fiscal
    // document to end.
    void ImprimeCheque(Cheque cheque, bool estacaoPropria = false);

    // Day and readings
    void LeituraX();
    void ReducaoZ();
    void TrocaHorarioVerao();
    QStringList LeituraMemoriaFiscal(QDate inicio, QDate fim, bool simplificada) const;
    QStringList LeituraMemoriaFiscal(int crzInicial, int crzFinal, bool simplificada) const;
    void ImprimeLeitura(const QStringList& linhas);

private:
    friend class Impressao;
    void ExigeLivre() const;     // no document open
    void ExigeDiaAberto() const; // not past the movement day, not after its Z
    void ExigePapel() const;
    Documento& NovoDocumento(const QString& tipo);
    void Imprime(const QString& linha);
    void ImprimeTexto(const QString& texto);     // CR LF separated, wrapped at the column count
    void ImprimeQuebrando(const QString& linha); // one line, wrapped at the column count
    int Colunas() const;
    void CreditaCupom(const Cupom& c, int sinal);
    void CreditaFormas(const QList<Pagamento>& pagamentos, qint64 troco, int sinal);
    int FormaDinheiro() const;                                   // the form the change is handed out in
    void CreditaRecebimento(Cupom& r, int indice, qint64 valor); // the day's totals, printed
    QStringList LinhasTotais() const;
    Cupom& CupomAberto(const QString& fase);

    Estado& e;
};

// The printer's own clock: the host's (or a fixed instant) plus its offset.
QDateTime AgoraEcf(const RelogioEcf& relogio);

// "1234,56" from cents, the way the printer prints amounts.
QString FormataValor(qint64 centavos);

} // namespace simecf
