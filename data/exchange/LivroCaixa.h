#pragma once
// The cash ledger of the back office: Movimen holds the movements, SaldosC the monthly
// balance of each account and of its group, SaldosT the branch's running balance at the
// end of each day that had movement. Other tills and the back office post to the same
// balance rows, so a balance only ever moves by an amount, never gets a value set.
#include <QtCore/QDate>
#include <QtCore/QString>

class TDmDBF;
class TTabelaAberta;

struct TLancamentoCaixa {
    QString filial;
    QString conta;
    double valor = 0;
    QDate dataLan; // the printer's movement date
    QString historico;
    QString documento; // CodDocto: the coupon's document code
    QString cliente;
    QString usuario;
};

class TLivroCaixa {
public:
    explicit TLivroCaixa(TDmDBF& dm) : dm_(dm) {}

    // Moves the month's balance of the account and of its group, and the branch's balance of
    // that day and of every later day, by `valor`. Nothing for an amount of 0 cents.
    void AtualizaSaldos(const QString& filial, const QString& conta, double valor, const QDate& data);
    // Deletes every movement of that key (of that day, when `dataLan` is given: a document
    // code comes back every 100 000 coupons), each one's amount taken back out of the
    // balances.
    void ExcluiMovimentosCaixa(const QString& tipoDocto, const QString& documento, const QString& cliente,
                               const QDate& dataLan = {});
    // A cash entry (Entrada) or the change given on a cheque (Saida) of the current coupon.
    // Nothing without a branch or an account, or for an amount not above 0 cents.
    void LancaEntradaCaixa(const TLancamentoCaixa& l);
    void LancaSaidaTrocoCheque(const TLancamentoCaixa& l);

private:
    void Lanca(const TLancamentoCaixa& l, bool entrada);
    void SomaSaldoMes(const QString& filial, const QString& conta, const QString& mes, double valor);
    void SomaSaldosDia(const QString& filial, const QDate& data, double valor);

    TDmDBF& dm_;
};
