/*
 * Opens and closes an Epson fiscal printer's serial port, runs queries on it and turns a failed
 * call into one of three outcomes. Text and clock queries go through Consulta and Decodifica, so a
 * failure can reach the operator, while the open-coupon and pending-Z checks call the library
 * directly and fall back silently on a fixed answer. Carrega must succeed before the queries,
 * because it loads both libraries and sets the port number. The libraries take turns on that one
 * port: the substitution count closes it in the first, opens it in the second and gives it back
 * before returning.
 */
#include "devices/epson/ComponenteEpson.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/kit/RespostaBiblioteca.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace {

constexpr int kVelocidade = 38400;
constexpr int kCampoSubstituicoes = 17;
// Field 17 is a count; the buffer is far larger than any the library writes for it.
constexpr int kTamanhoCampo = 64;

// Covers the codes OpenSerialPort answers. Code -1, which stands for a missing function or is
// passed on purpose by SubstituicoesProprietario, matches no case and gets the general text.
QString MensagemAbertura(int codigo)
{
    switch (codigo) {
    case 1:
        return QStringLiteral("Porta serial já aberta.");
    case 2:
        return QStringLiteral("Porta serial em uso por outra aplicação.");
    case 3:
        return QStringLiteral("Porta serial fechada.");
    case 4:
        return QStringLiteral("Porta serial utilizada para a abertura não existe.");
    case 5:
        return QStringLiteral("Velocidade utilizada para a abertura inválida.");
    }
    return QStringLiteral("Erro Interno da Biblioteca.");
}

} // namespace

TComponenteEpson::TComponenteEpson(TZuvImp& driver)
    : driver_(driver), interface_(std::make_unique<TFuncoesInterfaceEpson>()),
      protocolo_(std::make_unique<TFuncoesProtocoloEpson>())
{
}

// The interface table closes the fiscal port before its library goes.
TComponenteEpson::~TComponenteEpson() = default;

void TComponenteEpson::Carrega()
{
    interface_->DefineAviso(AvisoPorExibeMensagem(driver_));
    protocolo_->DefineAviso(AvisoPorExibeMensagem(driver_));
    std::optional<ErroCarregaDll> falhaInterface, falhaProtocolo;
    try {
        interface_->Carrega(TextoFalhaCarregaBiblioteca(QStringLiteral("InterfaceEpson.DLL")));
    } catch (const ErroCarregaDll& e) {
        falhaInterface = e;
    }
    try {
        protocolo_->Carrega(TextoFalhaCarregaBiblioteca(QStringLiteral("EpsonFiscalProtocol.DLL")));
    } catch (const ErroCarregaDll& e) {
        falhaProtocolo = e;
    }
    if (falhaInterface)
        throw *falhaInterface;
    if (falhaProtocolo)
        throw *falhaProtocolo;
    // Set before AbrePorta, whose opening step reads porta_ through AbrePortaFiscal. When a
    // library fails to load, the throw above leaves it at 0.
    porta_ = NumeroPortaCom(ParamsEcf()->Impressora.PORTA);
    // The library's answer to the opening tells nothing; the first query shows the port's state.
    interface_->AbrePorta(
        [this] {
            (void)AbrePortaFiscal();
            return true;
        },
        interface_->Serial_Fechar_Porta);
    if (ParamsEcf()->LocalConfig.LOG) {
        const QString pasta =
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Log_EPSON"));
        (void)interface_->Sys_Log(TextoParaBiblioteca(pasta).constData(), 1);
    }
}

bool TComponenteEpson::AbrePortaFiscal()
{
    // A missing function gives no code; -1 makes it count as a port that did not open.
    return interface_->Serial_Abrir_Porta(kVelocidade, porta_).value_or(-1) == 0;
}

// Call it right after the failed command, since it asks for the printer's current state. It uses
// the library functions directly, not TrataRetorno, so a failing status query cannot start another
// decoding.
TComponenteEpson::Desfecho TComponenteEpson::Decodifica(std::optional<int> codigo)
{
    if (!codigo)
        return Desfecho::Recusado; // the missing function was already reported
    if (*codigo == 0)
        return Desfecho::Feito;
    TBufferResposta estado(20);
    QString erro;
    if (interface_->Obter_Estado_Impressora(estado.Dados()).value_or(-1) != 0 || !estado.Trecho(17, 20, erro))
        return Desfecho::Incerto;
    TBufferResposta mensagem(100);
    // The status query has answered by now, so the line works and the command counts as refused
    // even when its text cannot be fetched.
    if (interface_->Obter_Mensagem_Erro(TextoParaBiblioteca(erro).constData(), mensagem.Dados()).value_or(-1) != 0)
        return Desfecho::Recusado;
    MostraMensagem(mensagem.TextoSemBrancos(), mtInformacao, mbOk);
    return Desfecho::Recusado;
}

