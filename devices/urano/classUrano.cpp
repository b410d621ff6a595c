/*
 * Loads the printer's library, opens its serial port, reads the registers and turns the library's
 * numeric answers into success, refusal or doubt. A command's code goes to TrataRetorno, which
 * reports a refusal, or to ConcluiComando, which first asks the printer whether a doubtful command
 * took effect. The coupon, closing and document methods all rest on these two and on the number
 * read by LeCoo. CarregaDll has to run before any command. The COO and CRO are cached once read,
 * so code that changes the document number must clear cacheCOO.
 */
#include "devices/urano/classUrano.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "devices/kit/MensagensDriver.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/RespostaPerdida.h"
#include "devices/urano/CodigosUrano.h"
#include "devices/urano/FuncoesUrano.h"

namespace {

// The in-coupon answer of EstadoImpressora.
constexpr int kCupomAberto = 54;

} // namespace

TUrano::TUrano()
    : TUrano(std::make_unique<TFuncoesUrano>(QStringLiteral("Dll1efc3.dll")),
             TextoFalhaCarregaBiblioteca(QStringLiteral("Dll1efc3")))
{
}

// Takes the function table from the caller, so the class can run on one other than the default
// constructor's.
TUrano::TUrano(std::unique_ptr<TFuncoesUrano> funcoes, QString textoFalhaCarga)
    : dorme_(DormidorReal()), urano_(std::move(funcoes)), textoFalhaCarga_(std::move(textoFalhaCarga))
{
    // These are the same codes Tributo translates into the printer's numbers when an item is sold;
    // the two places must agree.
    CodSubstituicao = QStringLiteral("FF");
    CodNaoIncidencia = QStringLiteral("NN");
    CodIsencao = QStringLiteral("II");
    cooContaProximoDocumento = false;
    CaixaPorTotalizador = true;
    LeDataMovimento = false;
}

// The function table sends FinalizaDLL when it goes, once InicializaDLL has succeeded.
TUrano::~TUrano() = default;

void TUrano::CarregaDll()
{
    urano_->DefineAviso(AvisoPorExibeMensagem(*this));
    urano_->Carrega(textoFalhaCarga_);
    // Whatever the library still holds open from an earlier run is closed first.
    (void)urano_->FinalizaDLL();
    // The whole number after "COM": a single digit would open COM1 for COM10.
    const QString porta = QStringLiteral("COM%1").arg(NumeroPortaCom(ParamsEcf()->Impressora.PORTA));
    urano_->AbrePorta([&] { return TrataRetorno(urano_->InicializaDLL(TextoParaBiblioteca(porta).constData())); },
                      urano_->FinalizaDLL, QStringLiteral("Não foi possível abrir a porta de Comunicação."));
}

// Codes other than 0 also count as accepted. The in-coupon answer, 54, is not among them, so a
// state query made inside a coupon does not pass as success.
bool TUrano::Sucesso(int codigo)
{
    return codigo == 0 || codigo == 33 || codigo == 48 || codigo == 118;
}

// For these codes the command may or may not have taken effect, so callers must check the printer
// or avoid sending it again. An absent code is not uncertain, because the function was missing and
// nothing was sent.
bool TUrano::ResultadoIncerto(std::optional<int> codigo)
{
    return codigo && ((*codigo >= 3 && *codigo <= 19) || *codigo == 29);
}

bool TUrano::TrataRetorno(std::optional<int> codigo)
{
    if (!codigo)
        return false; // the missing function was already reported
    if (Sucesso(*codigo))
        return true;
    // A code without a text still fails, only with no message shown.
    const QString texto = MensagemCodigoUrano(*codigo);
    if (!texto.isEmpty())
        ExibeMensagem(texto, mtErro, mrOk, mbOk);
    return false;
}

QByteArray TUrano::Operador() const
{
    return TextoParaBiblioteca(operador);
}

QString TUrano::LeRegistrador(const char* numero)
{
    TBufferResposta resposta(31);
    // Failure comes back as empty text, which callers detect with isEmpty or through a failed
    // toInt.
    if (!TrataRetorno(urano_->LeRegistrador(numero, resposta.Dados())))
        return {};
    return resposta.TextoSemBrancos();
}

bool TUrano::ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo)
{
    // The check runs only for an uncertain code: a clear success or refusal is settled by the code
    // alone. If the check does not confirm the command, the same code goes on to TrataRetorno,
    // which reports it and answers false.
    if (ResultadoIncerto(codigo)) {
        if (EfetuadoApesarDaResposta(*this, efetuado, passo, DetalheCodigo(*codigo)))
            return true;
    }
    return TrataRetorno(codigo);
}

