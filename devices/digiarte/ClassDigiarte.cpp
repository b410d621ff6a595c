/*
 * Drives a Digiarte printer through a library where sending a command and fetching its reply are
 * separate calls. LeRetorno fetches the text, Avalia sorts it into success, failure or uncertain,
 * and TrataRetorno or ConcluiComando turns that into an answer and, on failure, a message. A reply
 * carries nothing that ties it to its command here, so it must be read before another command is
 * sent. Queries cut fixed positions out of the reply, and some keep the result in a cache. Checks
 * on open documents, paper and drawer read a fresh block of status flags each time.
 */
#include "devices/digiarte/ClassDigiarte.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "devices/digiarte/CodigosDigiarte.h"
#include "devices/digiarte/FuncoesDigiarte.h"
#include "devices/kit/MensagensDriver.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/RespostaPerdida.h"
#include "devices/kit/SerieImpressora.h"
#include "platform/CodePage.h"

#include <QtCore/QElapsedTimer>
#include <array>

namespace {

// One length byte followed by up to 255 characters.
constexpr int kTamanhoRetorno = 256;
constexpr int kOcupada = -97;
constexpr int kEsperaRetornoMs = 50;
constexpr int kEsperaCooMs = 100;
const QString kSemRetorno = QStringLiteral("Sem retorno");
const QString kErroComunicacao = QStringLiteral("Erro de comunicação");

// Characters de..ate (1-based) of a reply; none when it is shorter.
std::optional<QString> Trecho(const QString& texto, int de, int ate)
{
    if (texto.size() < ate)
        return std::nullopt;
    return texto.mid(de - 1, ate - de + 1);
}

bool SoDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

TDigiarte::TDigiarte() : ecf_(std::make_unique<TFuncoesDigiarte>()), dorme_(DormidorReal())
{
    CodSubstituicao = QStringLiteral("F00");
    CodNaoIncidencia = QStringLiteral("N00");
    CodIsencao = QStringLiteral("I00");
    NumeroColunas = 48;
    // False because this printer's counter is not taken as naming the next document, so callers
    // must not read it that way.
    cooContaProximoDocumento = false;
    CaixaPorTotalizador = true;
    LeDataMovimento = false;
}

// The function table sends CloseCif when it goes, once OpenCif has succeeded.
TDigiarte::~TDigiarte() = default;

void TDigiarte::CarregaDll()
{
    ecf_->DefineAviso(AvisoPorExibeMensagem(*this));
    ecf_->Carrega();
    // Runs after Carrega, since OpenCif is one of the loaded functions. The opening is judged
    // through TrataRetorno like any other command.
    ecf_->AbrePorta([this] { return TrataRetorno(ecf_->OpenCif()); }, ecf_->CloseCif,
                    QStringLiteral("Não foi possível abrir a porta de comunicação."));
}

// Replies.

QString TDigiarte::LeRetorno()
{
    std::array<char, kTamanhoRetorno> buffer{};
    const QByteArray preset = kSemRetorno.toLatin1();
    // The buffer starts out holding "Sem retorno" in the library's own layout, length first and
    // text after. If the call leaves it untouched, that text comes back and Avalia recognises that
    // no reply arrived.
    buffer[0] = char(preset.size());
    std::copy(preset.begin(), preset.end(), buffer.begin() + 1);
    std::optional<int> resultado;
    QElapsedTimer relogio;
    relogio.start();
    // Asks again only while the library answers busy, and stops at whichever limit comes first,
    // the number of tries or the elapsed time. A missing function gives no result and ends the
    // loop at once.
    for (int vez = 0;; ++vez) {
        resultado = ecf_->ObtemRetorno(buffer.data());
        if (resultado != kOcupada || vez + 1 >= repeticoesOcupada || relogio.elapsed() >= tempoOcupadaMs)
            break;
    }
    dorme_(kEsperaRetornoMs);
    // Codes below -90 come back as text such as "-97". That is too short to hold characters 5 and
    // 6, so Avalia treats it as uncertain.
    if (resultado && *resultado < -90)
        return QString::number(*resultado);
    // The uchar cast keeps lengths above 127 from turning negative, and the cap keeps the read
    // inside the buffer.
    const int tamanho = qMin(int(uchar(buffer[0])), kTamanhoRetorno - 1);
    QByteArray texto(buffer.data() + 1, tamanho);
    // A zero byte inside the announced length ends the text early.
    const qsizetype fim = texto.indexOf('\0');
    if (fim >= 0)
        texto.truncate(fim);
    return plataforma::DeCp1252(texto);
}

TDigiarte::Retorno TDigiarte::Avalia(const QString& resposta) const
{
    Retorno r{resposta};
    // The result code sits in characters 5 and 6 of the reply; the untouched preset is excluded
    // first, because it is long enough to be sliced.
    const std::optional<QString> codigo = resposta == kSemRetorno ? std::nullopt : Trecho(resposta, 5, 6);
    // No code (a lost reply, an untouched buffer, a reply too short or not a number): the
    // printer may or may not have carried the command out.
    if (!codigo || !SoDigitos(*codigo)) {
        r.desfecho = Desfecho::Incerto;
        return r;
    }
    r.codigo = codigo->toInt();
    if (r.codigo == 0 || r.codigo == 1 || r.codigo == 3)
        r.desfecho = Desfecho::Sucesso;
    else if (r.codigo == 99 || r.codigo == 87)
        r.desfecho = Desfecho::Incerto;
    else
        r.desfecho = Desfecho::Falha;
    return r;
}

void TDigiarte::MostraFalha(const Retorno& r)
{
    // Two digits cannot give a negative number, so a negative code means Avalia found none in the
    // reply.
    if (r.codigo < 0) {
        ExibeMensagem(kErroComunicacao, mtErro, mrOk, mbOk);
        return;
    }
    if (r.codigo == 48) {
        // The printer holds a non-fiscal document open: it is ended before the message.
        (void)ecf_->EncerraCupomNaoFiscal();
        (void)LeRetorno();
    }
    // The code was saved in r before the closing command above, so the message still describes the
    // original failure.
    ExibeMensagem(MensagemCodigoDigiarte(r.codigo), mtErro, mrOk, mbOk);
}

bool TDigiarte::TrataRetorno(std::optional<int> resultado)
{
    if (!resultado)
        return false; // the missing function was already reported
    const Retorno r = Avalia(LeRetorno());
    if (r.desfecho == Desfecho::Sucesso)
        return true;
    MostraFalha(r);
    return false;
}

bool TDigiarte::ConcluiComando(std::optional<int> resultado, const std::function<bool()>& efetuado,
                               const QString& passo)
{
    if (!resultado)
        return false;
    // Read before anything else, because the efetuado check sends queries of its own, whose
    // replies would take this one's place.
    const Retorno r = Avalia(LeRetorno());
    if (r.desfecho == Desfecho::Sucesso)
        return true;
    if (r.desfecho == Desfecho::Incerto) {
        // Only an uncertain reply is settled by looking at the printer; a plain refusal goes
        // straight to the message. When the command proves done, the answer is True and no failure
        // is shown.
        if (EfetuadoApesarDaResposta(*this, efetuado, passo, QStringLiteral(" (") + r.texto + u')'))
            return true;
    }
    MostraFalha(r);
    return false;
}

bool TDigiarte::ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, bool abre, const QString& passo)
{
    // The counter must be read before the command, or there is nothing to compare with. LeCoo asks
    // the printer and bypasses cacheCOO, which could hold an old number.
    std::optional<int> antes;
    {
        TMensagensDesligadas silencio(*this);
        antes = LeCoo();
    }
    // After a lost reply the command counts as done only if the counter moved on and flag 7
    // matches. Opening with 120 before needs 121 or more and the flag set; closing needs it clear.
    // With no first reading it is never taken as done.
    const std::optional<int> resultado = comando();
    return ConcluiComando(
        resultado, [&] { return antes && LeCoo().value_or(-1) > *antes && Posicao(7) == abre; }, passo);
}

