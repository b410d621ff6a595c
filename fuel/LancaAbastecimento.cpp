#include "fuel/LancaAbastecimento.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classBico.h"
#include "core/registros/classOperador.h"

bool GravaDigitado(const TBico& bico, const Digitado& d)
{
    // Taken from the fields, not cut out of the displays, so short codes stay whole.
    const QString tanque = bico.GetCodTanque();
    const QDateTime agora = Relogio().Agora();
    const TOperador* operador = ControlePDV()->GetOperador();
    return DmPdvFisc()->GravaAbastecimento(
        agora.date().toString(QStringLiteral("dd/MM/yyyy")), agora.time().toString(QStringLiteral("hh:mm:ss")),
        bico.GetCodBico(), bico.GetDescProd().left(30).trimmed(), bico.GetCodProd().trimmed(),
        tanque.left(2) + tanque.mid(3, 2), d.situacao, operador ? operador->GetNomeUsuario() : QString(), d.litros,
        d.valor, d.precoUnitario, d.desconto, d.encerranteFinal);
}

bool TLancaAbastecimento::EntraBico(const QString& numero, bool listaTemFoco)
{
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
    desconto_ = 0;
    valor_ = Combustivel::ValorDaQuantidade(quantidade, precoUnitario_);
    liquido_ = valor_ - desconto_;
}

void TLancaAbastecimento::DigitaValor(double valor)
{
    valor_ = valor;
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

std::optional<Combustivel::Recusa> TLancaAbastecimento::Confere(bool listaMostraBico)
{
    bicos_.ConfereDigitado();
    const Combustivel::LancamentoDigitado l{{Numero(), Bico(), listaMostraBico}, quantidade_, valor_, desconto_,
                                            encerranteFinal_};
    auto recusa = Combustivel::ConfereLancamento(l, ParamsEcf()->ParaPosto.ExigeEncAbastManual);
    if (!recusa)
        return recusa;
    MostraMensagem(recusa->texto, recusa->tipo);
    if (recusa->acao == Combustivel::Recusa::LimpaBico)
        LimpaBico();
    return recusa;
}

bool TLancaAbastecimento::Grava()
{
    if (!GravaDigitado(*Bico(), {QStringLiteral("N"), quantidade_, liquido_,
                                 Combustivel::PrecoComPromocao(precoUnitario_, precoPromocional_), desconto_,
                                 encerranteFinal_}))
        return false;
    MostraMensagem(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
    return true;
}
