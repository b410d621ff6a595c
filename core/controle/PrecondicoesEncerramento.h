#pragma once
// What must hold before a sale goes to the closing screen: the phone-sale rules (chips,
// plans, operations, data package, POC promotion, portability) and the reconciliation
// with an imported quote of an assisted sale. Each rule reads only the sale queue, the
// settings and the quote, and answers the message of its refusal, or nothing.
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <optional>

class TColProdutos;
class TOrcamento;
class TParamsEcf;

// A refusal with an empty text was already answered by the operator and shows nothing.
struct TRecusa {
    QString texto;
    int tipo = 0; // kind of MostraMensagem
};
using TResultadoRegra = std::optional<TRecusa>;

// The settings the phone-sale rules read.
struct TRegrasCelular {
    QString produtosChip;
    bool infNumContrato = true;
    bool claro = false; // the operator name is "CLARO"
    QString servPacoteDados;
    QString grupoProdCel;
    QString grupoProdModem;
    QString servClaroPoc;
    QString servPortabilidade;
    std::function<bool(int codPromocao)> verificaPromocaoPoc;
};
TRegrasCelular RegrasCelular(const TParamsEcf& params, std::function<bool(int)> verificaPromocaoPoc);

TResultadoRegra ConfereChips(const TColProdutos& fila, const TRegrasCelular& regras);
TResultadoRegra ConferePacoteDados(const TColProdutos& fila, const TRegrasCelular& regras);
TResultadoRegra ConferePromocaoPoc(const TColProdutos& fila, const TRegrasCelular& regras);
TResultadoRegra ConferePortabilidadeChip(const TColProdutos& fila, const TRegrasCelular& regras);
TResultadoRegra ConferePortabilidade(const TColProdutos& fila, const TRegrasCelular& regras);

// Every rule in its order, the first refusal ending the check; the quote's reconciliation
// (which asks the operator) runs right after ConfereChips.
TResultadoRegra ConfereRegrasEncerramento(const TColProdutos& fila, const TRegrasCelular& regras,
                                          const std::function<TResultadoRegra()>& confereOrcamentoEntregue);

// A quote item that did not pass the checkout in full.
struct TItemNaoBaixado {
    QString descricao;
    QString quantidade; // what is missing, "###,##0.00"
    QString codigo;
    double falta = 0.0;
};
// Compares the quote with the active items, quantities in thousandths. A product sold
// above the quote's quantity refuses; otherwise the rows of what is missing, in quote order.
struct TConferenciaOrcamento {
    TResultadoRegra recusa;
    QList<TItemNaoBaixado> naoBaixados;
};
TConferenciaOrcamento ComparaOrcamento(const TOrcamento& orcamento, const TColProdutos& fila);
// "R" for every queued item (cancelled ones too) whose product was sold in the quote's
// quantity, "M" where the quote holds more.
void MarcaEntregaOrcamento(const TOrcamento& orcamento, TColProdutos& fila);
// The mark of an item entered from the undelivered rows: "A" with the quote's quantity, else "I".
QString MarcaItemAdicionado(const TOrcamento& orcamento, const QString& codigo, double quantidade);