// The reply comes back untrimmed because callers cut it by position. The size given must hold all
// that the chosen function writes.
std::optional<QString> TComponenteEpson::Consulta(std::optional<int> (*chama)(TFuncoesInterfaceEpson&, char*),
                                                  int tamanho)
{
    TBufferResposta resposta(tamanho);
    if (!TrataRetorno(chama(*interface_, resposta.Dados())))
        return std::nullopt;
    return resposta.Texto();
}

QString TComponenteEpson::NumeroSerie()
{
    const auto dados = Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Dados_Impressora(b); }, 108);
    return dados ? dados->mid(0, 20).trimmed() : QString();
}

QString TComponenteEpson::VersaoFirmware()
{
    const auto dados = Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Dados_Impressora(b); }, 108);
    // Character 101 is index 100 here, and 100 + 8 reaches the end of the 108-character reply.
    return dados ? dados->mid(100, 8).trimmed() : QString();
}

std::optional<QDateTime> TComponenteEpson::Relogio(bool& consultou)
{
    const auto hora = Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Hora_Relogio(b); }, 14);
    // Tells the two empty answers apart: False means the query failed, True with no value means
    // the reply is not a valid moment. "05032024143000" reads as 5 March 2024, 14:30:00; a day 31
    // of February gives none.
    consultou = hora.has_value();
    if (!hora)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(hora->left(14), QStringLiteral("ddMMyyyyHHmmss"));
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

bool TComponenteEpson::CupomAberto()
{
    TBufferResposta estado(58);
    QString situacao;
    // Both the call and the cut must succeed before the two characters are compared; any pair but
    // "00" counts as open.
    return interface_->Obter_Estado_Cupom(estado.Dados()).value_or(-1) == 0 && estado.Trecho(1, 2, situacao)
           && situacao != QLatin1String("00");
}

bool TComponenteEpson::ReducaoPendente()
{
    TBufferResposta jornada(67);
    QString pendente;
    if (interface_->Obter_Dados_Jornada(jornada.Dados()).value_or(-1) != 0 || !jornada.Trecho(66, 66, pendente))
        return true;
    return pendente.trimmed() == QLatin1String("1");
}

QString TComponenteEpson::SubstituicoesProprietario()
{
    QString resultado;
    (void)interface_->Serial_Fechar_Porta();
    const int abertura = protocolo_->OpenSerialPort(porta_, kVelocidade).value_or(-1);
    if (abertura != 0) {
        MostraMensagem(MensagemAbertura(abertura), mtAlerta, mbOk);
    } else {
        (void)protocolo_->PurgeMessage();
        // The chain stops at the first step that fails. Each default is chosen to fail its own
        // test, so a missing function ends the exchange like a bad answer. More than 5 fields must
        // have come back before one is read.
        if (protocolo_->SendSerialMessage().value_or(-1) == 0 && protocolo_->GetCommunicationState().value_or(0) == 1
            && protocolo_->GetLastCommError().value_or(-1) == 0 && protocolo_->GetFieldCounter().value_or(0) > 5) {
            TBufferResposta campo(kTamanhoCampo);
            int tamanho = 0;
            // The length comes from the library, so it is held between 0 and 64: 70 reads 64
            // characters and -1 reads none, where left(-1) would return the whole text.
            if (protocolo_->GetMessageField(campo.Dados(), &tamanho, kCampoSubstituicoes).value_or(-1) == 0)
                resultado = campo.Texto().left(qBound(0, tamanho, kTamanhoCampo)).trimmed();
        }
        const int fechamento = protocolo_->CloseSerialPort().value_or(-1);
        // Code 3 from the closing has its own meaning, so it does not go through MensagemAbertura,
        // where 3 is an opening error.
        if (fechamento == 3)
            MostraMensagem(QStringLiteral("Porta serial não foi aberta pela função \"OpenSerialPort\" da DLL "
                                          "\"EpsonFiscalProtocol.dll\"."),
                           mtAlerta, mbOk);
        else if (fechamento != 0)
            MostraMensagem(MensagemAbertura(-1), mtAlerta, mbOk);
    }
    (void)AbrePortaFiscal();
    return resultado;
}
