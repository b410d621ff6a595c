/*
 * Answers questions about an Epson fiscal printer by cutting fixed character ranges out of the
 * text replies that epson_ obtains, and settles commands whose reply was lost. The counters share
 * one reply, read through Contadores and Contador, and the movement and last-reduction dates share
 * another, read through Jornada. Some values are kept in cache fields once read, while the others
 * go to the printer at each call. A command's code goes to ConcluiComando, and ComandoNaoFiscal
 * gives it a before-and-after counter comparison to use as proof.
 */
#include "devices/epson/classEpson.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/RespostaPerdida.h"
#include "devices/kit/SerieImpressora.h"

namespace {

// Characters de..ate (1-based) of a reply; empty when it is shorter.
QString Trecho(const QString& texto, int de, int ate)
{
    // Refuses a short reply whole instead of cutting it, so a counter is never built from part of
    // its digits: characters 19 to 24 become mid(18, 6), and a reply of 23 characters gives empty.
    return texto.size() < ate ? QString() : texto.mid(de - 1, ate - de + 1);
}

// Turns "25122024" into "25/12/2024". Empty input stays empty, so a failed read does not come out
// as "//".
QString ComBarras(const QString& ddmmyyyy)
{
    return ddmmyyyy.isEmpty() ? QString() : ddmmyyyy.left(2) + u'/' + ddmmyyyy.mid(2, 2) + u'/' + ddmmyyyy.mid(4);
}

using Consulta = std::optional<int> (*)(TFuncoesInterfaceEpson&, char*);

} // namespace

TEpson::TEpson() : epson_(*this), dorme_(DormidorReal())
{
    CodSubstituicao = QStringLiteral("F");
    CodNaoIncidencia = QStringLiteral("N");
    CodIsencao = QStringLiteral("I");
    NumeroColunas = 55;
    GeraSintegraEcf = true;
    SemAutenticacao = true;
    MovimentoPorEcf = true;
    LeDadosReducaoZ = true;
    cooContaProximoDocumento = false;
}

// The component closes the fiscal port before its library goes.
TEpson::~TEpson() = default;

// The libraries must be loaded before the serial number is asked for. Its value is dropped here,
// so an empty serial does not stop the loading.
void TEpson::CarregaDll()
{
    TZuvImp::CarregaDll();
    epson_.Carrega();
    (void)epson_.NumeroSerie();
}

bool TEpson::PreparaOperacao()
{
    return ValidaImpressora();
}

// Commands.

bool TEpson::ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo)
{
    // Done and refused are both final answers. Only the remaining outcome, where nobody knows what
    // the printer did, goes on to the proof in `efetuado`.
    const Desfecho d = epson_.Decodifica(codigo);
    if (d == Desfecho::Feito)
        return true;
    // No message is raised here because the component has already shown the printer's own.
    if (d == Desfecho::Recusado)
        return false;
    if (EfetuadoApesarDaResposta(*this, efetuado, passo, QString()))
        return true;
    AvisaFalhaComunicacao();
    return false;
}

void TEpson::AvisaFalhaComunicacao()
{
    ExibeMensagem(QStringLiteral("Falha na comunicação com a Impressora."), mtErro, mrOk, mbOk);
}

// The counter is read before the command because a lost reply can only be judged against the
// earlier value: 41 before and 42 after means the document was issued, 41 both times means it was
// not.
bool TEpson::ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, bool porCdc, const QString& passo)
{
    // The CDC sits in characters 25 to 30 of the counters reply and the GNF in 19 to 24, hence the
    // fixed width of de + 5.
    const int de = porCdc ? 25 : 19;
    std::optional<int> antes;
    {
        // The silence covers this first reading only; the block ends before the command is sent.
        TMensagensDesligadas silencio(*this);
        antes = Contador(de, de + 5);
    }
    const std::optional<int> codigo = comando();
    // Without a first reading nothing can be proved, so a lost reply then counts as a failure. A
    // second reading that fails becomes -1, which is not above a counter of zero or more and so
    // proves nothing either.
    return ConcluiComando(
        codigo, [&] { return antes && Contador(de, de + 5).value_or(-1) > *antes; }, passo);
}

