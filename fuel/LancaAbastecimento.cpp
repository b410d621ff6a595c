/*
 * Keeps the amounts of a fuelling typed by hand consistent with each other while the operator
 * edits them. Choosing a nozzle sets the prices; typing a quantity then derives the value, and
 * typing a value derives the quantity. The discount only lowers the net value. Confere comes
 * before Grava, which saves the current nozzle with these amounts.
 */
#include "fuel/LancaAbastecimento.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classBico.h"

bool TLancaAbastecimento::EntraBico(const QString& numero, bool listaTemFoco)
{
    // Zeroed first, so a refused or empty entry does not keep the previous nozzle's prices.
    precoUnitario_ = 0;
    precoPromocional_ = 0;
    if (!bicos_.Entra(numero, listaTemFoco))
        return false;
    if (bicos_.Atual())
        DefinePrecos();
    return true;
}

void TLancaAbastecimento::DefinePrecos()
{
    precoPromocional_ = bicos_.PrecoPromocional(bicos_.IndiceDe(bicos_.Atual()));
    precoUnitario_ = Combustivel::PrecoComPromocao(bicos_.Atual()->GetPrecoVenda(), precoPromocional_);
}

void TLancaAbastecimento::EscolheBico(int indice)
{
    bicos_.Escolhe(indice);
    if (!bicos_.Atual())
        return;
    // Amounts computed at the previous nozzle's price no longer hold. An index that leaves no
    // nozzle current returns earlier and keeps them.
    valor_ = liquido_ = quantidade_ = desconto_ = 0;
    DefinePrecos();
}

void TLancaAbastecimento::LimpaBico()
{
    bicos_.Limpa();
    valor_ = liquido_ = quantidade_ = desconto_ = precoUnitario_ = precoPromocional_ = 0;
}

void TLancaAbastecimento::DigitaQuantidade(double quantidade)
{
    quantidade_ = quantidade;
    // Typing a new quantity drops the discount, so it must be typed after the quantity or value.
    desconto_ = 0;
    valor_ = Combustivel::ValorDaQuantidade(quantidade, precoUnitario_);
    liquido_ = valor_ - desconto_;
}

void TLancaAbastecimento::DigitaValor(double valor)
{
    valor_ = valor;
    // Without a nozzle number or a positive price no quantity can be derived, so only the value is
    // stored.
    if (Numero().isEmpty() || precoUnitario_ <= 0)
        return;
    desconto_ = 0;
    quantidade_ = Combustivel::QuantidadeDoValor(valor, precoUnitario_);
    liquido_ = valor_;
}

// The net value follows the discount, so what is saved is what the operator sees.
void TLancaAbastecimento::DigitaDesconto(double desconto)
{
    desconto_ = desconto;
    liquido_ = valor_ - desconto_;
}

std::optional<Combustivel::Recusa> TLancaAbastecimento::Confere(const QString& numero, int indiceLista)
{
    // Must precede the struct below, which reads the number and nozzle this call may change.
    bicos_.ConfereDigitado(numero);
    const Combustivel::LancamentoDigitado l{
        {Numero(), Bico(), bicos_.ListaMostra(indiceLista)}, quantidade_, valor_, desconto_, encerranteFinal_};
    return Informa(Combustivel::ConfereLancamento(l, ParamsEcf()->ParaPosto.ExigeEncAbastManual));
}

bool TLancaAbastecimento::Grava()
{
    // Needs a current nozzle, and stores the net value, not the gross: 100.00 with a discount of
    // 5.00 is saved as 95.00.
    if (!GravaDigitado(*Bico(),
                       {QStringLiteral("N"), quantidade_, liquido_,
                        Combustivel::PrecoComPromocao(precoUnitario_, precoPromocional_), desconto_, encerranteFinal_}))
        return false;
    MostraMensagem(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
    return true;
}
