/*
 * Loads the library, opens the port and turns result codes and status bytes into messages and a
 * yes or no for the rest of the driver. Commands and queries pass their code to TrataRetorno or
 * ComandoComStatus, which call VerificaStatus where needed. When the status says a command was not
 * executed, the clock and the movement dates are read to explain why, and lendoMotivo_ stops that
 * reading from starting another status check. In reply-file mode the queries pick up their answer
 * with a second call.
 */
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/BitsStatus.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/TextoCodigo.h"

#include <QtCore/QScopeGuard>

namespace {

// Code 1 is absent because it means success and never reaches the message.
const TextoCodigo kTextosCodigo[] = {{0, "Erro de comunicação, a função não conseguiu enviar o comando!"},
                                     {-1, "Erro de execução da função!"},
                                     {-2, "Parâmetro inválido passado na função!"},
                                     {-3, "Alíquota não programada no ECF!"},
                                     {-4, "A Chave ou valor no registry não foi encontado!"},
                                     {-5, "Erro ao abrir a porta de comunicação!"},
                                     {-6, "Impressora desligada ou cabo de comunicação desconectado!"},
                                     {-7, "Banco não encontrado ou não cadastrado no Registry!"},
                                     {-8, "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT!"},
                                     {-27, "Status da impressora diferente de 6,0,0,0 (Ack, St1, St2 e St3)!"}};

QString MensagemCodigo(int codigo)
{
    return TextoDoCodigo(codigo, kTextosCodigo);
}

// From the highest value down; ST1 64 (little paper) and 2 (coupon open) give no text.
const BitStatus kBitsSt1[] = {{128, "Papel Acabou!!"},        {32, "Erro no Relogio!"},     {16, "Impressora em Erro!"},
                              {8, "Falta o ESC no comando!"}, {4, "Não existe o Comando!"}, {1, "Parâmetro Errado!"}};
// Bit 1 is left out because VerificaStatus handles it itself, adding a reason read from the
// printer.
const BitStatus kBitsSt2[] = {{128, "Parâmetro invalido!"},   {64, "MF Lotada!"},
                              {32, "Erro na Ram!"},           {16, "Aliquota não programada!"},
                              {8, "Não cabe mais aliquota!"}, {4, "Cancelamento não permitido!"},
                              {2, "CNPJ não programado!"}};

} // namespace

TBematech::TBematech() : TBematech(std::make_unique<TFuncoesBemafi>()) {}

// Takes ownership of the table, which lets a derived model supply one with other export names.
TBematech::TBematech(std::unique_ptr<TFuncoesBemafi> funcoes) : bemafi_(std::move(funcoes)), dorme_(DormidorReal())
{
    CodSubstituicao = QStringLiteral("FF");
    CodNaoIncidencia = QStringLiteral("NN");
    CodIsencao = QStringLiteral("II");
    LeDadosReducaoZ = true;
    // The printer answers the COO of the last document, not of the next one.
    cooContaProximoDocumento = false;
    // Its last document's date and time are its clock's (the MFD models read their journal).
    horaUltimoDocumentoDoRelogio = true;
}

// The table closes the port before the library goes.
TBematech::~TBematech() = default;

void TBematech::CarregaDll()
{
    // The notice handler goes in before loading, so that what fails to load can be reported.
    bemafi_->DefineAviso(AvisoPorExibeMensagem(*this));
    bemafi_->Carrega();
    // The closing function is given along with the opening one, so the table holds both ends of
    // the port.
    bemafi_->AbrePorta([this] { return TrataRetorno(bemafi_->AbrePortaSerial()); }, bemafi_->FechaPortaSerial);
}

bool TBematech::ModoArquivoRetorno() const
{
    // With no parameters loaded the mode counts as off.
    return ParamsEcf() && ParamsEcf()->LocalConfig.TERMINALSERVICE;
}

// Outside reply-file mode a 1 succeeds without reading the status. On a refusal the status is read
// first, so the printer's own complaint shows before the message of the code, and the answer is
// False whatever the status says.
bool TBematech::TrataRetorno(std::optional<int> codigo)
{
    if (!codigo)
        return false; // the missing function was already reported
    if (*codigo == 1)
        return ModoArquivoRetorno() ? VerificaStatus() : true;
    (void)VerificaStatus();
    AvisaCodigo(*codigo);
    return false;
}

void TBematech::AvisaCodigo(int codigo)
{
    const QString texto = MensagemCodigo(codigo);
    if (!texto.isEmpty())
        ExibeMensagem(texto, mtErro, mrOk, mbOk);
}

bool TBematech::ComandoComStatus(std::optional<int> codigo)
{
    // An empty code does not equal 1, so it falls through to TrataRetorno and answers False there.
    if (codigo == 1 && !ModoArquivoRetorno())
        return VerificaStatus();
    return TrataRetorno(codigo);
}

