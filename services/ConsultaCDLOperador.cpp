/*
 * Carries out a cheque consultation with the credit bureau and formats its reply for display.
 * Consulta checks that the service can be used, completes the cheque's document, sends the request
 * and splits the outcome in two: a reply with an error message ends in an alert and an offer to
 * save the exchange, and one without goes to the caller's reply window. The final result needs
 * both the bureau's acceptance and the operator's confirmation. The timer factory is shared by all
 * consultations in the process.
 */
#include "services/ConsultaCDLOperador.h"

#include "closing/kit/EsperaFila.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "services/ClassConsultaChequeCDL.h"
#include "services/PreencheConsultaCDL.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace cdl {
namespace {

// Kept inside a function so that it exists at first use, whatever the start-up order. An empty
// factory means the event-driven timer.
TConsultaOperador::FabricaTemporizador& Fabrica()
{
    static TConsultaOperador::FabricaTemporizador fabrica;
    return fabrica;
}

std::unique_ptr<ITemporizadorEspera> CriaTemporizador()
{
    if (Fabrica())
        return Fabrica()();
    return std::make_unique<TTemporizadorEventos>();
}

// Strips hyphens, slashes, dots and outer blanks; letters and inner blanks stay and count towards
// the length.
QString SoDigitos(QString texto)
{
    return texto.remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char('.')).trimmed();
}

void PerguntaDiagnostico(const TConsultaChequeCDL& consulta)
{
    const QString pergunta = QStringLiteral("Deseja salvar as Strings de envio e retorno em arquivo \"%1\"?")
                                 .arg(QLatin1String(kArquivoDiagnostico));
    if (MostraMensagem(pergunta, mtConfirmacao, mbSimNao) != mrSim)
        return;
    // A failed write becomes a message, so the consultation still returns its own result.
    try {
        GravaDiagnostico(consulta.LinhaEnviada(), consulta.RespostaRecebida());
    } catch (const plataforma::ErroGravacao& e) {
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
}

} // namespace

// The length after stripping decides: 999.999.999-99 leaves 11 characters and gives F. Check
// digits are not verified here.
std::optional<TDocumentoDigitado> ConfereCpfCnpjDigitado(const QString& texto)
{
    const QString digitos = SoDigitos(texto);
    if (digitos.size() == 11)
        return TDocumentoDigitado{QStringLiteral("F"), QStringLiteral("999.999.999-99;1;_")};
    if (digitos.size() == 14)
        return TDocumentoDigitado{QStringLiteral("J"), QStringLiteral("99.999.999/9999-99;1;_")};
    return std::nullopt;
}

namespace {

// Reads the text with no implied decimals; the result tells whether it was a number at all.
bool Inteiro(const QString& texto, double& valor)
{
    return TentaLeDecimaisImplicitos(texto, 0, valor);
}

} // namespace

QString FormataProtocolo(const QString& texto)
{
    double valor = 0;
    return Inteiro(texto, valor) ? FormataMascaraBr(QStringLiteral("###,###,###,###"), valor) : texto;
}

QString FormataContador(const QString& texto)
{
    double valor = 0;
    return Inteiro(texto, valor) ? FormataMascaraBr(QStringLiteral("#,##0"), valor) : QString();
}

QString FormataAutorizacao(const QString& texto)
{
    double valor = 0;
    return Inteiro(texto, valor) ? FormataMascaraBr(QStringLiteral("###,###,###,###"), valor) : QString();
}

// The last two digits are the cents, so 12345 is read as 123.45.
QString FormataValorGarantido(const QString& centavos)
{
    double valor = 0;
    return TentaLeDecimaisImplicitos(centavos, 2, valor) ? FormataMascaraBr(QStringLiteral("#,##0.00"), valor)
                                                         : QString();
}

// A total that cannot be read counts as not highlighted, the same as zero.
bool SpcDestacado(const QString& total)
{
    double valor = 0;
    return Inteiro(total, valor) && valor > 0;
}

