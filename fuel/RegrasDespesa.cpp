/*
 * Checks an expense before it is recorded and builds the text lines of its receipt. Confere
 * returns the first refusal together with the field at fault, and takes today's date as an
 * argument, so the result depends only on what is passed in. Comprovante checks nothing itself.
 */
#include "fuel/RegrasDespesa.h"

#include "core/config/FuncoesNumeros.h"

namespace Despesa {

bool DataAnterior(const QDate& data, const QDate& hoje)
{
    // An invalid date compares as earlier, so an empty date field is refused as well.
    return !data.isValid() || data < hoje;
}

std::optional<Recusa> Confere(const Lancamento& l, const QDate& hoje)
{
    if (l.dinheiro < 0)
        return Recusa{QStringLiteral("O valor em dinheiro não pode ser menor que zero!"), Recusa::Dinheiro};
    if (l.chequeTroco < 0)
        return Recusa{QStringLiteral("O valor em cheque troco não pode ser menor que zero!"), Recusa::ChequeTroco};
    // Both sides are rounded to cents because sums of doubles are inexact: 0.10 + 0.20 is not
    // exactly 0.30, yet the payment matches.
    if (ArredondaDecimais(2, l.dinheiro + l.chequeTroco) != ArredondaDecimais(2, l.valor))
        return Recusa{QStringLiteral("O valor da despesa não confere com o valor pago!"), Recusa::Valor};
    if (DataAnterior(l.data, hoje))
        return Recusa{QStringLiteral("A data do lançamento não pode ser inferior que a data do movimento!"),
                      Recusa::Data};
    if (l.conta.trimmed().isEmpty())
        return Recusa{QStringLiteral("O código da conta caixa não pode ficar em branco!"), Recusa::Conta};
    if (l.descricaoConta.trimmed().isEmpty())
        return Recusa{QStringLiteral("A descrição da conta caixa não pode ficar em branco!"), Recusa::Conta};
    if (l.historico.trimmed().isEmpty())
        return Recusa{QStringLiteral("O historico não pode ficar em branco!"), Recusa::Historico};
    // An expense of zero paid with zero passes the total check above, so it has to be stopped
    // here.
    if (l.valor <= 0)
        return Recusa{QStringLiteral("O valor da despesa tem que ser maior que zero!"), Recusa::Valor};
    return std::nullopt;
}

QStringList Comprovante(const Lancamento& l)
{
    // The dotted lines are 48 characters wide, and the three amount labels share one length so
    // that the values start in the same column.
    const QString pontos(48, QLatin1Char('.'));
    auto valor = [](double v) { return FormataNumeroBr(v, 2); };
    return {pontos,
            QStringLiteral("            COMPROVANTE DE DESPESAS             "),
            pontos,
            QStringLiteral("CONTA: ") + l.conta + QStringLiteral(" - ") + l.descricaoConta,
            QStringLiteral("HISTÓRICO: ") + l.historico,
            QStringLiteral("VALOR............: R$") + valor(l.valor),
            QStringLiteral("PGTO DINHEIRO....: R$") + valor(l.dinheiro),
            QStringLiteral("PGTO CHEQUE TROCO: R$") + valor(l.chequeTroco),
            pontos};
}

} // namespace Despesa
