#include "fuel/LancaAfericao.h"

#include "core/config/Mensagem.h"
#include "core/registros/classBico.h"
#include "fuel/Afericao.h"
#include "fuel/LancaAbastecimento.h"

std::optional<Combustivel::Recusa> TLancaAfericao::Confere(double quantidade, bool listaMostraBico)
{
    bicos_.ConfereDigitado();
    auto recusa = Combustivel::ConfereAfericao({bicos_.Numero(), bicos_.Atual(), listaMostraBico}, quantidade);
    if (!recusa)
        return recusa;
    MostraMensagem(recusa->texto, recusa->tipo);
    if (recusa->acao == Combustivel::Recusa::LimpaBico)
        bicos_.Limpa();
    return recusa;
}

QStringList TLancaAfericao::Comprovante(double quantidade) const
{
    QStringList texto = Afericao::Cabecalho();
    texto << Afericao::LinhasBico(bicos_.Atual()->GetCodBico(), quantidade).mid(0, 2);
    return texto;
}

bool TLancaAfericao::Grava(double quantidade)
{
    const TBico& bico = *bicos_.Atual();
    if (!GravaDigitado(bico, {QStringLiteral("A"), quantidade, 0, bico.GetPrecoVenda(), 0, 0}))
        return false;
    Afericao::OfereceComprovante(Comprovante(quantidade));
    MostraMensagem(QStringLiteral("Aferição salva com Sucesso"), mtInformacao);
    return true;
}
