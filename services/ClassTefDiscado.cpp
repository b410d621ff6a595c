/*
 * Carries card, cheque, cancellation, administrative and payment requests to a manager program
 * through files, and keeps an unfinished transaction recoverable on disk. Operations that talk to
 * a manager take a guard and have the index checked before the private helpers run, because those
 * dereference the manager's folders unchecked. Transacao is the common path: it sends the request,
 * waits for the status file and enters the response loop, which tells approved, refused and
 * abandoned apart. The reply lands in shared fields that the next reading clears, so callers must
 * use them before starting another operation. The marker file decides whether anything is pending.
 */
#include "services/ClassTefDiscado.h"

#include "closing/kit/EsperaFila.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "services/ArquivosTefDiscado.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using namespace tefdiscado;

namespace {

// Milliseconds, the unit the timer's Aguarda is given here.
constexpr int kSegundo = 1000;
// Used both for the wait until a request is taken and for the wait for a status, so changing it
// changes both.
constexpr int kTentativas = 8;
// Milliseconds between the undo notice and the deletion of the response file in
// NaoConfirmaTransacaoTef.
constexpr int kPausaDesfeita = 3000;

// Also the message when the earlier request was not taken or the new one could not be written, not
// only when the status file fails to come.
const QString kInativo = QStringLiteral("Gerenciador não está ativo");

} // namespace

// A null timer is replaced by the event-driven one, so temporizador_ can be used everywhere
// without a check.
TTefDiscado::TTefDiscado(std::unique_ptr<ITemporizadorEspera> temporizador)
    : temporizador_(temporizador ? std::move(temporizador) : std::make_unique<TTemporizadorEventos>())
{
}

TTefDiscado::~TTefDiscado() = default;

// ---- the exchange ------------------------------------------------------------------

// A request still in the folder is one the manager has not read yet (often the previous
// sale's CNF); writing over it would lose it.
bool TTefDiscado::RequisicaoTomada(int bandeira)
{
    // The index must already be known to be valid: PastasGerenciador is dereferenced without a
    // test here and in the other private helpers.
    const QString requisicao = ArquivoRequisicao(*PastasGerenciador(bandeira));
    // Waits at most 8 x 1000 ms = 8 s and stops as soon as the file is gone. The test after the
    // loop looks once more, so a request taken during the last second still counts.
    for (int i = 0; i < kTentativas && Existe(requisicao); ++i)
        temporizador_->Aguarda(kSegundo);
    if (!Existe(requisicao))
        return true;
    EscreveLog(QStringLiteral("A requisição anterior não foi retirada pelo gerenciador: ") + requisicao);
    MensagemOperador = kInativo;
    return false;
}

// Returns true only when the request reached the manager's folder; it says nothing about the
// manager having read it, which AguardaStatus finds out.
bool TTefDiscado::CopiaRequisicao(const QString& texto, int bandeira, bool copiaHiperLink)
{
    const TPastasGerenciador pastas = *PastasGerenciador(bandeira);
    if (!RequisicaoTomada(bandeira))
        return false;
    // A status left by an earlier request would be taken by AguardaStatus as the answer to this
    // one, so it goes before the request is written.
    Apaga(ArquivoStatus(pastas));
    const QByteArray dados = plataforma::ParaCp1252Substituindo(texto);
    // When the preparation file cannot be written, the method stops before the manager sees
    // anything.
    if (!GravaAtomico(ArquivoPreparacao(), dados))
        return false;
    // The result depends on this write alone; a failed extra copy to the HiperLink folder does not
    // make the request count as unsent.
    const bool enviada = GravaAtomico(ArquivoRequisicao(pastas), dados);
    if (enviada && copiaHiperLink && QDir().mkpath(PastaHiperLink()))
        GravaAtomico(PastaHiperLink() + QStringLiteral("/INTPOS.001"), dados);
    Apaga(ArquivoPreparacao());
    if (!enviada)
        MensagemOperador = kInativo;
    return enviada;
}

