/*
 * Lets the operator type a fuelling by hand and keeps the edits in step with TLancaAbastecimento.
 * An edit with the focus passes its number to the rules, which recompute; the results are then
 * written back to the other edits and the displays. Those writes fire textChanged as well, but the
 * focus test in the handlers of amount, quantity and discount stops them from looping. OK runs the
 * rules' check and then records the fuelling.
 */
#include "fuel/forms/LancaAbastecimento.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

// The rules object handed to the base must be a TLancaAbastecimento, because Lanca() casts
// Regras() to that type without a check.
TFLancaAbastecimento::TFLancaAbastecimento(QWidget* parent)
    : TFLancamentoBico(std::make_unique<TLancaAbastecimento>(), "FLancaAbastecimento",
                       QStringLiteral("Lançamento de combustível"), parent)
{
    // Amounts of money in reais and cents, as the sale shows them; litres, the fuel's prices
    // per litre and the pump's totaliser with the three decimals they are given in.
    EdtValor = NovoValor(this, "EdtValor", 2);
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    EdtDesconto = NovoValor(this, "EdtDesconto", 2);
    EdtValorUnitario = NovoValor(this, "EdtValorUnitario", 3, true);
    EdtPrecoPromocional = NovoValor(this, "EdtPrecoPromocional", 3, true);
    EdtValorLiquido = NovoValor(this, "EdtValorLiquido", 2, true);
    EdtEncerranteFinal = NovoValor(this, "EdtEncerranteFinal", 3);
    QFormLayout* campos = Campos();
    campos->addRow(QStringLiteral("Valor R$"), EdtValor);
    campos->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    campos->addRow(QStringLiteral("Desconto"), EdtDesconto);
    campos->addRow(QStringLiteral("Valor Unitário R$"), EdtValorUnitario);
    campos->addRow(QStringLiteral("Preço Promocional"), EdtPrecoPromocional);
    campos->addRow(QStringLiteral("Valor Líquido R$"), EdtValorLiquido);
    campos->addRow(QStringLiteral("Enc. Final"), EdtEncerranteFinal);
    // The numeric edits rewrite their text themselves; only what the operator changes in
    // the focused edit recomputes the others.
    connect(EdtQuantidade, &QLineEdit::textChanged, this, [this] {
        // A text change that leaves the number equal to the one in the rules is ignored.
        if (EdtQuantidade->hasFocus() && EdtQuantidade->Value() != Lanca().Quantidade())
            QuantidadeDigitada();
    });
    connect(EdtValor, &QLineEdit::textChanged, this, [this] {
        if (EdtValor->hasFocus() && EdtValor->Value() != Lanca().Valor())
            ValorDigitado();
    });
    connect(EdtDesconto, &QLineEdit::textChanged, this, [this] {
        if (!EdtDesconto->hasFocus() || EdtDesconto->Value() == Lanca().Desconto())
            return;
        // Only the displays need refreshing here; amount and quantity are not rewritten.
        Lanca().DigitaDesconto(EdtDesconto->Value());
        Mostra();
    });
    // No focus test is needed: the totaliser is only handed over, and nothing is written back to
    // the screen.
    connect(EdtEncerranteFinal, &QLineEdit::textChanged, this,
            [this] { Lanca().DigitaEncerrante(EdtEncerranteFinal->Value()); });
    // Comes last because overrides such as Mostra() use the edits created above.
    Conclui(EdtValor);
}

void TFLancaAbastecimento::ZeraDigitados()
{
    EdtValor->SetValue(0);
    EdtQuantidade->SetValue(0);
    EdtDesconto->SetValue(0);
}

void TFLancaAbastecimento::QuantidadeDigitada()
{
    // Without a nozzle number in the rules, SaiBico() must succeed first; otherwise the quantity
    // is not passed on.
    if (Lanca().Numero().isEmpty() && !SaiBico())
        return;
    // The rules get the quantity first, since the amount and the discount read below follow from
    // it.
    Lanca().DigitaQuantidade(EdtQuantidade->Value());
    EdtValor->SetValue(Lanca().Valor());
    EdtDesconto->SetValue(Lanca().Desconto());
    Mostra();
}

void TFLancaAbastecimento::ValorDigitado()
{
    Lanca().DigitaValor(EdtValor->Value());
    // The amount has already reached the rules, but without a nozzle or a price above zero the
    // quantity and discount on screen stay as they are.
    if (Lanca().Numero().isEmpty() || Lanca().PrecoUnitario() <= 0)
        return;
    EdtQuantidade->SetValue(Lanca().Quantidade());
    EdtDesconto->SetValue(Lanca().Desconto());
    Mostra();
}

void TFLancaAbastecimento::Mostra()
{
    // Adds the price and net displays to what the base shows. The typed edits are left alone, so a
    // refresh does not disturb the one being typed in.
    TFLancamentoBico::Mostra();
    EdtValorUnitario->SetValue(Lanca().PrecoUnitario());
    EdtPrecoPromocional->SetValue(Lanca().PrecoPromocional());
    EdtValorLiquido->SetValue(Lanca().Liquido());
}

// A net value left on screen is something typed too: Esc clears it before it leaves.
bool TFLancaAbastecimento::TemDigitado() const
{
    return TFLancamentoBico::TemDigitado() || !Lanca().Numero().isEmpty() || Lanca().Liquido() != 0;
}

QWidget* TFLancaAbastecimento::CampoDaRecusa(Combustivel::Recusa::Acao acao) const
{
    using R = Combustivel::Recusa;
    switch (acao) {
    case R::FocoQuantidade:
        return EdtQuantidade;
    case R::FocoValor:
        return EdtValor;
    case R::FocoDesconto:
        return EdtDesconto;
    case R::FocoEncerrante:
        return EdtEncerranteFinal;
    // Every action without an edit of its own sends the operator back to the nozzle number.
    default:
        return EdtBico;
    }
}

bool TFLancaAbastecimento::PodeConfirmar()
{
    // The check gets the number as it stands in the box plus the list's index, which is -1 when no
    // nozzle is chosen. A refusal keeps the dialog open, with the focus on the field concerned.
    const auto recusa = Lanca().Confere(EdtBico->text(), CmbBico->currentIndex());
    if (recusa) {
        VoltaAoCampo(CampoDaRecusa(recusa->acao));
        return false;
    }
    Lanca().Grava();
    return true; // closes after the attempt; a failure was told by the database
}

std::unique_ptr<TColAbastecimento> TFLancaAbastecimento::LancaAbastecimento(QWidget* dono)
{
    // The dialog is built inside the callback, so an ErroLeituraBombas thrown while it is
    // constructed is caught by ExecutaSobreBicos().
    return ExecutaSobreBicos([dono] {
        TFLancaAbastecimento dialogo(dono);
        dialogo.Executa();
    });
}
