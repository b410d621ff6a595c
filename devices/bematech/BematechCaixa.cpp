// TBematech's cash operations, drawer, authentication, X and Z, daylight-saving time, the
// non-fiscal receipt and the withdrawal limit.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/TotalizadoresParciais.h"
#include "devices/kit/ValoresDriver.h"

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
    return CaixaCobreSangria(*this, totais, valor);
}
