/*
 * Computes the value and quantity of a hand-typed fuelling and decides whether OK may accept it.
 * The functions hold no state and show nothing: a check returns the first refusal it meets, or
 * nothing when the entry passes. Both entry checks start with the shared nozzle check, and the
 * later steps rely on it having proved that the nozzle exists.
 */
#include "fuel/RegrasCombustivel.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classBico.h"

namespace Combustivel {

double ValorDaQuantidade(double quantidade, double precoUnitario)
{
    // For example, 10.555 litres at 5.79 make 61.11345, which is cut to 61.11.
    return TruncaDecimais(2, quantidade * precoUnitario);
}

double QuantidadeDoValor(double valor, double precoUnitario)
{
    // Guards the division below and the loop, which could not advance the cost with a price of
    // zero.
    if (precoUnitario <= 0)
        return 0;
    double quantidade = valor / precoUnitario;
    // Each step adds 0,0001 × unit value to the cost, so the loop ends within a few steps.
    while (valor > precoUnitario * ArredondaDecimais(3, quantidade))
        quantidade += 0.0001;
    return quantidade;
}

double PrecoComPromocao(double precoVenda, double precoPromocional)
{
    return precoPromocional > precoVenda ? precoPromocional : precoVenda;
}

namespace {

// The nozzle checks both dialogs share; only the blank number's text differs.
std::optional<Recusa> ConfereBico(const EntradaBico& e, const QString& emBranco, TipoMensagem tipoEmBranco,
                                  TipoMensagem tipoNaoCadastrado)
{
    // The order matters: the null nozzle must be refused before its price and active flag are read
    // below. Refusals about the nozzle's own record also ask the dialog to clear it, while a blank
    // number leaves nothing to clear.
    if (e.numero.trimmed().isEmpty())
        return Recusa{emBranco, tipoEmBranco, Recusa::Nenhuma};
    if (!e.bico)
        return Recusa{QStringLiteral("Bico não cadastrado!"), tipoNaoCadastrado, Recusa::LimpaBico};
    if (!e.listaMostraBico)
        return Recusa{QStringLiteral("Combustivel do bico não encontrado!"), mtInformacao, Recusa::Nenhuma};
    if (e.bico->GetPrecoVenda() <= 0)
        return Recusa{QStringLiteral("Bico está cadastrado com o preço de venda menor ou igual a 0!"), mtInformacao,
                      Recusa::LimpaBico};
    if (e.bico->GetAtivo() == u"N")
        return Recusa{QStringLiteral("Bico está inativo!"), mtInformacao, Recusa::LimpaBico};
    return std::nullopt;
}

} // namespace

std::optional<Recusa> ConfereLancamento(const LancamentoDigitado& l, bool exigeEncerrante)
{
    if (auto r = ConfereBico(l.bico, QStringLiteral("O bico não pode ficar em branco!"), mtConfirmacao, mtConfirmacao))
        return r;
    // The limit itself is accepted: 9999.999 passes and 10000 is refused.
    if (l.quantidade > kQuantidadeMaxima)
        return Recusa{QStringLiteral("Quantidade não deve ser maior que 9999,999 !"), mtInformacao,
                      Recusa::FocoQuantidade};
    if (l.valor <= 0)
        return Recusa{QStringLiteral("O valor a pagar tem que ser maior que 0!"), mtConfirmacao, Recusa::FocoValor};
    if (l.desconto < 0)
        return Recusa{QStringLiteral("O valor do desconto tem que ser maior ou igual a 0!"), mtConfirmacao,
                      Recusa::FocoDesconto};
    if (exigeEncerrante && l.encerranteFinal <= 0)
        return Recusa{QStringLiteral("Favor informar o encerrante final do abastecimanto!"), mtConfirmacao,
                      Recusa::FocoEncerrante};
    // A pump's totaliser only climbs: a reading below where the nozzle already stands is a
    // typing slip, and the day's totaliser report would start from it. 0 is no reading at
    // all, which the station may allow.
    const double leituraBico = l.bico.bico->GetEncerranteFinal();
    // Comparing whole thousandths keeps binary fractions from refusing an equal reading. With the
    // nozzle at 1500.251, typing 1500.251 passes and 1500.250 is refused.
    if (l.encerranteFinal > 0 && EmInteiroEscalado(l.encerranteFinal, 3) < EmInteiroEscalado(leituraBico, 3))
        return Recusa{QStringLiteral("O encerrante final não pode ser menor que o encerrante atual do bico (")
                          + FormataMascaraBr(QStringLiteral("#,##0.000"), leituraBico) + QStringLiteral(")!"),
                      mtInformacao, Recusa::FocoEncerrante};
    return std::nullopt;
}

std::optional<Recusa> ConfereAfericao(const EntradaBico& bico, double quantidade)
{
    if (auto r = ConfereBico(bico, QStringLiteral("O bico não pode ficar em branco !"), mtInformacao, mtInformacao))
        return r;
    if (quantidade <= 0 || quantidade > kQuantidadeMaxima)
        return Recusa{QStringLiteral("Quantidade não deve ser maior que 9999,999 ou menor que 0,000!"), mtInformacao,
                      Recusa::FocoQuantidade};
    return std::nullopt;
}

} // namespace Combustivel
