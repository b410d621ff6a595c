/*
 * Runs the printer through two libraries that share one port: named commands and registers go to
 * the DLLG2 interpreter, and queries go to elgin.dll. The interpreter is opened by CarregaDll and
 * normally stays open; ChamaElgin closes it around an elgin.dll call and opens it again. Results
 * pass through TrataErro for the first library, where 0 is success, and TrataRetornoElgin for the
 * second, where 1 is. The checks at the end are built on register reads, and several are skipped
 * while sale items are still queued.
 */
#include "devices/elgin/classElgin.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "devices/elgin/CodigosElgin.h"
#include "devices/elgin/FuncoesElgin.h"
#include "devices/kit/MensagensDriver.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/RespostaPerdida.h"
#include "devices/kit/SerieImpressora.h"

namespace {

constexpr int kTempoEsgotado = 11010;
constexpr int kForaDeLinha = 15017;

// Read from the settings at each opening, so a reopening uses the port configured at that moment.
QString Porta()
{
    return ParamsEcf()->Impressora.PORTA.trimmed();
}

} // namespace

TElgin::TElgin() : dllg2_(std::make_unique<TFuncoesDllg2>()), elgin_(std::make_unique<TFuncoesElgin>())
{
    CodSubstituicao = QStringLiteral("-2");
    CodNaoIncidencia = QStringLiteral("-4");
    CodIsencao = QStringLiteral("-3");
    RelatorioAntesLeituraX = false;
    GeraSintegraEcf = true;
    SemAutenticacao = true;
    MovimentoPorEcf = true;
    LeDadosReducaoZ = true;
    CaixaPorTotalizador = true;
    // The printer's COO register names the last document, never the next one.
    cooContaProximoDocumento = false;
}

TElgin::~TElgin()
{
    if (interpretadorAberto_)
        (void)dllg2_->EncerraDriver(0);
}

void TElgin::CarregaDll()
{
    TZuvImp::CarregaDll();
    // The notices are set before loading, so that a library that fails to load can already be
    // reported.
    dllg2_->DefineAviso(AvisoPorExibeMensagem(*this));
    elgin_->DefineAviso(AvisoPorExibeMensagem(*this));
    dllg2_->Carrega(TextoFalhaCarregaBiblioteca(QStringLiteral("DLLG2.DLL")));
    elgin_->Carrega(TextoFalhaCarregaBiblioteca(QStringLiteral("elgin.dll")));
    if (!AbreInterpretador())
        throw ErroCarregaDll(QStringLiteral("Não foi possível abrir a porta de comunicação"));
    (void)dllg2_->DefineTimeout(0, 10);
}

// The result of IniciaDriver is not the verdict; ObtemCodErro is. The outcome is remembered so
// that the destructor closes only an interpreter that was opened.
bool TElgin::AbreInterpretador()
{
    (void)dllg2_->IniciaDriver(B(Porta()).constData());
    const std::optional<int> codigo = dllg2_->ObtemCodErro(0);
    interpretadorAberto_ = codigo && TrataErro(*codigo);
    return interpretadorAberto_;
}

// Codes.

bool TElgin::ResultadoIncerto(int codigo)
{
    // With these two codes the command may have been carried out although the answer was lost, so
    // ConcluiComando checks before calling it a failure.
    return codigo == kTempoEsgotado || codigo == kForaDeLinha;
}

bool TElgin::TrataErro(int codigo)
{
    if (codigo == 0)
        return true;
    // A code without a text fails silently: the caller gets false and no message appears.
    const QString texto = MensagemCodigoElgin(codigo);
    if (!texto.isEmpty())
        ExibeMensagem(texto, mtErro, mrOk, mbOk);
    return false;
}

bool TElgin::TrataRetornoElgin(std::optional<int> resultado)
{
    if (!resultado)
        return false; // the missing function was already reported
    if (*resultado == 1)
        return true;
    const QString texto = MensagemRetornoElgin(*resultado);
    if (!texto.isEmpty())
        ExibeMensagem(texto, mtAlerta, mrOk, mbOk);
    return false;
}

