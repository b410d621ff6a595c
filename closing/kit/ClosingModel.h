#pragma once
// The arithmetic and the rules of the closing screen, free of widgets: amounts in cents,
// the sum of the payments, what remains, the change, the acceptance rules and where each
// means of payment's panel goes. The screen mirrors its fields into Valores and shows
// what this answers.
#include "closing/kit/ConfiguracaoFechamento.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

// The means of payment in the order their panels are laid out.
enum class Meio { DIN, CHE, REC, CON, TIC, CAR, FIN, CRE, CFR, CHT };

struct MeioPagamento {
    Meio meio;
    const char* nome;  // suffix of the panel's controls (PanelDinheiro...)
    const char* texto; // panel caption after the icon's blanks
};
const QList<MeioPagamento>& MeiosPagamento();

struct PainelSlot {
    Meio meio;
    int slot; // from 1
    int topo;
    int esquerda;
};

// A means is offered only when the printer holds a payment-form code and name for its
// [TOTALIZADORES] key; temFormaPagto answers that per key. At most ten panels.
QList<PainelSlot> MontaPaineis(const std::function<bool(const QString& chave)>& temFormaPagto,
                               const ConfiguracaoFechamento& config, int larguraFaixa = 336);

class ClosingModel {
public:
    struct Valores {
        // The payments summed into the total paid.
        qint64 dinheiro = 0;
        qint64 cheque = 0; // cash cheques
        qint64 preDatado = 0;
        qint64 receber = 0;
        qint64 convenio = 0;
        qint64 ticket = 0;
        qint64 cartao = 0;
        qint64 financeira = 0;
        qint64 credito = 0;
        qint64 cartaFrete = 0;
        // Not payments.
        qint64 chequeTroco = 0;
        qint64 totalPagar = 0;
        qint64 descAcreFinal = 0; // surcharge above 0, discount below
        qint64 creditoTrocoCheque = 0;
    };
    struct Totais {
        qint64 totalPago = 0;
        qint64 restante = 0; // never negative
        qint64 troco = 0;    // may be negative when cheque change or credit exceed the excess
    };

    Valores valores;

    Totais Calcula() const;
    // The cheques' excess becomes customer credit: the change is then 0.
    void TrocoEmCredito();
    // The acceptance rules on the amounts; empty when they pass, else the message to show.
    QString Rejeicao(const ConfiguracaoFechamento& config) const;
    // A payment above what the printer's payment field holds (maiorPagamento, cents); empty
    // when every means fits.
    QString RejeicaoPagamentoImpressora(qint64 maiorPagamento) const;

private:
    QString RejeicaoTroco(const ConfiguracaoFechamento& config, const Totais& t) const;
};