// Looks at once and then after each one-second wait, eight looks in all. It must follow a
// successful CopiaRequisicao, which removed any older status file.
bool TTefDiscado::AguardaStatus(int bandeira)
{
    const QString status = ArquivoStatus(*PastasGerenciador(bandeira));
    // The 8 is written into the text and does not follow kTentativas; change the two together.
    EscreveLog(QStringLiteral("Realizando 8 tentativas para verificar se o arquivo ") + status
               + QStringLiteral(" existe."));
    for (int i = 0; i < kTentativas; ++i) {
        if (Existe(status)) {
            MensagemOperador = QStringLiteral("Gerenciador Ativo");
            // The status is consumed on sight, so one answer cannot serve two requests.
            Apaga(status);
            return true;
        }
        temporizador_->Aguarda(kSegundo);
    }
    MensagemOperador = kInativo;
    return false;
}

// Sends an ATV and waits for its status file; an unknown index is answered with false before any
// file is touched. It holds no guard, so operations already under way can call it.
bool TTefDiscado::Ativo(int bandeira)
{
    if (!PastasGerenciador(bandeira))
        return false;
    const bool enviada = CopiaRequisicao(RequisicaoAtv(Relogio().Agora().time()), bandeira);
    // The receipt and message of an earlier reply are dropped here, so a caller that still needs
    // them must read them before asking whether the manager is active.
    MensagemOperador.clear();
    Comprovante.clear();
    if (!enviada) {
        MensagemOperador = kInativo;
        return false;
    }
    return AguardaStatus(bandeira);
}

// Repeating the notice until the manager comes back would hold the till for good: the
// operator may give up, which sends nothing and leaves any marker for the pending check.
bool TTefDiscado::LacoGerenciadorAtivo(int bandeira)
{
    QCoreApplication::processEvents();
    // Each round sends a new ATV and may take about 16 s: up to 8 s for the earlier request to be
    // taken and 8 s for the status. If the previous ATV still lies in the folder, the round ends
    // after the first 8 s.
    while (!Ativo(bandeira)) {
        // Any answer other than yes, including a closed dialog, counts as giving up.
        if (ExibeMensagem(QStringLiteral("Gerenciador padrão não está ativo\rDeseja tentar novamente?"), mtConfirmacao,
                          mbSimNao)
            != mrSim)
            return false;
    }
    return true;
}

// ---- the response ------------------------------------------------------------------

void TTefDiscado::LimpaResposta()
{
    MensagemOperador.clear();
    Comprovante.clear();
    Identificacao.clear();
    Cupom.clear();
    Valor = 0.0;
    NomeRede.clear();
    TipoTransacao.clear();
    NumeroDocumento.clear();
    Hora.clear();
    Finalizacao.clear();
    // Any value but 0 means not approved; 9 keeps a reply that was never read from passing as an
    // approval.
    StatusTransacao = 9;
}

void TTefDiscado::AplicaResposta(const TResposta& r)
{
    Identificacao = r.identificacao;
    Cupom = r.cupom;
    Valor = r.valor;
    StatusTransacao = r.status;
    NomeRede = r.rede;
    TipoTransacao = r.tipoTransacao;
    NumeroDocumento = r.documento;
    // A response without a date leaves Data as it was, since LimpaResposta does not reset it
    // either.
    if (r.data)
        Data = *r.data;
    Hora = r.hora;
    Finalizacao = r.finalizacao;
    Comprovante = r.comprovante;
    MensagemOperador = r.mensagem;
}

// With -1 the manager is not known, as in the pending check: a backup names it, or else the first
// folder holding a response. If neither gives an existing file the result is Recusada at once, so
// the pending check does not wait for a response nobody will write.
TTefDiscado::Leitura TTefDiscado::LeRespostaTef(int bandeira, const QString& identificacao)
{
    LimpaResposta();
    if (bandeira == -1) {
        const std::optional<int> restaurada = RestauraBackup();
        bandeira = restaurada ? *restaurada : LocalizaResposta();
        if (bandeira == -1 || !Existe(ArquivoResposta(*PastasGerenciador(bandeira))))
            return Leitura::Recusada;
    }
    return AguardaResposta(bandeira, identificacao.trimmed());
}