// Commands and registers.

std::optional<int> TElgin::Executa(const char* comando, const QList<ParamElgin>& parametros)
{
    // Nullopt means that a step could not be called, and the remaining steps are then abandoned.
    // Otherwise the result is the interpreter's code, still to be judged by the caller.
    if (!dllg2_->LimpaParams(0))
        return std::nullopt;
    for (const ParamElgin& p : parametros)
        if (!dllg2_->AdicionaParam(0, p.nome, B(p.valor).constData(), p.tipo))
            return std::nullopt;
    if (!dllg2_->ExecutaComando(0, comando))
        return std::nullopt;
    return dllg2_->ObtemCodErro(0);
}

bool TElgin::Comando(const char* comando, const QList<ParamElgin>& parametros)
{
    const std::optional<int> codigo = Executa(comando, parametros);
    return codigo && TrataErro(*codigo);
}

// Works in three steps: obtain the command that reads the register, run it, then fetch the field
// named by `retorno`. Any failure gives an empty text, so callers treat empty as unknown and not
// as zero.
QString TElgin::LeRegistrador(const char* registrador, const char* retorno)
{
    TBufferResposta resposta(4000);
    TBufferResposta comando(50);
    if (!dllg2_->LeRegistrador(0, registrador, comando.Dados(), 50))
        return {};
    // Here a positive result means the command ran; success itself is decided by ObtemCodErro just
    // below.
    const std::optional<int> executado = dllg2_->ExecutaComando(0, comando.Dados());
    if (!executado || *executado <= 0)
        return {};
    const std::optional<int> codigo = dllg2_->ObtemCodErro(0);
    if (!codigo || !TrataErro(*codigo))
        return {};
    if (!dllg2_->Retorno(0, 0, retorno, 4000, resposta.Dados(), 4000))
        return {};
    return resposta.Texto();
}

bool TElgin::ChamaElgin(const std::function<std::optional<int>()>& chamada)
{
    // The interpreter comes back whatever the call does, also when it raises: the next
    // command must find the port open.
    struct Reabre {
        TElgin& driver;
        ~Reabre() { (void)driver.dllg2_->IniciaDriver(B(Porta()).constData()); }
    };
    (void)dllg2_->EncerraDriver(0);
    std::optional<int> resultado;
    {
        // The inner scope makes the destructor reopen the port before TrataRetornoElgin can show a
        // message, so the interpreter is not left closed while the user reads it.
        Reabre reabre{*this};
        resultado = chamada();
    }
    return TrataRetornoElgin(resultado);
}

bool TElgin::ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo)
{
    if (!codigo)
        return false;
    // Only an uncertain code leads to the check whether the command took effect. If that confirms
    // it, the step counts as done; otherwise the code is reported as an ordinary error.
    if (ResultadoIncerto(*codigo)) {
        if (EfetuadoApesarDaResposta(*this, efetuado, passo, DetalheCodigo(*codigo)))
            return true;
    }
    return TrataErro(*codigo);
}

// Three answers: true for "1", false for other text, nullopt when the register could not be read.
// Callers compare with == true, so an unreadable sensor does not count as active.
std::optional<bool> TElgin::Indicador(const char* registrador)
{
    const QString valor = LeRegistrador(registrador, "ValorTextoIndicador").trimmed();
    if (valor.isEmpty())
        return std::nullopt;
    return valor == QLatin1String("1");
}

