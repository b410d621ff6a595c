#pragma once
// The TrnCentre cancellation dialog's rules without its widgets: the four checks and the
// three roads (a payment with the card, a whole benefit sale, some of its products), each
// printing the network's receipt as two management reports and confirming or undoing.
//
// The benefit client may hold the transaction of the sale in progress (the menu offers the
// cancellation with a coupon open): while it does, the confirmation and the undo of a
// cancellation send nothing and answer as without a transaction, so that sale is never
// confirmed or undone from here.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

class TCartaoNovartisTrnCentre;
class TColProdutos;

enum class TransacaoNovartis { Nenhuma, Beneficio, Pagamento };
enum class TipoCancelamentoNovartis { Nenhum, Parcial, Total };
// The dialog's fields, in the order OK checks them.
enum class CampoCancelamentoNovartis { Transacao, Cancelamento, Operadora, Nsu };

// The NSU as the sale keeps it (Encerra.NSU).
inline constexpr int kTamanhoNsuNovartis = 20;

struct DadosCancelamentoNovartis {
    TransacaoNovartis transacao = TransacaoNovartis::Beneficio;
    TipoCancelamentoNovartis cancelamento = TipoCancelamentoNovartis::Total;
    QString operadora;
    QString nsu;
};

struct FalhaCancelamentoNovartis {
    CampoCancelamentoNovartis campo;
    QString mensagem;
};

// The check of one field (run when it is left with Enter).
std::optional<QString> VerificaCampoCancelamento(CampoCancelamentoNovartis campo, const DadosCancelamentoNovartis& d);
// The four checks in order; the first that fails.
std::optional<FalhaCancelamentoNovartis> VerificaCancelamento(const DadosCancelamentoNovartis& d);

class TCancelamentoNovartis {
public:
    // The products of a partial cancellation, none when the operator gave up.
    using SelecaoProdutos = std::function<std::unique_ptr<TColProdutos>()>;
    // Two copies of the receipt, each recorded; true when both printed.
    using ImpressaoDuasVias = std::function<bool(const QStringList& linhas)>;

    TCancelamentoNovartis(TCartaoNovartisTrnCentre& beneficio, TCartaoNovartisTrnCentre& pagamento, QString pdv,
                          ImpressaoDuasVias imprime);

    // OK after the checks held: true when the dialog closes.
    bool Executa(const DadosCancelamentoNovartis& d, const SelecaoProdutos& seleciona);

private:
    bool Pagamento(const DadosCancelamentoNovartis& d);
    bool Beneficio(const DadosCancelamentoNovartis& d, const SelecaoProdutos& seleciona);
    // False when the operator gave up on a confirmation that failed.
    bool Confirma();
    bool Desfaz();
    bool SemTransacaoPropria(const char* passo) const;

    TCartaoNovartisTrnCentre& beneficio_;
    TCartaoNovartisTrnCentre& pagamento_;
    QString pdv_;
    ImpressaoDuasVias imprime_;
};

// The receipt printed twice as management reports, each with its row of the documents
// issued (the sale controller's report).
bool ImprimeDuasViasRegistradas(const QStringList& linhas);
