#pragma once
// The arithmetic and the checks of a fuelling or a calibration typed by hand: value from
// quantity, quantity from value, the promotional price, and what OK refuses, in order.
#include "core/config/Mensagem.h"

#include <QtCore/QString>

#include <optional>

class TBico;

namespace Combustivel {

// The most litres one fuelling may have.
constexpr double kQuantidadeMaxima = 9999.999;

// Quantity × unit value, cut (never rounded) to cents.
double ValorDaQuantidade(double quantidade, double precoUnitario);
// The smallest quantity, in steps of 0,0001 from value ÷ unit value, whose litres on the
// pump's 3 decimals cost at least the value; 0 without a unit value.
double QuantidadeDoValor(double valor, double precoUnitario);
// The dearer of the nozzle's price and its promotional price.
double PrecoComPromocao(double precoVenda, double precoPromocional);

// A refusal at OK: the text, its kind, and what the dialog does with its fields.
struct Recusa {
    enum Acao { Nenhuma, LimpaBico, FocoQuantidade, FocoValor, FocoDesconto, FocoEncerrante };
    QString texto;
    TipoMensagem tipo = mtInformacao;
    Acao acao = Nenhuma;
};

// What OK sees of a nozzle entry: the number typed, the nozzle it names (null when none),
// and whether the drop-down list shows a nozzle.
struct EntradaBico {
    QString numero;
    const TBico* bico = nullptr;
    bool listaMostraBico = false;
};

// The manual fuelling's checks, in order.
struct LancamentoDigitado {
    EntradaBico bico;
    double quantidade = 0;
    double valor = 0;
    double desconto = 0;
    double encerranteFinal = 0;
};
std::optional<Recusa> ConfereLancamento(const LancamentoDigitado& l, bool exigeEncerrante);

// The calibration's checks, in order.
std::optional<Recusa> ConfereAfericao(const EntradaBico& bico, double quantidade);

} // namespace Combustivel