// Waiting without end would hold the till for good: after three minutes without a matching
// response the operator chooses, and giving up keeps the marker so the pending check
// settles it later.
TTefDiscado::Leitura TTefDiscado::AguardaResposta(int bandeira, const QString& identificacao)
{
    const QString resposta = ArquivoResposta(*PastasGerenciador(bandeira));
    for (int esperas = 1;; ++esperas) {
        if (Existe(resposta)) {
            // This pause also paces the loop: without it a file that is still incomplete would be
            // read again and again with no delay, using up the 180 polls in a moment.
            temporizador_->Aguarda(kSegundo);
            if (LeArquivoResposta(bandeira, identificacao))
                break;
        } else {
            QCoreApplication::processEvents();
            temporizador_->Aguarda(kSegundo);
        }
        if (esperas < kEsperasResposta)
            continue;
        if (ExibeMensagem(QStringLiteral("O gerenciador TEF não respondeu.\rDeseja continuar aguardando?"),
                          mtConfirmacao, mbSimNao)
            != mrSim) {
            EscreveLog(QStringLiteral("Espera pela resposta TEF abandonada pelo operador."));
            return Leitura::Abandonada;
        }
        // The loop's increment makes this 1 again, so saying yes grants another full 180 polls
        // before the next question.
        esperas = 0;
    }
    QCoreApplication::processEvents();
    const bool aprovada = StatusTransacao == 0;
    EscreveLog(aprovada ? QStringLiteral("Transação foi aprovada.") : QStringLiteral("Transação não foi aprovada."));
    return aprovada ? Leitura::Aprovada : Leitura::Recusada;
}

// True once a whole response answering `identificacao` was read into the reply fields.
bool TTefDiscado::LeArquivoResposta(int bandeira, const QString& identificacao)
{
    const QString resposta = ArquivoResposta(*PastasGerenciador(bandeira));
    const std::optional<QByteArray> bytes = LeArquivo(resposta);
    // An unreadable file counts as not there yet: the caller polls again instead of refusing the
    // transaction.
    if (!bytes)
        return false;
    const QString texto = plataforma::DeCp1252(*bytes);
    // An incomplete file is left in place, because the manager may still be writing it; the next
    // poll reads it afresh.
    if (!ArquivoInteiro(texto)) {
        EscreveLog(QStringLiteral("Resposta TEF ainda incompleta: ") + resposta);
        return false;
    }
    const TResposta r = LeResposta(texto, Relogio().Hoje());
    for (const QString& linha : r.linhasLidas)
        EscreveLog(QStringLiteral("Lendo linha TEF: ") + linha);
    for (const QString& aviso : r.avisos)
        EscreveLog(aviso);
    // A response to some other request is deleted, otherwise every later poll would find the same
    // wrong file and the right one could not be told apart.
    if (!MesmaIdentificacao(identificacao, r)) {
        EscreveLog(QStringLiteral("Campos não são idênticos. vIdentificacao = ") + r.identificacao
                   + QStringLiteral(" e cIdentificacao = ") + identificacao);
        Apaga(resposta);
        temporizador_->Aguarda(kSegundo);
        return false;
    }
    // The backup is written before the fields are filled, so an approval is already on disk when
    // the caller learns of it. Refused responses are kept as well; once their marker is gone, the
    // next pending check deletes them.
    GravaBackup(bandeira, *bytes);
    AplicaResposta(r);
    return true;
}

// ---- files kept in the base folder -------------------------------------------------

void TTefDiscado::GravaBackup(int bandeira, const QByteArray& resposta)
{
    if (!QDir().mkpath(plataforma::CaminhoBase(QStringLiteral("BKPTEF")))) {
        EscreveLog(QStringLiteral("Não foi possível criar a pasta BKPTEF."));
        return;
    }
    GravaAtomico(ArquivoBackup(bandeira), resposta);
}

