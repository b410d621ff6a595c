// TDaruma's counters, dates and totals. Each query runs the return-code check only; the
// cached ones are read from the printer while their cache is empty, so a failed read is
// tried again by the next request.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

// "143059" becomes "14:30:59". The length is not checked, so an empty text would give "::".
QString ComDoisPontos(const QString& hhmmss)
{
    return hhmmss.left(2) + u':' + hhmmss.mid(2, 2) + u':' + hhmmss.mid(4, 2);
}

} // namespace

void TDaruma::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty()) {
        TBufferResposta cro(4);
        if (Consulta([this](char* b) { return daruma_->NumeroIntervencoes(b); }, cro))
            cacheCRO = cro.Texto();
    }
    texto = cacheCRO;
}

// The number advances with the documents printed, so an operation that issues one must clear
// cacheCOO, as EmiteRecebimento does, or the old number is answered.
void TDaruma::RetornaCOO(QString& texto)
{
    if (cacheCOO.isEmpty()) {
        TBufferResposta coo(6);
        if (Consulta([this](char* b) { return daruma_->NumeroCupom(b); }, coo))
            cacheCOO = coo.TextoSemBrancos();
    }
    texto = cacheCOO;
}

void TDaruma::RetornaNumeroECF(QString& texto)
{
    if (cacheNumeroECF_.isEmpty()) {
        TBufferResposta numero(4);
        if (Consulta([this](char* b) { return daruma_->NumeroCaixa(b); }, numero))
            cacheNumeroECF_ = numero.Texto();
    }
    texto = cacheNumeroECF_;
}

// A failed query leaves texto as it came in, so a caller must pass an empty text to recognise the
// failure. RetornaCRZ behaves the same way, while RetornaNumeroSerie and RetornaGrandeTotal empty
// it.
void TDaruma::RetornaVersaoFirmware(QString& texto)
{
    TBufferResposta versao(4);
    if (Consulta([this](char* b) { return daruma_->VersaoFirmware(b); }, versao))
        texto = versao.Texto();
}

void TDaruma::RetornaNumeroSerie(QString& texto)
{
    TBufferResposta serie(15);
    texto = Consulta([this](char* b) { return daruma_->NumeroSerie(b); }, serie) ? serie.TextoSemBrancos() : QString();
}

void TDaruma::RetornaDataUltimaReducao(QString& texto)
{
    if (cacheDataUltimaReducao.isEmpty()) {
        // The library answers date and hour together, so both buffers are needed although the hour
        // is dropped here.
        TBufferResposta data(6), hora(6);
        if (TrataRetorno(daruma_->DataHoraReducao(data.Dados(), hora.Dados())))
            cacheDataUltimaReducao = DataComBarras(data.Texto());
    }
    // The cache holds the short date, as "05/03/24"; CompletaData is applied on each way out and
    // is not given an empty text.
    texto = cacheDataUltimaReducao.isEmpty() ? QString() : Funcoes()->CompletaData(cacheDataUltimaReducao);
}

// Not cached: each call asks the printer again, even right after RetornaDataUltimaReducao.
void TDaruma::RetornaHoraUltimaReducao(QString& texto)
{
    TBufferResposta data(6), hora(6);
    texto =
        TrataRetorno(daruma_->DataHoraReducao(data.Dados(), hora.Dados())) ? ComDoisPontos(hora.Texto()) : QString();
}

void TDaruma::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    TBufferResposta dados(631);
    QString data;
    // Cleared first, so a failed query, a missing stretch or an all-zero date each leave it empty.
    // The zeros are removed from a copy because remove() changes the text in place and data is
    // still needed: "000000" leaves nothing, while "050324" leaves "5324" and becomes "05/03/24".
    texto.clear();
    // A printer that has made no reduction yet answers zeros: it has no last reduction.
    if (Consulta([this](char* b) { return daruma_->DadosUltimaReducao(b); }, dados) && dados.Trecho(596, 601, data)
        && !QString(data).remove(u'0').trimmed().isEmpty())
        texto = DataComBarras(data);
}

void TDaruma::RetornaDataMovimento(QString& texto)
{
    if (cacheDataMovimento.isEmpty()) {
        TBufferResposta movimento(6);
        // Without a reply the day is today's too.
        const bool lida = Consulta([this](char* b) { return daruma_->DataMovimento(b); }, movimento);
        // The fallback day goes into the cache like a real reply, so later calls answer it without
        // asking the printer until the cache is cleared.
        cacheDataMovimento = DataMovimentoOuHoje(lida ? DataComBarras(movimento.Texto()) : QString());
    }
    texto = cacheDataMovimento;
}

void TDaruma::RetornaCRZ(QString& texto)
{
    TBufferResposta crz(4);
    if (Consulta([this](char* b) { return daruma_->NumeroReducoes(b); }, crz))
        texto = crz.Texto();
}

// Read from the printer on every call, since the total grows with the sales.
void TDaruma::RetornaGrandeTotal(QString& texto)
{
    TBufferResposta total(18);
    texto = Consulta([this](char* b) { return daruma_->FIR_GrandeTotal(b); }, total) ? total.Texto() : QString();
}

// Goes past cacheCOO to ask the printer directly. A refused query answers 0, but a reply that is
// not a number throws ErroConversao, so callers have to handle both.
int TDaruma::RetornaNumeroCOO()
{
    TBufferResposta coo(6);
    if (!Consulta([this](char* b) { return daruma_->NumeroCupom(b); }, coo))
        return 0;
    bool ok = false;
    // Leading zeros are accepted, so "000123" gives 123; an empty reply fails the conversion and
    // throws below.
    const int n = coo.TextoSemBrancos().toInt(&ok);
    if (!ok)
        throw ErroConversao((QStringLiteral("Valor inválido para COO: \"") + coo.Texto() + u'"').toStdString());
    return n;
}