// Values.

std::optional<QString> TEpson::Contadores()
{
    return epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Contadores(b); }, 84);
}

// "000042" gives 42, while blanks, other text or a short reply give no value. Keeping "unreadable"
// apart from 0 matters to ComandoNaoFiscal; the public getters merge the two into 0.
std::optional<int> TEpson::Contador(int de, int ate)
{
    const std::optional<QString> c = Contadores();
    if (!c)
        return std::nullopt;
    bool ok = false;
    const int n = Trecho(*c, de, ate).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> TEpson::Jornada()
{
    return epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Dados_Jornada(b); }, 67);
}

void TEpson::RetornaNumeroSerie(QString& texto)
{
    texto = epson_.NumeroSerie();
}

void TEpson::RetornaVersaoFirmware(QString& texto)
{
    texto = epson_.VersaoFirmware();
}

void TEpson::RetornaSubstituicoesProprietario(QString& texto)
{
    texto = epson_.SubstituicoesProprietario();
}

void TEpson::RetornaCOO(QString& texto)
{
    if (cacheCOO.isEmpty())
        if (const std::optional<QString> c = Contadores())
            cacheCOO = Trecho(*c, 1, 6).trimmed();
    texto = cacheCOO;
}

void TEpson::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty())
        if (const std::optional<QString> c = Contadores())
            cacheCRO = Trecho(*c, 15, 18).trimmed();
    texto = cacheCRO;
}

void TEpson::RetornaCRZ(QString& texto)
{
    const std::optional<QString> c = Contadores();
    texto = c ? Trecho(*c, 7, 18) : QString();
}

// Goes to the printer each time, past the cache that RetornaCOO fills, so the two can differ while
// that cache is not emptied.
int TEpson::RetornaNumeroCOO()
{
    return Contador(1, 6).value_or(0);
}

int TEpson::RetornaGNF()
{
    return Contador(19, 24).value_or(0);
}

int TEpson::RetornaCDC()
{
    return Contador(25, 30).value_or(0);
}

int TEpson::RetornaGRG()
{
    return Contador(37, 42).value_or(0);
}

int TEpson::RetornaCCF()
{
    return Contador(43, 48).value_or(0);
}

void TEpson::RetornaNumeroECF(QString& texto)
{
    if (cacheNumeroECF_.isEmpty())
        if (const auto n =
                epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Numero_ECF_Loja(b); }, 7))
            cacheNumeroECF_ = Funcoes()->PreencheZeros(Trecho(*n, 1, 3).trimmed(), 4);
    texto = cacheNumeroECF_;
}

void TEpson::RetornaDataMovimento(QString& texto)
{
    if (cacheDataMovimento.isEmpty())
        if (const std::optional<QString> j = Jornada())
            cacheDataMovimento = ComBarras(Trecho(*j, 1, 8));
    texto = cacheDataMovimento;
}

void TEpson::RetornaDataUltimaReducao(QString& texto)
{
    // In the same reply the last reduction's date takes characters 15 to 22 and its time 23 to 28;
    // the movement date is in 1 to 8.
    if (cacheDataUltimaReducao.isEmpty())
        if (const std::optional<QString> j = Jornada())
            cacheDataUltimaReducao = Funcoes()->CompletaData(ComBarras(Trecho(*j, 15, 22)));
    texto = cacheDataUltimaReducao;
}

void TEpson::RetornaHoraUltimaReducao(QString& texto)
{
    const std::optional<QString> j = Jornada();
    const QString h = j ? Trecho(*j, 23, 28) : QString();
    // "153045" becomes "15:30:45"; the empty test keeps a failed read from showing as "::".
    texto = h.isEmpty() ? QString() : h.left(2) + u':' + h.mid(2, 2) + u':' + h.mid(4, 2);
}