// Puts the first backup found, in the order 1 to 3, back into its manager's folder and returns
// that index. The backup takes precedence over whatever response the folder holds, and it stays on
// disk until ApagaBackup.
std::optional<int> TTefDiscado::RestauraBackup()
{
    for (int n = 1; n <= 3; ++n) {
        const QString backup = ArquivoBackup(n);
        if (!Existe(backup))
            continue;
        const QString resposta = ArquivoResposta(*PastasGerenciador(n));
        Apaga(resposta);
        QCoreApplication::processEvents();
        const std::optional<QByteArray> bytes = LeArquivo(backup);
        if (!bytes || !GravaAtomico(resposta, *bytes))
            EscreveLog(QStringLiteral("Não foi possível restaurar ") + backup);
        return n;
    }
    return std::nullopt;
}

// The lowest index wins when several folders hold a response; -1 means none does.
int TTefDiscado::LocalizaResposta() const
{
    for (int n = 1; n <= 3; ++n)
        if (Existe(ArquivoResposta(*PastasGerenciador(n))))
            return n;
    return -1;
}

void TTefDiscado::ApagaBackup()
{
    for (int n = 1; n <= 3; ++n)
        Apaga(ArquivoBackup(n));
}

// The file is empty because only its existence is tested. A false result must stop the operation,
// since a transaction without a marker would not be found after a crash.
bool TTefDiscado::CriaMarcador()
{
    return GravaAtomico(Marcador(), QByteArray());
}

void TTefDiscado::ApagaMarcador()
{
    Apaga(Marcador());
}

void TTefDiscado::ApagaResposta(int bandeira)
{
    Apaga(ArquivoResposta(*PastasGerenciador(bandeira)));
}

// ---- operations --------------------------------------------------------------------

bool TTefDiscado::Pendente()
{
    // Without a marker any backup is a leftover, for example of a refused sale, and is deleted.
    // Starting an operation through this check therefore also clears old backups that could later
    // be restored in place of the new response.
    if (!Existe(Marcador())) {
        MensagemOperador = QStringLiteral("Não Existe Transação Pendente");
        ApagaBackup();
        Comprovante.clear();
        return false;
    }
    const Leitura leitura = LeRespostaTef(-1, QString());
    if (leitura == Leitura::Aprovada) {
        // Hands over the network, document and value just read, so this must come after the
        // reading and before anything clears the fields.
        GuardaPendente(NomeRede, NumeroDocumento, Valor);
        return true;
    }
    // An abandoned wait is deliberately not handled here: it returns false too, but its marker
    // stays.
    if (leitura == Leitura::Recusada) {
        EscreveLog(QStringLiteral("Nenhuma transação TEF aprovada aguarda confirmação; o marcador foi apagado."));
        ApagaMarcador();
    }
    return false;
}

// Recusada also covers a request that could not be sent and a status that never came; in those
// cases the reply fields are not cleared, because LeRespostaTef is not reached.
TTefDiscado::Leitura TTefDiscado::Transacao(int bandeira, const QString& identificacao, const QString& requisicao,
                                            bool copiaHiperLink)
{
    if (!CopiaRequisicao(requisicao, bandeira, copiaHiperLink) || !AguardaStatus(bandeira))
        return Leitura::Recusada;
    return LeRespostaTef(bandeira, identificacao);
}

// Builds the CNF, or with desfaz the NCN, from the response in the manager's folder. Pendente must
// run first, since it restores that file from the backup.
std::optional<QString> TTefDiscado::RequisicaoPendente(int bandeira, bool desfaz)
{
    const std::optional<QByteArray> bytes = LeArquivo(ArquivoResposta(*PastasGerenciador(bandeira)));
    if (!bytes) {
        MensagemOperador = QStringLiteral("Arquivo de Resposta Não Encontrado");
        return std::nullopt;
    }
    return RequisicaoConfirmacao(plataforma::DeCp1252(*bytes), desfaz);
}

