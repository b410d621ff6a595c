/*
 * Turns the library's result codes and the printer's status bits into a plain bool, showing the
 * messages on the way. TrataRetorno is the centre: ComandoComStatus adds a status check after a
 * success, Consulta applies it to queries, and ConcluiComando first asks the printer whether a
 * command with a lost reply took effect. ComandoNaoFiscal builds that proof from a counter read
 * before and after the command. CarregaDll loads the library, and PreparaOperacao then opens the
 * port and validates the printer.
 */
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classProduto.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/BitsStatus.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/RespostaPerdida.h"
#include "devices/kit/TextoCodigo.h"

namespace {

// Code 1 has no entry because TrataRetorno returns before looking up a text for it.
const TextoCodigo kTextosCodigo[] = {{0, "Erro de comunicação, a Função nao conseguiu enviar o comando"},
                                     {-1, "Erro de Execução da Função"},
                                     {-2, "Parâmetro inválido passado na função.!"},
                                     {-3, "Alíquota não programada no ECF. !"},
                                     {-4, "A Chave ou Valor no Registry não Foi Encontrado.!"},
                                     {-5, "Erro ao Abrir a Porta de Comunicação"},
                                     {-6, "Impressora desligada ou cabo de comunicação desconectado."},
                                     {-7, "Banco não encontrado ou não cadastrado no Registry"},
                                     {-8, " Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT."}};

QString MensagemCodigo(int codigo)
{
    return TextoDoCodigo(codigo, kTextosCodigo);
}

// From the highest value down; ST1 64 (little paper) and 2 (coupon open) give no text.
const BitStatus kBitsSt1[] = {{128, "Papel Acabou!!"},       {32, "Erro no Relogio!!"},
                              {16, "Impressora em Erro!!"},  {8, "Falta o ESC no comando!!"},
                              {4, "Nao existe o Comando!!"}, {1, "Parametro Errado!!"}};
const BitStatus kBitsSt2[] = {
    {128, "Parametro Invalido!!"},   {64, "MF Lotada!!"},
    {32, "Erro na Ram!!"},           {16, "Aliquota Nao Programada!!"},
    {8, "Nao cabe mais Aliquota!!"}, {4, "Canc. Nao Permitido!!"},
    {2, "CNPJ nao Programado!!"},    {1, "Comando Nao Executado!! - \rVerifique se a Impressora está Online."}};

} // namespace

TDaruma::TDaruma() : dorme_(DormidorReal()), daruma_(std::make_unique<TFuncoesDaruma>())
{
    CodSubstituicao = QStringLiteral("FF");
    CodNaoIncidencia = QStringLiteral("NN");
    CodIsencao = QStringLiteral("II");
    // Voucher and report lines are cut or padded to this width before they are sent.
    NumeroColunas = 48;
    RelatorioAliquotas = QStringLiteral("S");
    LeDadosReducaoZ = true;
}

// Defined here because unique_ptr needs the complete TFuncoesDaruma to delete it, and
// FuncoesDaruma.h provides it.
TDaruma::~TDaruma() = default;

void TDaruma::CarregaDll()
{
    // The notice is set before Carrega, so it is already in place if loading fails.
    daruma_->DefineAviso(AvisoPorExibeMensagem(*this));
    daruma_->Carrega(TextoFalhaCarregaBiblioteca(QStringLiteral("DARUMA32.DLL")));
    // Without parameters the log is switched off.
    const bool log = ParamsEcf() && ParamsEcf()->LocalConfig.LOG;
    (void)daruma_->RegistryLog(log ? "1" : "0");
}

bool TDaruma::PreparaOperacao()
{
    // The order matters: the printer is validated only once the port is open.
    return TrataRetorno(daruma_->AbrePortaSerial()) && ValidaImpressora();
}

