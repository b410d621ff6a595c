#pragma once
// TFLancaDespesa's rules: cash paid out of the till for an expense account, recorded in
// MVLANCDESP with its receipt. The dialog records any number of expenses until it closes.
#include "fuel/RegrasDespesa.h"

#include <memory>

class TColContaCx;
class TContaCx;

class TLancaDespesa {
public:
    TLancaDespesa();
    ~TLancaDespesa();

    // The expense accounts and the history choices ("NÃO TEM HISTÓRICO" when the back
    // office has no standard history).
    void Carrega();
    int QuantidadeContas() const;
    const TContaCx& Conta(int indice) const;
    // -1 when no account has the code.
    int IndiceDaConta(const QString& codigo) const;
    const QStringList& Historicos() const { return historicos_; }

    // Leaving the date: false when it is earlier than today (the operator was told).
    static bool ConfereData(const QDate& data);
    // OK: the first refusal is told and returned; otherwise the expense is recorded (a
    // failure told by the database), its receipt offered, and nothing is returned.
    std::optional<Despesa::Recusa> Lanca(const Despesa::Lancamento& l);

private:
    std::unique_ptr<TColContaCx> contas_;
    QStringList historicos_;
};
