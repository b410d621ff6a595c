/*
 * Adds up the cash left in the drawer from one fixed-layout reply and compares it with a
 * withdrawal. CaixaDosTotalizadores walks the table of stretches, SomaTotalizadores cuts each into
 * amounts, and CaixaCobreSangria turns the result into an answer. An unreadable stretch makes the
 * whole total empty, so a partial sum is not taken for the drawer's cash.
 */
#include "devices/kit/TotalizadoresParciais.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

struct Trecho {
    int de, ate;
    int sinal;
};
// Bounds count from 1 and include both ends: 1 to 224 is 16 fields of 14. The single positions
// between stretches (225, 240, 255 and so on) belong to no amount, so one merged range would shift
// every later field.
constexpr Trecho kTrechosCaixa[] = {
    {1, 224, 1},    // the 16 tax rates
    {226, 239, 1},  // exempt
    {241, 254, 1},  // non-incidence
    {256, 269, 1},  // substitution
    {271, 396, 1},  // the 9 non-fiscal totalizers
    {398, 411, -1}, // withdrawals
    {413, 426, 1},  // supplies
};
constexpr int kDigitosValor = 14;

std::optional<qint64> SomaTotalizadores(const TBufferResposta& resposta, const Trecho& t)
{
    QString trecho;
    if (!resposta.Trecho(t.de, t.ate, trecho))
        return std::nullopt;
    qint64 soma = 0;
    for (qsizetype i = 0; i + kDigitosValor <= trecho.size(); i += kDigitosValor) {
        double valor = 0;
        if (!TentaLeDecimaisImplicitos(trecho.mid(i, kDigitosValor), 2, valor))
            return std::nullopt;
        // Each field becomes whole cents before adding, so no binary fraction builds up:
        // "00000000012345" adds 12345.
        soma += EmCentavos(valor);
    }
    return soma;
}

} // namespace

std::optional<qint64> CaixaDosTotalizadores(const TBufferResposta& totais)
{
    qint64 disponivel = 0;
    for (const Trecho& t : kTrechosCaixa) {
        const std::optional<qint64> soma = SomaTotalizadores(totais, t);
        if (!soma)
            return std::nullopt;
        disponivel += t.sinal * *soma;
    }
    return disponivel;
}

bool CaixaCobreSangria(TZuvImp& driver, const TBufferResposta& totais, double valor)
{
    const std::optional<qint64> disponivel = CaixaDosTotalizadores(totais);
    if (!disponivel) {
        driver.ExibeMensagem(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro, mrOk,
                             mbOk);
        return false;
    }
    // A withdrawal equal to the cash available is still covered.
    return *disponivel >= EmCentavos(valor);
}