void GravaDiagnostico(const QString& enviada, const QString& recebida)
{
    QString linha = MascaraSenha(enviada);
    // The sent line may end in its own carriage return, which would add a stray break before the
    // CRLF put in by the join.
    if (linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    const QStringList linhas{QStringLiteral("***** STRING PARA VERIFICAÇÃO JUNTO AO CDL *****"),
                             QString(),
                             QString(),
                             QStringLiteral("*****  String de Envio  *****"),
                             linha,
                             QString(),
                             QStringLiteral("***** String de Retorno *****"),
                             recebida};
    const QString texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString caminho = plataforma::MapeiaCaminho(QLatin1String(kArquivoDiagnostico));
    // The folder must exist before the file is written, and the mapped path may lead to one not
    // yet created.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    plataforma::GravaArquivoAtomico(caminho, plataforma::ParaCp1252Substituindo(texto), 0600);
    // A file left by an older version keeps its permissions through the rewrite.
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The previous factory comes back to the caller, who can pass it in again to restore it.
TConsultaOperador::FabricaTemporizador TConsultaOperador::DefineTemporizador(FabricaTemporizador fabrica)
{
    return std::exchange(Fabrica(), std::move(fabrica));
}

ResultadoConsultaCDL TConsultaOperador::Consulta(TCheque& cheque, const QString& servico, const TParametrosCDL& params,
                                                 bool sintetica, const QString& cpfCnpjDigitado,
                                                 const QString& tipoPessoaDigitado, const MostraResposta& mostra)
{
    // The guarantee service needs the captured magnetic line, so a cheque without it is turned
    // away before the bureau is contacted.
    if (servico == QLatin1String(kServicoGarantia) && cheque.GetCmc7().trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Para Garantia de Cheque é necessário utilizar a opção de captura de cheques."),
                       mtInformacao);
        return ResultadoConsultaCDL::Recusado;
    }
    // The typed number and person type are taken together or not at all; a cheque that already has
    // a document keeps its own.
    if (cheque.GetCnpjCpf().trimmed().isEmpty()) {
        cheque.SetCnpjCpf(SoDigitos(cpfCnpjDigitado));
        cheque.SetTipoPessoa(tipoPessoaDigitado);
    }
    const std::unique_ptr<ITemporizadorEspera> espera = CriaTemporizador();
    TRespostaConsultaChequeCDL resposta;
    {
        // Works on the timer by reference, so the timer is created outside this block and outlives
        // it. The block also ends the consultation before the reply window opens.
        TConsultaChequeCDL consulta(*espera);
        consulta.ConsultaCheque(PreencheRequisicao(cheque, servico, params, sintetica), params, resposta);
        if (!resposta.Mensagem.isEmpty()) {
            MostraMensagem(QStringLiteral("Erro ao tentar consultar o cheque. \rMotivo: ") + resposta.Mensagem,
                           mtAlerta);
            // Asked while the consultation still exists, since it holds the sent and received
            // lines.
            PerguntaDiagnostico(consulta);
            // An error message can come with or without a completed consultation: with one the
            // cheque counts as refused, without one as not consulted.
            return resposta.Consultada ? ResultadoConsultaCDL::Recusado : ResultadoConsultaCDL::NaoFeita;
        }
    }
    // The reply is shown whatever the verdict, and the service is then recorded on the cheque even
    // if it was refused.
    const bool confirmada = mostra(resposta, cheque);
    cheque.SetServicoCDL(servico);
    // Any status other than S, an empty one included, counts as a refusal.
    const bool aceito = resposta.Status == QLatin1String("S");
    // The reply window shows the figures, not the verdict: Ok on a refused cheque would
    // otherwise take it out of the entry with nothing said.
    if (!aceito)
        MostraMensagem(QString::fromUtf8(kChequeRecusado), mtAlerta);
    return aceito && confirmada ? ResultadoConsultaCDL::Aceito : ResultadoConsultaCDL::Recusado;
}

} // namespace cdl