// Any code but 1 gives false, even when the status read afterwards shows nothing wrong. With -2
// the status is read first, with its own messages, and then the text for the invalid parameter is
// shown.
bool TDaruma::TrataRetorno(std::optional<int> codigo)
{
    if (!codigo)
        return false; // the missing function was already reported
    if (*codigo == 1)
        return true;
    (void)VerificaStatus();
    const QString texto = MensagemCodigo(*codigo);
    if (!texto.isEmpty())
        ExibeMensagem(texto, mtErro, mrOk, mbOk);
    return false;
}

bool TDaruma::ComandoComStatus(std::optional<int> codigo)
{
    return TrataRetorno(codigo) && VerificaStatus();
}

bool TDaruma::VerificaStatus()
{
    int ack = 0, st1 = 0, st2 = 0;
    (void)daruma_->RetornoImpressora(&ack, &st1, &st2);
    if (ack == 21) {
        // The printer cannot go on: the program ends, and nothing may pass for done meanwhile.
        ExibeMensagem(QStringLiteral("Vorpane - ECF - Erro Fatal na Impressora"), mtInformacao, mrOk, mbOk);
        TerminaAplicacao();
        return false;
    }
    // With any other ack the status bytes are not interpreted and the result code alone decides.
    if (ack != 6)
        return true;
    QString mensagem;
    AcrescentaBits(mensagem, st1, kBitsSt1);
    // Little paper is announced but does not fail the command. With st1 = 66 (64 + 2) the notice
    // goes out, neither bit has a text in kBitsSt1, and with st2 = 0 the result is true.
    if (st1 & 64)
        MensagemStatus(4);
    AcrescentaBits(mensagem, st2, kBitsSt2);
    if (mensagem.size() < 2)
        return true;
    ExibeMensagem(mensagem, mtInformacao, mrOk, mbOk);
    return false;
}

// The buffer's content counts only when this returns true, so callers test the result before
// reading it.
bool TDaruma::Consulta(const std::function<std::optional<int>(char*)>& chamada, TBufferResposta& buffer)
{
    return TrataRetorno(chamada(buffer.Dados()));
}

// When the reply was lost and efetuado confirms the command, the result is true with no further
// status check or error text. Otherwise the code takes the normal path, which reports the failure.
// efetuado must therefore compare with something read before the command was sent.
bool TDaruma::ConcluiComando(std::optional<int> codigo, const std::function<bool()>& efetuado, const QString& passo,
                             bool comStatus)
{
    if (RespostaPerdida(codigo)) {
        if (EfetuadoApesarDaResposta(*this, efetuado, passo, DetalheCodigo(*codigo)))
            return true;
    }
    return comStatus ? ComandoComStatus(codigo) : TrataRetorno(codigo);
}

std::optional<int> TDaruma::LeGNF()
{
    // A failed reading would show messages through TrataRetorno, but here it only means there is
    // no counter to compare. nullopt keeps that apart from a real zero.
    TMensagensDesligadas silencio(*this);
    TBufferResposta gnf(6);
    bool ok = false;
    const int n = Consulta([this](char* b) { return daruma_->RetornaInformacao("28", b); }, gnf)
                      ? gnf.TextoSemBrancos().toInt(&ok)
                      : 0;
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool TDaruma::ComandoNaoFiscal(const std::function<std::optional<int>()>& comando, const QString& passo, bool comStatus)
{
    // Must be read before the command runs. If it was 41, a lost reply is accepted only when the
    // counter now reads 42 or more.
    const std::optional<int> antes = LeGNF();
    const std::optional<int> codigo = comando();
    return ConcluiComando(
        codigo,
        [&] {
            // Without the earlier reading there is nothing to compare, so the command stays
            // unconfirmed.
            const std::optional<int> depois = antes ? LeGNF() : std::nullopt;
            return depois && *depois > *antes;
        },
        passo, comStatus);
}

bool TDaruma::ItensNaFila() const
{
    // With 3 items and index 1, 3 > 2 means one is still waiting; at index 2, 3 > 3 is false.
    // VerificaGaveta does not check the drawer while this is true.
    return ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1;
}