std::optional<int> TUrano::LeCoo()
{
    bool ok = false;
    const int n = LeRegistrador("18").toInt(&ok);
    // No value means the reading failed, which keeps it apart from a real 0; RetornaNumeroCOO
    // merges the two.
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool TUrano::ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, const QString& passo)
{
    std::optional<int> antes;
    {
        // The number must be read before the command, since a document is recognised by the number
        // going up, as from 120 to 121. If this reading fails, no message appears, but an
        // uncertain answer can then only end as a failure.
        TMensagensDesligadas silencio(*this);
        antes = LeCoo();
    }
    const std::optional<int> codigo = comando();
    return ConcluiComando(
        codigo, [&] { return antes && LeCoo().value_or(-1) > *antes; }, passo);
}

std::optional<bool> TUrano::CupomAbertoNaImpressora()
{
    const std::optional<int> codigo = urano_->EstadoImpressora();
    // Unknown is kept apart from closed: callers that need the coupon closed compare with false,
    // so a doubtful state does not satisfy them.
    if (!codigo || ResultadoIncerto(codigo))
        return std::nullopt;
    return *codigo == kCupomAberto;
}

// Registers.

void TUrano::RetornaCOO(QString& texto)
{
    // A failed reading leaves the cache empty, so the next call asks the printer again.
    if (cacheCOO.isEmpty())
        cacheCOO = LeRegistrador("18");
    texto = cacheCOO;
}

void TUrano::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty())
        cacheCRO = LeRegistrador("23").left(4);
    texto = cacheCRO;
}

// In the 4 digits every caller keys the till's rows by (its coupons, its printer register):
// the register answers the printer's 3.
void TUrano::RetornaNumeroECF(QString& texto)
{
    // An empty reading stays empty instead of being padded into a number that looks real.
    texto = LeRegistrador("26").trimmed();
    if (!texto.isEmpty())
        texto = Funcoes()->PreencheZeros(texto, 4);
}

void TUrano::RetornaNumeroSerie(QString& texto)
{
    texto = LeRegistrador("25");
}

void TUrano::RetornaDataMovimento(QString& texto)
{
    // The printer has no movement-date register: the day is the computer's.
    if (cacheDataMovimento.isEmpty())
        cacheDataMovimento = Relogio().Hoje().toString(QStringLiteral("dd/MM/yy"));
    texto = cacheDataMovimento;
}

int TUrano::RetornaNumeroCOO()
{
    return LeCoo().value_or(0);
}

// Checks.

bool TUrano::VerificaSerie()
{
    const QString serie = LeRegistrador("25");
    if (serie.isEmpty()) {
        ExibeMensagem(QStringLiteral("Houve uma falha na comunicação com a Impressora."), mtInformacao, mrOk, mbOk);
        return false;
    }
    // The serial number must match the configured one exactly; CancelaItem relies on this before
    // it sends anything.
    if (serie != ParamsEcf()->LeSerialImpressora()) {
        ExibeMensagem(QStringLiteral("A Impressora foi trocada ou não está configurada."), mtInformacao, mrOk, mbOk);
        return false;
    }
    return true;
}

bool TUrano::VerificaDataHora()
{
    const QString data = LeRegistrador("27");
    if (data.isEmpty())
        return false;
    const QString hora = LeRegistrador("28");
    if (hora.isEmpty())
        return false;
    // Parsed by our own formats, never by the process locale.
    QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yy"));
    // Qt places two-digit years in the 1900s, so "24" is parsed as 1924 and moved to 2024.
    if (dia.isValid())
        dia = dia.addYears(100);
    // Only hours and minutes are kept: "14:37:52" is compared as 14:37.
    const QTime horario = QTime::fromString(hora.left(5), QStringLiteral("HH:mm"));
    if (!dia.isValid() || !horario.isValid()) {
        ExibeMensagem(QStringLiteral("O sistema não conseguiu pegar a data e a hora da Impressora!\rVerifique se as "
                                     "configurações regionais do Windows estão corretas ou contate o suporte técnico."),
                      mtErro, mrOk, mbOk);
        return false;
    }
    return ConfereRelogioImpressora(*this, QDateTime(dia, horario));
}

bool TUrano::VerificaPapel()
{
    return TrataRetorno(urano_->EstadoImpressora());
}

bool TUrano::ExisteCupomAberto()
{
    // An unknown state counts as no open coupon here.
    return CupomAbertoNaImpressora() == true;
}

bool TUrano::VerificaCupomAberto()
{
    if (TrataRetorno(urano_->EstadoImpressora()))
        return true;
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto! \rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    // With the flag set, CancelaCupom takes its open-coupon branch and sends CancelaVenda.
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(true);
    return false;
}

// With 5 items queued and the index at 3, 5 is above 4 and the call answers true with nothing
// sent; at index 4 the drawer opens. Without an item list or a till controller it opens at once.
bool TUrano::AbreGaveta()
{
    // The drawer opens once, after the last queued item.
    if (ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1)
        return true;
    return TrataRetorno(urano_->AbreGaveta());
}