// Reads the register afresh, bypassing the cache that RetornaCOO keeps.
std::optional<int> TElgin::LeCoo()
{
    bool ok = false;
    const int n = LeRegistrador("COO", "ValorInteiro").trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool TElgin::ItensNaFila() const
{
    // With five items and index 3, 5 > 4 says one is still waiting; at index 4 nothing is.
    return ColProdutos() && ControleVenda() && ColProdutos()->NumeroItens() > ControleVenda()->GetIndiceItem() + 1;
}

// Registers.

void TElgin::RetornaCRO(QString& texto)
{
    texto = LeRegistrador("CRO", "ValorInteiro").trimmed();
}

void TElgin::RetornaCOO(QString& texto)
{
    // A failed read keeps nothing: a made-up "000000" would let a coupon open on a number the
    // printer never gave.
    if (cacheCOO.isEmpty()) {
        const QString lido = LeRegistrador("COO", "ValorInteiro").trimmed();
        if (!lido.isEmpty())
            cacheCOO = Funcoes()->PreencheZeros(lido, 6);
    }
    texto = cacheCOO.trimmed();
}

void TElgin::RetornaNumeroECF(QString& texto)
{
    // Cached after the first good read, as the number is asked for repeatedly. A failed read
    // leaves the cache empty, so the next call tries again.
    if (cacheEcf_.isEmpty()) {
        const QString lido = LeRegistrador("ECF", "ValorInteiro").trimmed();
        if (!lido.isEmpty())
            cacheEcf_ = Funcoes()->PreencheZeros(lido, 4);
    }
    texto = cacheEcf_.trimmed();
}

void TElgin::RetornaNumeroSerie(QString& texto)
{
    texto = LeRegistrador("NumeroSerieECF", "ValorTexto");
}

void TElgin::RetornaDataMovimento(QString& texto)
{
    texto = LeRegistrador("DataAbertura", "ValorData").trimmed();
}

// Checks.

bool TElgin::VerificaSerie()
{
    // While items are queued the check is taken as passed, sparing a register read for each item.
    if (ItensNaFila())
        return true;
    QString serie;
    RetornaNumeroSerie(serie);
    if (serie.trimmed().isEmpty()) {
        ExibeMensagem(QStringLiteral("Falha na comunicação com a Impressora."), mtAlerta, mrOk, mbOk);
        return false;
    }
    return ConfereSerieImpressora(*this, serie);
}

bool TElgin::VerificaDataHora()
{
    if (ItensNaFila())
        return true;
    const QString texto =
        LeRegistrador("Data", "ValorData").trimmed() + u' ' + LeRegistrador("Hora", "ValorHora").trimmed();
    // Read by our own format, never by the process locale.
    const QDateTime impressora = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!impressora.isValid()) {
        AvisaRelogioIlegivel(*this);
        return false;
    }
    return ConfereRelogioImpressora(*this, impressora);
}

bool TElgin::VerificaPapel()
{
    // Both sensors are read even when the first one warns, so low paper and no paper can each show
    // their message.
    bool ok = true;
    if (Indicador("SensorPoucoPapel") == true) {
        MensagemStatus(4);
        ok = false;
    }
    if (Indicador("SemPapel") == true) {
        MensagemStatus(5);
        ok = false;
    }
    return ok;
}

bool TElgin::ExisteCupomAberto()
{
    return Indicador("DocumentoAberto") == true;
}

// True means no coupon is open. This only announces the cancellation and returns false; it does
// not cancel anything itself.
bool TElgin::VerificaCupomAberto()
{
    if (!ExisteCupomAberto())
        return true;
    QString coo;
    RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto !\rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    return false;
}

bool TElgin::VerificaReducaoZPendente()
{
    int pendente = 0;
    if (!ChamaElgin([&] { return elgin_->VerificaZPendente(&pendente); }))
        return true; // unknown: the reduction is asked for rather than the day run past it
    return pendente == 1;
}

bool TElgin::AbreGaveta()
{
    // The drawer opens once, after the last queued item.
    if (ItensNaFila())
        return true;
    return Comando("AbreGaveta");
}

bool TElgin::VerificaGaveta()
{
    // An open drawer is reported only when the settings use one and no item is queued. False
    // therefore also covers a check that was not made.
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S") || ItensNaFila())
        return false;
    // Keeps messages off during this sensor read, until the method returns.
    TMensagensDesligadas silencio(*this);
    return Indicador("SensorGaveta") == true;
}
