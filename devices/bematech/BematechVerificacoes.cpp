// The printer checks of TBematech the rest of the system runs before it sells: serial,
// clock, paper, a coupon left open and a pending Z reduction.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/BitsStatus.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

const QString kFalhaComunicacao = QStringLiteral("Falha na comunicação com a Impressora.");

} // namespace

// Reads the serial at most twice and accepts the first match. A differing first reading is also
// repeated before the printer is called changed. The second reading picks the message: empty
// reports a communication failure, different reports a changed or unconfigured printer.
bool TBematech::VerificaSerie()
{
    const QString configurado = ParamsEcf()->LeSerialImpressora();
    for (int leitura = 0; leitura < 2; ++leitura) {
        QString serie;
        RetornaNumeroSerie(serie);
        serie = serie.trimmed();
        if (serie.isEmpty()) {
            // An empty first reading is read once more: the printer may have been busy.
            if (leitura == 0)
                continue;
            ExibeMensagem(kFalhaComunicacao, mtAlerta, mrOk, mbOk);
            return false;
        }
        if (serie == configurado)
            return true;
    }
    ExibeMensagem(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta, mrOk, mbOk);
    return false;
}

bool TBematech::VerificaDataHora()
{
    const QDateTime impressora = LeDataHoraImpressora();
    // An invalid reading fails the check without reaching the comparison, which needs a real date
    // and time.
    return impressora.isValid() && ConfereRelogioImpressora(*this, impressora);
}

// The return code does not decide here: ConferePapelSt1 judges ack and st1, which are still 0 if
// the library did not fill them.
bool TBematech::VerificaPapel()
{
    int ack = 0, st1 = 0, st2 = 0;
    (void)TrataRetorno(Bemafi().VerificaEstadoImpressora(&ack, &st1, &st2));
    return ConferePapelSt1(*this, ack, st1, dorme_);
}

bool TBematech::ExisteCupomAberto()
{
    int ack = 0, st1 = 0, st2 = 0;
    (void)TrataRetorno(Bemafi().VerificaEstadoImpressora(&ack, &st1, &st2));
    // Needs both an ack of 6 and the bit of value 2 in st1: 66 (64 + 2) means open, 64 does not.
    // With the starting zeros the answer is false, so false can also mean that no status came.
    return ack == 6 && (st1 & 2);
}

// Answers the reverse of ExisteCupomAberto: true means no open coupon was found and work may go
// on.
bool TBematech::VerificaCupomAberto()
{
    EscreveLog(QStringLiteral("Iniciou a função \"VerificaCupomAberto"));
    int ack = 0, st1 = 0, st2 = 0;
    (void)Bemafi().VerificaEstadoImpressora(&ack, &st1, &st2);
    // In reply-file mode the first call leaves these variables as they were, so the status is
    // fetched separately before it is tested.
    if (ModoArquivoRetorno())
        (void)Bemafi().RetornoImpressora(&ack, &st1, &st2);
    EscreveLog(QStringLiteral("Log da Função \"VerificaCupomAberto | iACK - %1 | iST1 - %2 | iST2 - %3")
                   .arg(ack)
                   .arg(st1)
                   .arg(st2));
    // An ack other than 6 also gives true: a printer whose status is unknown is not reported as
    // having an open coupon.
    if (ack != 6 || !(st1 & 2))
        return true;
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom fiscal aberto!\rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    // Only the warning is given here; the cancellation it announces is left to the caller, which
    // acts on the false.
    return false;
}

// True also covers the cases where it cannot tell: a failed query or a date that does not convert
// counts as pending.
bool TBematech::VerificaReducaoZPendente()
{
    TBufferResposta movimento(6);
    if (!TrataRetorno(Bemafi().DataMovimento(movimento.Dados())))
        return true;
    // Six zeros mean no movement is open, hence nothing to reduce. It must come before the
    // comparison, because this text is no date to convert.
    if (movimento.Texto() == QLatin1String("000000"))
        return false;
    TBufferResposta data(6), hora(6);
    if (!TrataRetorno(Bemafi().DataHoraImpressora(data.Dados(), hora.Dados())))
        return true;
    try {
        // Pending when the printer's day is later than the movement's: "050324" against "040324"
        // gives true, the same day gives false.
        return LeDataBr(DataComBarras(data.Texto())) > LeDataBr(DataComBarras(movimento.Texto()));
    } catch (const ErroConversao& e) {
        MostraMensagem(QStringLiteral("Erro ao verificar status da redução Z. ") + QString::fromStdString(e.what()),
                       mtInformacao, mbOk);
        return true;
    }
}
