/*
 * Checks and saves a calibration typed by hand, then offers its receipt. It shares the nozzle
 * entry with the manual fuelling and the receipt text with the calibration of pending fuellings.
 */
#include "fuel/LancaAfericao.h"

#include "core/config/Mensagem.h"
#include "core/registros/classBico.h"
#include "fuel/Afericao.h"

std::optional<Combustivel::Recusa> TLancaAfericao::Confere(const QString& numero, int indiceLista, double quantidade)
{
    bicos_.ConfereDigitado(numero);
    return Informa(
        Combustivel::ConfereAfericao({bicos_.Numero(), bicos_.Atual(), bicos_.ListaMostra(indiceLista)}, quantidade));
}

QStringList TLancaAfericao::Comprovante(double quantidade) const
{
    QStringList texto = Afericao::Cabecalho();
    // Takes the nozzle and litres lines and leaves out the blank separator, since this receipt has
    // one nozzle.
    texto << Afericao::LinhasBico(bicos_.Atual()->GetCodBico(), quantidade).mid(0, 2);
    return texto;
}

bool TLancaAfericao::Grava(double quantidade)
{
    // Needs a current nozzle, so Confere must have accepted the entry.
    const TBico& bico = *bicos_.Atual();
    if (!GravaDigitado(bico, {QStringLiteral("A"), quantidade, 0, bico.GetPrecoVenda(), 0, 0}))
        return false;
    Afericao::OfereceComprovante(Comprovante(quantidade));
    MostraMensagem(QStringLiteral("Aferição salva com Sucesso"), mtInformacao);
    return true;
}