// The guard is a named local so that it lasts until the return, covering the whole wait in which
// events are handled.
bool TTefDiscado::GerenciadorAtivo(int bandeira)
{
    const TOperacaoTef operacao(*this, "GerenciadorAtivo");
    return operacao.Livre() && Ativo(bandeira);
}

bool TTefDiscado::TransacaoPendente()
{
    const TOperacaoTef operacao(*this, "TransacaoPendente");
    return operacao.Livre() && Pendente();
}

// Answers false without sending a request or taking the guard.
bool TTefDiscado::RecargaCelularTef()
{
    return false;
}

// An empty text means the manager can be used. The range is checked first because the index
// selects an entry of the table below.
QString TTefDiscado::MotivoSemGerenciador(int bandeira) const
{
    if (bandeira < 1 || bandeira > 3)
        return QStringLiteral("A administradora não indica um gerenciador TEF (Bandeira %1): a Bandeira 1 é o "
                              "gerenciador Dial, 2 o Disc e 3 o HiperTEF.")
            .arg(bandeira);
    const TParamsEcf& p = *ParamsEcf();
    struct Gerenciador {
        const char* nome;
        bool ligado;
        const char* coluna; // ParamECF's, on table files
        const char* chave;  // [TEF]'s, elsewhere
    };
    // The order must follow the manager index: 2 reads entry 1, the Disc. A new manager needs its
    // row here and a wider range check above.
    const Gerenciador gerenciadores[] = {{"Dial", p.Tef.USAGERENCDIAL, "GerencDial", "USAGERENCDIAL"},
                                         {"Disc", p.Tef.USAGERENCDISC, "GerencDisc", "USAGERENCDISC"},
                                         {"HiperTEF", p.Tef.HIPERTEF, "HiperTEF", "HIPERTEF"}};
    const Gerenciador& g = gerenciadores[bandeira - 1];
    if (g.ligado)
        return {};
    // On table files the back office's ParamECF switches the managers, over the settings file.
    const QString onde = p.Conexao.DATABASE.toUpper() == QLatin1String("DBF")
                             ? QStringLiteral("ParamECF.%1 \"S\" nas tabelas da retaguarda").arg(g.coluna)
                             : QStringLiteral("[TEF] %1=S no VorpaneECF.Ini").arg(g.chave);
    // For index 1 the last part names ParamECF.GerencDial when DATABASE is DBF in any letter case,
    // and the key USAGERENCDIAL of [TEF] otherwise.
    return QStringLiteral("O gerenciador TEF %1 (Bandeira %2) não está ligado neste caixa. Para ligá-lo: %3.")
        .arg(QLatin1String(g.nome))
        .arg(bandeira)
        .arg(onde);
}

bool TTefDiscado::ExecutaTransacaoTef(int bandeira, const QString& identificacao, const QString& cupom, double valor)
{
    const TOperacaoTef operacao(*this, "ExecutaTransacaoTef");
    if (!operacao.Livre() || !PastasGerenciador(bandeira))
        return false;
    EscreveLog(QStringLiteral("Início da função de Realização de Transação."));
    // Checked ahead of the other conditions so that the operator is told why the sale cannot
    // start; the conditions below return without a message from here.
    if (!RequisicaoTomada(bandeira)) {
        MostraMensagemTef(MensagemOperador, QStringLiteral("CRT"), true);
        return false;
    }
    // The order matters: the marker comes last, so an empty identification, a pending transaction
    // or an operator who gives up leaves no new marker behind.
    if (identificacao.trimmed().isEmpty() || Pendente() || !LacoGerenciadorAtivo(bandeira) || !CriaMarcador())
        return false;
    // Removes a leftover response, which the loop could otherwise pick up before the manager
    // answers this sale.
    ApagaResposta(bandeira);
    const Leitura leitura =
        Transacao(bandeira, identificacao, RequisicaoCrt(identificacao, cupom, valor), bandeira == 3);
    MostraMensagemTef(MensagemOperador, QStringLiteral("CRT"), false);
    // Only a refusal removes the marker. An abandoned wait also returns false to the caller, but
    // the manager may still approve the sale, so the marker has to stay.
    if (leitura == Leitura::Recusada)
        ApagaMarcador();
    return leitura == Leitura::Aprovada;
}