// Values.

std::optional<QString> TDigiarte::Parametro(const char* numero, int de, int ate)
{
    if (!ecf_->EcfPar(numero))
        return std::nullopt;
    // Positions are 1-based and include the reply's leading characters, so values start at 5 or
    // later. A reply that is too short gives none.
    return Trecho(LeRetorno(), de, ate);
}

std::optional<QString> TDigiarte::ParametroNumerico(const char* numero, int de, int ate)
{
    const std::optional<QString> valor = Parametro(numero, de, ate);
    // Error texts can be long enough to slice, so callers that need a number get none unless each
    // character is a digit.
    return valor && SoDigitos(*valor) ? valor : std::nullopt;
}

std::optional<int> TDigiarte::LeCoo()
{
    const std::optional<QString> coo = ParametroNumerico("41", 5, 10);
    return coo ? std::optional<int>(coo->toInt()) : std::nullopt;
}

void TDigiarte::RetornaCOO(QString& texto)
{
    // A printer busy with a document answers no number for a moment: asked again, bounded.
    for (int vez = 0; cacheCOO.isEmpty() && vez < tentativasCoo; ++vez) {
        // The pause comes between tries, not before the first. If all fail the cache stays empty,
        // so the next call asks again.
        if (vez > 0)
            dorme_(kEsperaCooMs);
        if (const std::optional<QString> coo = ParametroNumerico("41", 5, 10))
            cacheCOO = Funcoes()->PreencheZeros(*coo, 6);
    }
    texto = cacheCOO.trimmed();
}