// A printer that never made a Z refuses the last-Z query as out of sequence: its Z counter
// tells it first, and such a printer simply has no last Z.
void TEpson::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    texto.clear();
    // An unreadable counter also counts as zero here, so the query is skipped and the text stays
    // empty.
    if (Contador(7, 12).value_or(0) == 0)
        return;
    // The date ends at character 1167, so Trecho yields nothing for a shorter reply.
    const auto z = epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Dados_Ultima_RZ(b); }, 1168);
    if (z)
        texto = ComBarras(Trecho(*z, 1160, 1167));
}

// The kit's GT check after a lost item reads the query's own result instead (ItemRegistrado).
void TEpson::RetornaGrandeTotal(QString& texto)
{
    const auto gt = epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_GT(b); }, 18);
    // A failed query gives eighteen zeros, which a caller cannot tell from a real total of zero.
    texto = gt ? gt->left(18) : QStringLiteral("000000000000000000");
}

QDate TEpson::RetornaDataUltimoDocumento()
{
    const auto d =
        epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Informacao_Ultimo_Documento(b); }, 30);
    // A query that fails gives a null date, whereas one that answers with something that is not a
    // date throws below; callers must be ready for both.
    if (!d)
        return {};
    const QString data = Funcoes()->CompletaData(ComBarras(Trecho(*d, 3, 10)));
    const QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        throw ErroConversao((QStringLiteral("'") + data + QStringLiteral("' is not a valid date")).toStdString());
    return dia;
}

void TEpson::RetornaHoraUltimoDocumento(QString& texto)
{
    const auto d =
        epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Informacao_Ultimo_Documento(b); }, 30);
    const QString h = d ? Trecho(*d, 11, 16) : QString();
    texto = h.isEmpty() ? QString() : h.left(2) + u':' + h.mid(2, 2) + u':' + h.mid(4, 2);
}

// Checks.

bool TEpson::VerificaSerie()
{
    QString serie;
    RetornaNumeroSerie(serie);
    // An empty serial is reported as a communication failure, so only a serial that was really
    // read reaches the comparison.
    if (serie.isEmpty()) {
        ExibeMensagem(QStringLiteral("Falha na comunicação com a Impressora."), mtAlerta, mrOk, mbOk);
        return false;
    }
    return ConfereSerieImpressora(*this, serie);
}

bool TEpson::VerificaDataHora()
{
    bool consultou = false;
    const std::optional<QDateTime> relogio = epson_.Relogio(consultou);
    // `consultou` separates a query that failed, which ends here without a further message, from
    // an answer that holds no usable date and time, which gets its own warning.
    if (!consultou)
        return false;
    if (!relogio) {
        AvisaRelogioIlegivel(*this);
        return false;
    }
    return ConfereRelogioImpressora(*this, *relogio);
}

bool TEpson::VerificaPapel()
{
    return true;
}

bool TEpson::ExisteCupomAberto()
{
    return epson_.CupomAberto();
}

bool TEpson::CupomFiscalAberto()
{
    return epson_.CupomAberto();
}

// True means no coupon is open, the reverse of ExisteCupomAberto. The message only announces the
// cancellation; nothing is cancelled here.
bool TEpson::VerificaCupomAberto()
{
    if (!ExisteCupomAberto())
        return true;
    QString coo;
    RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto!\rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    return false;
}

bool TEpson::VerificaReducaoZPendente()
{
    return epson_.ReducaoPendente();
}

bool TEpson::AlternaHorarioVerao()
{
    // The result is held until the clock has been compared, so a refused change with a matching
    // clock still returns False.
    const bool ok = TrataRetorno(F().Config_Horario_Verao());
    if (VerificaDataHora())
        return ok;
    // The printer's clock moved an hour away from the computer's: the program ends so the
    // operator sets the computer's clock before selling again.
    TerminaAplicacao();
    return true;
}

bool TEpson::Autentica(double)
{
    return false;
}