bool TTefDiscado::ConsultaChequeTef(int bandeira, const QString& identificacao, const QString& cupom, double valor,
                                    const QString& tipoPessoa, const QString& cpfCnpj, const QDate& dataCheque,
                                    const QString& banco, const QString& agencia, const QString& digAgencia,
                                    const QString& conta, const QString& digConta, const QString& numCheque,
                                    const QString& digCheque)
{
    const TOperacaoTef operacao(*this, "ConsultaChequeTef");
    // No ATV is sent first, unlike the card sale: a manager that is not running shows itself
    // through the missing status file, and the marker is then removed as for a refusal.
    if (!operacao.Livre() || !PastasGerenciador(bandeira) || Pendente() || !CriaMarcador())
        return false;
    ApagaResposta(bandeira);
    const TDadosCheque cheque{tipoPessoa, cpfCnpj, dataCheque, banco,     agencia,
                              digAgencia, conta,   digConta,   numCheque, digCheque};
    const Leitura leitura = Transacao(bandeira, identificacao, RequisicaoChq(identificacao, cupom, valor, cheque));
    // A consultation that only authorises needs no confirmation.
    if (MensagemOperador.contains(QLatin1String("AUTORIZACAO")))
        ApagaMarcador();
    MostraMensagemTef(MensagemOperador, QStringLiteral("CHQ"), false);
    if (leitura == Leitura::Recusada)
        ApagaMarcador();
    return leitura == Leitura::Aprovada;
}

bool TTefDiscado::CancelaTransacaoTef(int bandeira, const QString& identificacao, double valor, const QString& rede,
                                      const QString& documento, const QDate& data, const QString& hora)
{
    const TOperacaoTef operacao(*this, "CancelaTransacaoTef");
    if (!operacao.Livre() || !PastasGerenciador(bandeira))
        return false;
    // Built before the pending check and the marker, so an identification that cannot be used ends
    // here with no file changed.
    const std::optional<QString> requisicao = RequisicaoCnc(identificacao, valor, rede, documento, data, hora);
    if (!requisicao) {
        EscreveLog(QStringLiteral("Cancelamento TEF recusado: identificação não numérica ") + identificacao);
        return false;
    }
    if (Pendente() || !CriaMarcador())
        return false;
    ApagaResposta(bandeira);
    // These values last only if the request fails or no status comes; otherwise LeRespostaTef
    // clears them and the response fills them again.
    NomeRede = rede;
    NumeroDocumento = documento;
    Valor = valor;
    // The response is matched against the following identification, not the one passed in. The
    // dereference relies on the early return above for a non-numeric identification.
    const Leitura leitura = Transacao(bandeira, *IdentificacaoSeguinte(identificacao), *requisicao);
    MostraMensagemTef(MensagemOperador, QStringLiteral("NCN"), false);
    if (leitura == Leitura::Recusada) {
        ApagaBackup();
        ApagaMarcador();
    }
    return leitura == Leitura::Aprovada;
}

// The marker stays in both outcomes: an approved administrative transaction is ended by
// its dialog, a refused one by the next pending check.
bool TTefDiscado::ModuloAdministrativoTef(int bandeira, const QString& identificacao)
{
    const TOperacaoTef operacao(*this, "ModuloAdministrativoTef");
    if (!operacao.Livre() || !PastasGerenciador(bandeira) || identificacao.trimmed().isEmpty())
        return false;
    ApagaResposta(bandeira);
    // No marker of its own exists yet, so giving up in the loop leaves nothing for a later check
    // to settle.
    if (Pendente() || !LacoGerenciadorAtivo(bandeira))
        return false;
    // Needed a second time because Pendente may have put a refused backup back into this folder,
    // and that file would be there before the manager's answer.
    ApagaResposta(bandeira);
    if (!CriaMarcador())
        return false;
    const Leitura leitura = Transacao(bandeira, identificacao, RequisicaoAdm(identificacao));
    if (!MensagemOperador.isEmpty())
        MostraMensagemTef(MensagemOperador, QStringLiteral("ADM"), false);
    return leitura == Leitura::Aprovada;
}

