// TBematech's identity, counters and dates besides those its checks need. Each query runs
// the return-code check only; the cached ones are read while their cache is empty. Every
// reply, even of the queries read once, goes through the reply-file step: in reply-file
// mode the library leaves the caller's buffers as they were.
#include "devices/bematech/classBematech.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

// Takes six digits without separators and cuts them at positions 0, 2 and 4: "143005" becomes
// "14:30:05".
QString ComDoisPontos(const QString& hhmmss)
{
    return hhmmss.left(2) + u':' + hhmmss.mid(2, 2) + u':' + hhmmss.mid(4, 2);
}

} // namespace

// A failed query leaves the cache empty, so texto comes back empty and the next call asks the
// printer again; a stored number is never read twice.
void TBematech::RetornaNumeroECF(QString& texto)
{
    if (cacheNumeroECF_.isEmpty()) {
        TBufferResposta numero(4);
        if (Consulta([this](char* b) { return Bemafi().NumeroCaixa(b); }, numero))
            cacheNumeroECF_ = numero.Texto();
    }
    texto = cacheNumeroECF_;
}

void TBematech::RetornaArredondamento(QString& texto)
{
    LeArredondamento(
        [this](TBufferResposta& flag) {
            return Consulta([this](char* b) { return Bemafi().VerificaTruncamento(b); }, flag);
        },
        texto);
}

void TBematech::RetornaSubstituicoesProprietario(QString& texto)
{
    if (cacheSubstituicoes_.isEmpty()) {
        TBufferResposta numero(4);
        if (Consulta([this](char* b) { return Bemafi().NumeroSubstituicoesProprietario(b); }, numero))
            cacheSubstituicoes_ = numero.Texto();
    }
    texto = cacheSubstituicoes_;
}

void TBematech::RetornaVersaoFirmware(QString& texto)
{
    LeVersaoFirmware(Bemafi().VersaoFirmware, 4, texto);
}

// Function and reply size come from the caller, so one routine holds the cache logic. Whoever
// calls it shares cacheFirmware_: once it is filled, a call with another function or size gets the
// stored text and sends nothing.
void TBematech::LeVersaoFirmware(const TFuncaoBiblioteca<int(char*)>& funcao, int tamanho, QString& texto)
{
    if (cacheFirmware_.isEmpty()) {
        TBufferResposta versao(tamanho);
        if (Consulta([&funcao](char* b) { return funcao(b); }, versao))
            cacheFirmware_ = versao.Texto();
    }
    texto = cacheFirmware_;
}

// One library call fills date, time and letter together, so the three getters below cost a single
// query. The date alone tells whether the cache is filled; after a failure it stays empty and the
// next getter tries again.
void TBematech::LeGravacaoSoftwareBasico()
{
    if (!cacheSoftwareBasico_.data.isEmpty())
        return;
    // The call wants all three buffers, although what it puts in usuario is not used here.
    TBufferResposta usuario(20), softwareBasico(20), letra(1);
    if (!TrataRetorno(Bemafi().DataHoraGravacaoUsuarioSWBasicoMFAdicional(usuario.Dados(), softwareBasico.Dados(),
                                                                          letra.Dados())))
        return;
    // Parts count from 0, so the basic software's moment is part 1 and the letter part 2. From
    // "01/02/2008 10:20:30" the date is the first 10 characters and the time the 8 from position
    // 11, which skips the separator at position 10.
    const QString sb = ParteDoArquivoRetorno(softwareBasico.Texto(), 1);
    cacheSoftwareBasico_ = {sb.mid(0, 10), sb.mid(11, 8), ParteDoArquivoRetorno(letra.Texto(), 2)};
}

void TBematech::RetornaDataSoftwareBasico(QString& texto)
{
    LeGravacaoSoftwareBasico();
    texto = cacheSoftwareBasico_.data;
}

void TBematech::RetornaHoraSoftwareBasico(QString& texto)
{
    LeGravacaoSoftwareBasico();
    texto = cacheSoftwareBasico_.hora;
}

void TBematech::RetornaMFAdicional(QString& texto)
{
    LeGravacaoSoftwareBasico();
    texto = cacheSoftwareBasico_.letra;
}

// Only the date is cached; the hour buffer is there because the call fills both.
// RetornaHoraUltimaReducao makes the same call anew each time.
void TBematech::RetornaDataUltimaReducao(QString& texto)
{
    if (cacheDataUltimaReducao.isEmpty()) {
        TBufferResposta data(6), hora(6);
        if (TrataRetorno(Bemafi().DataHoraReducao(data.Dados(), hora.Dados())))
            cacheDataUltimaReducao = DataComBarras(ParteDoArquivoRetorno(data.Texto(), 0));
    }
    texto = cacheDataUltimaReducao;
}