bool TBematech::VerificaStatus()
{
    // The reason of a refused command reads the printer, whose own checks must not
    // decode the status again.
    if (lendoMotivo_)
        return true;
    int ack = 0, st1 = 0, st2 = 0;
    (void)bemafi_->RetornoImpressora(&ack, &st1, &st2);
    // The end of the program is requested, not immediate, so the False still has to reach the
    // caller.
    if (ack == 21) {
        ExibeMensagem(QStringLiteral("Vorpane - ECF - Erro Fatal na Impressora"), mtInformacao, mrOk, mbOk);
        TerminaAplicacao();
        return false;
    }
    if (ack != 6)
        return true;
    QString mensagem;
    AcrescentaBits(mensagem, st1, kBitsSt1);
    if (st1 & 64)
        MensagemStatus(4);
    AcrescentaBits(mensagem, st2, kBitsSt2);
    // The reason is asked for only under this bit, since it costs three more readings of the
    // printer.
    if (st2 & 1)
        mensagem += QStringLiteral("Comando não executado! \r") + MotivoComandoNaoExecutado() + QStringLiteral("\r\n");
    // Only collected text makes the check fail. ST1 64 alone triggers MensagemStatus but leaves
    // the text empty and answers True; ST1 128 adds its text and answers False.
    if (mensagem.size() <= 1)
        return true;
    ExibeMensagem(mensagem, mtInformacao, mrOk, mbOk);
    return false;
}

QString TBematech::MotivoComandoNaoExecutado()
{
    QDateTime relogio;
    QString movimento, ultimaReducao;
    {
        lendoMotivo_ = true;
        // Clears the flag however the block is left, even by an exception; left set, it would make
        // later status checks answer True without looking.
        const auto fim = qScopeGuard([this] { lendoMotivo_ = false; });
        relogio = LeDataHoraImpressora();
        RetornaDataMovimento(movimento);
        RetornaDataMovimentoUltimaReducao(ultimaReducao);
    }
    try {
        const QDate dataMovimento = LeDataBr(movimento);
        // The clock carries no seconds. With a movement of 10/05, a clock at 00:10 on 11/05 is
        // past 23:59 and means a pending reduction, while 23:59 on 10/05 is not. An unreadable
        // date raises ErroConversao and ends in the general text below.
        if (relogio.isValid() && relogio > QDateTime(dataMovimento, QTime(23, 59)))
            return QStringLiteral("Verifique redução Z pendente.");
        if (LeDataBr(ultimaReducao.trimmed()) == dataMovimento)
            return QStringLiteral("Redução Z já foi emitida.");
    } catch (const ErroConversao&) {
    }
    // The printer answered: it is online, and what it refused it refused in its present state.
    return QStringLiteral("A impressora não aceitou o comando no estado em que está.");
}

void TBematech::LeRetorno(TBufferResposta& buffer)
{
    // Outside reply-file mode the buffer keeps what the query itself wrote.
    if (ModoArquivoRetorno())
        (void)bemafi_->LeArquivoRetorno(buffer.Dados());
}

bool TBematech::Consulta(const std::function<std::optional<int>(char*)>& chamada, TBufferResposta& buffer)
{
    // The buffer is refilled only after an accepted code, and a refused query leaves the caller
    // with False and the message already shown.
    if (!TrataRetorno(chamada(buffer.Dados())))
        return false;
    LeRetorno(buffer);
    return true;
}

bool TBematech::LeRelogio(QString& textoData, QString& textoHora)
{
    TBufferResposta data(6), hora(6);
    if (!TrataRetorno(bemafi_->DataHoraImpressora(data.Dados(), hora.Dados())))
        return false;
    textoData = data.Texto();
    textoHora = hora.Texto();
    // Thirteen characters hold date, comma and time, as in "100524,143015". In normal mode this
    // buffer stays blank and the texts read above stand.
    TBufferResposta arquivo(13);
    LeRetorno(arquivo);
    if (!arquivo.TextoSemBrancos().isEmpty()) {
        textoData = arquivo.Texto().section(u',', 0, 0);
        textoHora = arquivo.Texto().section(u',', 1);
    }
    return true;
}

QDateTime TBematech::LeDataHoraImpressora()
{
    QString textoData, textoHora;
    // TrataRetorno has already dealt with a failed call, so the unreadable-clock notice is kept
    // for replies that arrive but do not parse.
    if (!LeRelogio(textoData, textoHora))
        return {};
    const QString dataBr = DataComBarras(textoData);
    // Seconds are dropped: "143015" becomes 14:30.
    const QTime horario = QTime::fromString(textoHora.left(4), QStringLiteral("HHmm"));
    try {
        const QDate dia = LeDataBr(dataBr);
        // A time shorter than 4 characters or out of range is treated like a bad date: the user is
        // told and an invalid value is returned.
        if (textoHora.left(4).size() == 4 && horario.isValid())
            return QDateTime(dia, horario);
    } catch (const ErroConversao&) {
    }
    AvisaRelogioIlegivel(*this);
    return {};
}
