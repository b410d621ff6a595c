// TBematech's cash operations, drawer, authentication, X and Z, daylight-saving time, the
// non-fiscal receipt and the withdrawal limit.
#include "devices/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "devices/FuncoesBemafi.h"
#include "devices/RespostaBiblioteca.h"
#include "devices/ValoresDriver.h"

namespace {

QByteArray B(const QString& texto)
{
    return TextoParaBiblioteca(texto);
}

// The stretches of the 445-character partial totals the day's available cash is made of,
// each a run of 14-digit amounts with 2 implied decimals; withdrawals count against it.
struct Trecho {
    int de, ate;
    int sinal;
};
constexpr Trecho kTrechosCaixa[] = {
    {1, 224, 1},   // the 16 tax rates
    {226, 239, 1}, // exempt
    {241, 254, 1}, // non-incidence
    {256, 269, 1}, // substitution
    {271, 396, 1}, // the 9 non-fiscal totalizers
    {398, 411, -1}, // withdrawals
    {413, 426, 1},  // supplies
};
constexpr int kDigitosValor = 14;

// The stretch's amounts summed in cents; none when a character is not a digit.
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
        soma += EmCentavos(valor);
    }
    return soma;
}

} // namespace

bool TBematech::ItensNaFila() const
{
    return ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1;
}

bool TBematech::LeituraX()
{
    return ComandoComStatus(Bemafi().LeituraX());
}

bool TBematech::ReducaoZ()
{
    const QDateTime agora = Relogio().Agora();
    return ComandoComStatus(Bemafi().ReducaoZ(B(agora.toString(QStringLiteral("dd/MM/yyyy"))).constData(),
                                              B(agora.toString(QStringLiteral("HH:mm:ss"))).constData()));
}

bool TBematech::Autentica(double)
{
    return ComandoComStatus(Bemafi().Autenticacao());
}

bool TBematech::Sangria(double valor)
{
    return TrataRetorno(Bemafi().Sangria(B(TextoValorDriver(valor)).constData()));
}

bool TBematech::Suprimento(double valor)
{
    return ComandoComStatus(Bemafi().Suprimento(B(TextoValorDriver(valor)).constData(), ""));
}

bool TBematech::AberturaDia(double valor)
{
    return TrataRetorno(Bemafi().AberturaDoDia(B(TextoValorDriver(valor)).constData(), ""));
}

bool TBematech::AbreGaveta()
{
    if (ItensNaFila())
        return true;
    return TrataRetorno(Bemafi().AcionaGaveta());
}

bool TBematech::VerificaGaveta()
{
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S") || ItensNaFila())
        return false;
    int estado = 0;
    // A drawer the printer cannot report on counts as open, so the sale waits for it.
    if (!TrataRetorno(Bemafi().VerificaEstadoGaveta(&estado)))
        return true;
    return estado == 0;
}

bool TBematech::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    cacheCOO.clear();
    return ComandoComStatus(Bemafi().RecebimentoNaoFiscal(B(dados.codTotalizador).constData(),
                                                          B(TextoValorDriver(valor)).constData(),
                                                          B(dados.nomeFormaPagto).constData()));
}

bool TBematech::AlternaHorarioVerao()
{
    (void)TrataRetorno(Bemafi().ProgramaHorarioVerao());
    if (VerificaDataHora())
        return false;
    // The printer's clock moved an hour away from the computer's: the program ends so the
    // operator sets the computer's clock before selling again.
    TerminaAplicacao();
    return true;
}

bool TBematech::ValidaValorSangria(double valor)
{
    TBufferResposta totais(445);
    if (!Consulta([this](char* b) { return Bemafi().VerificaTotalizadoresParciais(b); }, totais))
        return false;
    qint64 disponivel = 0;
    for (const Trecho& t : kTrechosCaixa) {
        const std::optional<qint64> soma = SomaTotalizadores(totais, t);
        if (!soma) {
            ExibeMensagem(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro, mrOk, mbOk);
            return false;
        }
        disponivel += t.sinal * *soma;
    }
    return disponivel >= EmCentavos(valor);
}