void TDigiarte::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty())
        if (const std::optional<QString> cro = ParametroNumerico("43", 5, 8))
            cacheCRO = Funcoes()->PreencheZeros(*cro, 4);
    texto = cacheCRO;
}

void TDigiarte::RetornaNumeroECF(QString& texto)
{
    // A failed reading is stored as empty text, which the test above treats as not yet read.
    if (cacheNumeroECF_.isEmpty())
        cacheNumeroECF_ = ParametroNumerico("48", 7, 10).value_or(QString());
    texto = cacheNumeroECF_;
}

void TDigiarte::RetornaNumeroSerie(QString& texto)
{
    texto = Parametro("49", 5, 14).value_or(QString()).trimmed();
}

void TDigiarte::RetornaDataUltimaReducao(QString& texto)
{
    if (cacheDataUltimaReducao.isEmpty())
        if (const std::optional<QString> data = ParametroNumerico("83", 5, 10))
            cacheDataUltimaReducao = data->left(2) + u'/' + data->mid(2, 2) + u'/' + data->mid(4, 2);
    texto = cacheDataUltimaReducao;
}

void TDigiarte::RetornaDataMovimento(QString& texto)
{
    if (cacheDataMovimento.isEmpty() && ecf_->TransDataHora())
        cacheDataMovimento = Trecho(LeRetorno(), 5, 12).value_or(QString());
    texto = cacheDataMovimento;
}

int TDigiarte::RetornaNumeroCOO()
{
    return LeCoo().value_or(0);
}

// Checks.

std::optional<QByteArray> TDigiarte::Status()
{
    // The flags arrive in this buffer while the command's result comes through LeRetorno; both
    // must succeed before the flags are used.
    TBufferResposta status(41);
    if (!ecf_->TransStatus(nullptr, status.Dados()))
        return std::nullopt;
    if (Avalia(LeRetorno()).desfecho != Desfecho::Sucesso)
        return std::nullopt;
    // The explicit length keeps all 41 bytes even if one is zero, so the fixed indexes used below
    // stay in range.
    return QByteArray(status.Dados(), 41);
}

