/*
 * Works out whether the printer's fiscal day lets the till sell: open, waiting for a Z reduction,
 * or already closed by today's. LeDiaFiscal asks the printer, AtualizaDiaFiscal stores the answer
 * in the sale control, and DiaFiscalDaRecusa falls back on the words of a refusal when the
 * printer's answer shows no obstacle. ConfereDiaFiscal uses the stored day as a gate before an
 * item, and the remaining functions turn a day into operator text. Doubt resolves to Aberto, so a
 * failed reading does not block sales by itself.
 */
#include "core/controle/DiaFiscal.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/RespostaImpressora.h"
#include "core/interfaces/classZuvImp.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace {

// The movement day the last Z closed; null when the printer does not tell it.
QDate MovimentoUltimaReducao(TZuvImp& impressora)
{
    QString texto;
    impressora.RetornaDataMovimentoUltimaReducao(texto);
    try {
        // Blank text and text that LeDataBr rejects by raising both end as a null date, which
        // LeDiaFiscal does not take as a closed day.
        return texto.trimmed().isEmpty() ? QDate() : LeDataBr(texto);
    } catch (const std::exception&) {
        return {};
    }
}

// The words of the drivers whose printers cannot be asked for their day (the Sweda IFS, Urano
// and Digiarte ones) when they refuse a command for it.
TDiaFiscal DiaNasPalavras(const QList<TMensagemImpressora>& mensagens)
{
    static const char* const kPendente[] = {"Redução Z Pendente", "Necessário realizar Redução Z"};
    static const char* const kEncerrado[] = {"Redução Z já realizada", "(Redução Z) já executado",
                                             "Não é permitido venda após a redução Z"};
    const auto diz = [&](const auto& frases) {
        return std::any_of(mensagens.begin(), mensagens.end(), [&](const TMensagemImpressora& m) {
            return std::any_of(std::begin(frases), std::end(frases), [&](const char* frase) {
                return m.texto.contains(QString::fromUtf8(frase), Qt::CaseInsensitive);
            });
        });
    };
    // Pending is tested first, so it wins when the messages hold phrases of both kinds. A phrase
    // may sit anywhere in a message, in any case: "Erro: redução z pendente" gives
    // ReducaoPendente.
    if (diz(kPendente))
        return TDiaFiscal::ReducaoPendente;
    if (diz(kEncerrado))
        return TDiaFiscal::Encerrado;
    return TDiaFiscal::Aberto;
}

} // namespace

TDiaFiscal LeDiaFiscal()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TRespostaImpressora resposta(impressora);
    try {
        const bool pendente = impressora.VerificaReducaoZPendente();
        // A driver answers a failed query as a pending Z, and says why it failed.
        if (!resposta.Mensagens().isEmpty()) {
            // With a message present the pending answer proves nothing, so it is dropped and the
            // day counts as open.
            resposta.Descarta();
            return TDiaFiscal::Aberto;
        }
        if (pendente)
            return TDiaFiscal::ReducaoPendente;
        const QDate ultima = MovimentoUltimaReducao(impressora);
        resposta.Descarta();
        // With today the 10th, a last Z for movement day 10 means Encerrado, and one for day 9
        // means Aberto.
        return ultima.isValid() && ultima >= Relogio().Hoje() ? TDiaFiscal::Encerrado : TDiaFiscal::Aberto;
    } catch (const std::exception& e) {
        // Only a help to the operator: a reading that fails leaves the till as it was.
        resposta.Descarta();
        EscreveLog(QStringLiteral("Não foi possível ler o dia fiscal da impressora: ") + QString::fromUtf8(e.what()));
        return TDiaFiscal::Aberto;
    }
}

TDiaFiscal AtualizaDiaFiscal()
{
    const TDiaFiscal dia = LeDiaFiscal();
    ControlePDV()->SetDiaFiscal(dia);
    // Status 0 is sent again only when it is the current one, after the new day is stored, so
    // another status is not overwritten.
    if (StatusAtual() == 0)
        MensagemStatus(0);
    return dia;
}

TDiaFiscal DiaFiscalDaRecusa(const QList<TMensagemImpressora>& mensagens)
{
    // The printer's own state comes first. Aberto may also mean that the query failed, so only
    // then are the refusal's words consulted, and their result replaces the stored day.
    TDiaFiscal dia = AtualizaDiaFiscal();
    if (dia != TDiaFiscal::Aberto)
        return dia;
    dia = DiaNasPalavras(mensagens);
    ControlePDV()->SetDiaFiscal(dia);
    return dia;
}

QString CausaDiaFiscal(TDiaFiscal dia)
{
    switch (dia) {
    case TDiaFiscal::ReducaoPendente:
        return QStringLiteral("há uma Redução Z pendente, e a impressora não aceita vendas nem outros documentos até "
                              "que ela seja feita");
    case TDiaFiscal::Encerrado:
        return QStringLiteral("o dia fiscal já foi encerrado pela Redução Z de hoje, e a impressora só aceita vendas "
                              "e outros documentos a partir de amanhã");
    case TDiaFiscal::Aberto:
        break;
    }
    return {};
}

// `refazer` completes the sentence after "e", without a final period. Encerrado gives empty text,
// since no Z is left to make today.
QString AcaoDiaFiscal(TDiaFiscal dia, const QString& refazer)
{
    if (dia != TDiaFiscal::ReducaoPendente)
        return {};
    return QStringLiteral("Faça a Redução Z nas Funções do ECF (F12, Redução Z) e ") + refazer + u'.';
}

QString ItemNaoVendido(TDiaFiscal dia)
{
    const QString acao = AcaoDiaFiscal(dia, QStringLiteral("venda o item de novo"));
    // Aberto has no cause to name, so the caller rules it out first, as ConfereDiaFiscal does.
    return QStringLiteral("O item não foi vendido: ") + CausaDiaFiscal(dia) + u'.'
           + (acao.isEmpty() ? QString() : u'\r' + acao);
}

bool ConfereDiaFiscal()
{
    TControlePDV& controle = *ControlePDV();
    // A stored Aberto passes without asking the printer; only a stored obstacle is read again, so
    // the till frees itself once the Z is made or the date changes. An open coupon is let through
    // whatever the day.
    if (controle.GetCupomAberto() || controle.GetDiaFiscal() == TDiaFiscal::Aberto)
        return true;
    const TDiaFiscal dia = AtualizaDiaFiscal();
    if (dia == TDiaFiscal::Aberto)
        return true;
    MostraMensagem(ItemNaoVendido(dia), mtInformacao);
    return false;
}

QString TextoCaixaLivre(TDiaFiscal dia)
{
    switch (dia) {
    case TDiaFiscal::ReducaoPendente:
        return QStringLiteral("Redução Z pendente!");
    case TDiaFiscal::Encerrado:
        return QStringLiteral("Dia encerrado pela Redução Z!");
    case TDiaFiscal::Aberto:
        break;
    }
    return QStringLiteral("Caixa Livre!");
}
