// The printer checks of TDaruma: serial, clock, paper, a coupon left open, the drawer, a
// pending Z reduction and the rounding mode.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/BitsStatus.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/SerieImpressora.h"

bool TDaruma::VerificaSerie()
{
    QString serie;
    RetornaNumeroSerie(serie);
    return ConfereSerieRespondida(*this, serie.trimmed());
}

bool TDaruma::VerificaDataHora()
{
    TBufferResposta data(6), hora(6);
    if (!TrataRetorno(daruma_->DataHoraImpressora(data.Dados(), hora.Dados())))
        return false;
    QDateTime impressora;
    try {
        const QTime horario = QTime::fromString(hora.Texto().left(4), QStringLiteral("HHmm"));
        if (horario.isValid())
            impressora = QDateTime(LeDataBr(DataComBarras(data.Texto())), horario);
    } catch (const ErroConversao&) {
    }
    if (!impressora.isValid()) {
        AvisaRelogioIlegivel(*this);
        return false;
    }
    return ConfereRelogioImpressora(*this, impressora);
}

bool TDaruma::VerificaPapel()
{
    int ack = 0, st1 = 0, st2 = 0;
    (void)daruma_->VerificaEstadoImpressora(&ack, &st1, &st2);
    return ConferePapelSt1(*this, ack, st1, dorme_);
}

bool TDaruma::ExisteCupomAberto()
{
    int ack = 0, st1 = 0, st2 = 0;
    (void)daruma_->VerificaEstadoImpressora(&ack, &st1, &st2);
    return ack == 6 && (st1 & 2);
}

bool TDaruma::VerificaCupomAberto()
{
    if (!ExisteCupomAberto())
        return true;
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto !\rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(true);
    return false;
}

bool TDaruma::AbreGaveta()
{
    return TrataRetorno(daruma_->AcionaGaveta());
}

bool TDaruma::VerificaGaveta()
{
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S") || ItensNaFila())
        return false;
    // The printer reports the drawer by the sensor level the installation wired as "open".
    const int aberta = ParamsEcf()->LocalConfig.GAVETAACOPLADA == QLatin1String("S") ? 1 : 0;
    int estado = aberta;
    // A drawer the printer cannot report on counts as open, so the sale waits for it.
    if (!TrataRetorno(daruma_->VerificaEstadoGaveta(&estado)))
        return true;
    return estado == aberta;
}

bool TDaruma::VerificaReducaoZPendente()
{
    TBufferResposta pendente(2);
    // A printer that cannot tell has the reduction pending: selling on would be refused anyway.
    if (!Consulta([this](char* b) { return daruma_->VerificaZPendente(b); }, pendente))
        return true;
    return pendente.TextoSemBrancos() == QLatin1String("1");
}

void TDaruma::RetornaArredondamento(QString& texto)
{
    LeArredondamento(
        [this](TBufferResposta& flag) {
            return Consulta([this](char* b) { return daruma_->VerificaTruncamento(b); }, flag);
        },
        texto);
}