bool TDigiarte::Posicao(int posicao)
{
    const std::optional<QByteArray> s = Status();
    // Takes a 1-based position, while the direct at() calls elsewhere are 0-based: Posicao(8) and
    // at(7) are the same flag. False covers both a clear flag and an unreadable status.
    return s && s->at(posicao - 1) == '1';
}

bool TDigiarte::VerificaSerie()
{
    QString serie;
    RetornaNumeroSerie(serie);
    return ConfereSerieRespondida(*this, serie);
}

bool TDigiarte::VerificaDataHora()
{
    const std::optional<int> resultado = ecf_->TransDataHora();
    // Seventeen characters: an eight-character date, one separator, then the time from index 9, as
    // in "15/03/24 10:30:00".
    const std::optional<QString> texto = resultado ? Trecho(LeRetorno(), 5, 21) : std::nullopt;
    // Parsed by our own formats, never by the process locale.
    const QString data = texto ? Funcoes()->CompletaData(texto->left(8)) : QString();
    const QDateTime impressora =
        QDateTime(QDate::fromString(data, QStringLiteral("dd/MM/yyyy")),
                  QTime::fromString(texto.value_or(QString()).mid(9, 8), QStringLiteral("HH:mm:ss")));
    if (!impressora.isValid()) {
        AvisaRelogioIlegivel(*this);
        return false;
    }
    return ConfereRelogioImpressora(*this, impressora);
}

bool TDigiarte::VerificaPapel()
{
    const std::optional<QByteArray> s = Status();
    // An unreadable status answers True, so only the flag itself reports a paper problem.
    return !s || s->at(28) != '1';
}

bool TDigiarte::PreparaOperacao()
{
    if (!ValidaImpressora())
        return false;
    // Flag 7 marks an open non-fiscal document. It is ended before the operation starts, and the
    // operation goes ahead only if that works.
    if (!Posicao(7))
        return true;
    ExibeMensagem(
        QStringLiteral("Cupom Não Fiscal Aberto !\rExiste um Cupom Não Fiscal Aberto e o Mesmo Será Finalizado"),
        mtInformacao, mrOk, mbOk);
    return Encerra();
}

// The printer's own state, whatever the last reply was: the start-up settlement of a coupon
// left in flight relies on this answer.
bool TDigiarte::ExisteCupomAberto()
{
    const std::optional<QByteArray> s = Status();
    // Either kind of open document counts: index 7 is the fiscal coupon, index 6 the non-fiscal
    // one.
    return s && (s->at(7) == '1' || s->at(6) == '1');
}

bool TDigiarte::VerificaCupomAberto()
{
    // True means no open coupon was found. Otherwise this only tells the operator and answers
    // False; the cancelling is left to the caller.
    if (!Posicao(8))
        return true;
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto !\rO cupom fiscal atual será fechado, e será impresso o cupom "
                                 "de cancelamento do mesmo."),
                  mtInformacao, mrOk, mbOk);
    return false;
}

bool TDigiarte::AbreGaveta()
{
    return TrataRetorno(ecf_->AbrirGaveta('0', '1', '0'));
}

bool TDigiarte::VerificaGaveta()
{
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S"))
        return false;
    // The drawer opens once, after the last queued item.
    if (ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1)
        return false;
    const std::optional<QByteArray> s = Status();
    if (!s)
        return false;
    const bool sensor = s->at(22) == '1';
    // The sensor reads the opposite way when the drawer is not configured as "S", so the same flag
    // is inverted.
    return ParamsEcf()->LocalConfig.GAVETAACOPLADA == QLatin1String("S") ? sensor : !sensor;
}

bool TDigiarte::AlternaHorarioVerao()
{
    // Flag 2 tells whether summer time is on, which decides between leaving it ('-') and entering
    // it ('+').
    const bool ok = TrataRetorno(ecf_->ProgramaHorarioVerao(Posicao(2) ? '-' : '+'));
    if (VerificaDataHora())
        return ok;
    // The printer's clock moved an hour away from the computer's: the program ends so the
    // operator sets the computer's clock before selling again.
    TerminaAplicacao();
    return true;
}