bool TTefDiscado::PagamentosDiversosTef(int bandeira, const QString& identificacao)
{
    const TOperacaoTef operacao(*this, "PagamentosDiversosTef");
    if (!operacao.Livre() || !PastasGerenciador(bandeira) || Pendente() || !CriaMarcador())
        return false;
    const Leitura leitura = Transacao(bandeira, identificacao, RequisicaoPag(identificacao));
    MostraMensagemTef(MensagemOperador, QStringLiteral("PAG"), false);
    // As in the card sale, false can mean refused, with the marker gone, or abandoned, with the
    // marker kept.
    if (leitura == Leitura::Recusada)
        ApagaMarcador();
    return leitura == Leitura::Aprovada;
}

// No answer is awaited: the manager acts on a CNF without writing a response. A CNF that
// cannot be sent leaves the transaction pending, so it is not lost.
bool TTefDiscado::ConfirmaTransacaoTef(int bandeira)
{
    const TOperacaoTef operacao(*this, "ConfirmaTransacaoTef");
    if (!operacao.Livre() || !PastasGerenciador(bandeira) || !LacoGerenciadorAtivo(bandeira))
        return false;
    // Also restores the response file from the backup, from which the CNF is then built.
    if (!Pendente()) {
        ApagaBackup();
        return false;
    }
    const std::optional<QString> requisicao = RequisicaoPendente(bandeira, false);
    if (!requisicao || !CopiaRequisicao(*requisicao, bandeira))
        return false;
    // Cleaning up starts only after the CNF is written. If the program stops once the marker is
    // gone, the remaining backup is deleted by the next pending check and the transaction is not
    // taken up again.
    ApagaResposta(bandeira);
    ApagaMarcador();
    ApagaBackup();
    return true;
}

// The marker goes only once the NCN is out, so an undo that could not be sent is tried
// again by the next pending check.
bool TTefDiscado::NaoConfirmaTransacaoTef(int bandeira)
{
    const TOperacaoTef operacao(*this, "NaoConfirmaTransacaoTef");
    if (!operacao.Livre())
        return false;
    if (!Pendente()) {
        ApagaBackup();
        return false;
    }
    // The caller may not know the manager, as after a restart. This works only after Pendente,
    // which has put any backup back into its folder.
    if (bandeira == -1)
        bandeira = LocalizaResposta();
    if (!PastasGerenciador(bandeira))
        return false;
    if (!Existe(ArquivoResposta(*PastasGerenciador(bandeira)))) {
        MensagemOperador = QStringLiteral("Arquivo de Resposta Não Encontrado");
        return false;
    }
    // Giving up here keeps marker, backup and response, so the undo can be tried again.
    if (!LacoGerenciadorAtivo(bandeira))
        return false;
    const std::optional<QString> requisicao = RequisicaoPendente(bandeira, true);
    // With no request to send, keeping the marker would make every later check report the same
    // transaction, and ExecutaTransacaoTef refuses to start a sale while one is pending.
    if (!requisicao) {
        EscreveLog(QStringLiteral("NCN não enviado: a transação pendente não tem comprovante."));
        ApagaMarcador();
        return false;
    }
    if (!CopiaRequisicao(*requisicao, bandeira))
        return false;
    ApagaMarcador();
    ApagaBackup();
    MostraMensagemTef(QStringLiteral("Última transação TEF foi cancelada."), QStringLiteral("NCN"), true);
    QCoreApplication::processEvents();
    temporizador_->Aguarda(kPausaDesfeita);
    // The response file goes last, after the notice and a pause of 3 s; by then the marker is
    // gone, so it no longer makes anything pending.
    ApagaResposta(bandeira);
    return true;
}