void TBematech::RetornaHoraUltimaReducao(QString& texto)
{
    TBufferResposta data(6), hora(6);
    // Cleared before the query, so a failure returns an empty text and not whatever the caller
    // passed in.
    texto.clear();
    if (!TrataRetorno(Bemafi().DataHoraReducao(data.Dados(), hora.Dados())))
        return;
    texto = ComDoisPontos(ParteDoArquivoRetorno(hora.Texto(), 1));
}

// The reply file holds both replies of a two-buffer call, joined by ",".
QString TBematech::ParteDoArquivoRetorno(const QString& resposta, int parte)
{
    TBufferResposta arquivo(64);
    LeRetorno(arquivo);
    const QString texto = arquivo.Texto();
    // A blank file text means the reply came in the caller's own buffer, which is then returned as
    // it is. Otherwise the part is cut out by its index from 0: of "010208,143005", part 0 is
    // "010208" and part 1 is "143005". An index past the last comma gives an empty text.
    return texto.trimmed().isEmpty() ? resposta : texto.section(u',', parte, parte);
}

void TBematech::RetornaCRZ(QString& texto)
{
    TBufferResposta crz(int(texto.size()) + 5);
    texto = Consulta([this](char* b) { return Bemafi().NumeroReducoes(b); }, crz) ? crz.Texto() : QString();
}

void TBematech::RetornaVersaoDll(QString& texto)
{
    TBufferResposta versao(9);
    texto = Consulta([this](char* b) { return Bemafi().VersaoDll(b); }, versao) ? versao.Texto() : QString();
}

// Shared by the numeric counters: "000123" gives 123. A failed query gives 0, which callers cannot
// tell from a counter at zero, while an answer that is not a number throws ErroConversao with nome
// in its text, so callers must be ready for both.
int TBematech::ContadorInteiro(const std::function<std::optional<int>(char*)>& chamada, int tamanho, const char* nome)
{
    TBufferResposta resposta(tamanho);
    if (!Consulta(chamada, resposta))
        return 0;
    const QString valor = resposta.TextoSemBrancos();
    bool ok = false;
    const int numero = valor.toInt(&ok);
    if (!ok)
        throw ErroConversao((QStringLiteral("A impressora respondeu ") + QLatin1String(nome) + QStringLiteral(" \"")
                             + valor + QStringLiteral("\", que não é um número."))
                                .toStdString());
    return numero;
}

int TBematech::RetornaNumeroCOO()
{
    return ContadorInteiro([this](char* b) { return Bemafi().NumeroCupom(b); }, 6, "COO");
}

int TBematech::RetornaGNF()
{
    return ContadorInteiro([this](char* b) { return Bemafi().NumeroOperacoesNaoFiscais(b); }, 6, "GNF");
}

// Works from the printer's clock and keeps date and time in relogioUltimoDocumento_, where
// RetornaHoraUltimoDocumento finds the matching time. Returns an invalid date when the clock
// cannot be read or either half does not convert.
QDate TBematech::RetornaDataUltimoDocumento()
{
    // Dropped first, so a failed reading cannot leave the moment of an earlier document for the
    // time getter.
    relogioUltimoDocumento_ = {};
    QString data, hora;
    if (!LeRelogio(data, hora))
        return {};
    const QTime horario = QTime::fromString(hora.left(6), QStringLiteral("HHmmss"));
    try {
        const QDate dia = LeDataBr(DataComBarras(data.left(6)));
        // Without a valid time the member stays null, and the date returned from it is then
        // invalid too, even if the day itself converted.
        if (horario.isValid())
            relogioUltimoDocumento_ = QDateTime(dia, horario);
        return relogioUltimoDocumento_.date();
    } catch (const ErroConversao&) {
        return {};
    }
}

// Uses the reading the date getter left, so both halves come from the same instant even around
// midnight. Called on its own, it takes a reading first.
void TBematech::RetornaHoraUltimoDocumento(QString& texto)
{
    if (!relogioUltimoDocumento_.isValid())
        RetornaDataUltimoDocumento();
    texto = relogioUltimoDocumento_.isValid() ? relogioUltimoDocumento_.time().toString(QStringLiteral("HH:mm:ss"))
                                              : QString();
    // Used once only: the next request for a time, without a date request before it, reads the
    // clock again.
    relogioUltimoDocumento_ = {};
}
