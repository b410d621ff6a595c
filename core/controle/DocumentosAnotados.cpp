#include "core/controle/DocumentosAnotados.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/controle/DocumentoPendente.h"
#include "core/controle/LiquidacaoAnotada.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classSangriaSuprimento.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QThread>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace {

const QString kGravados =
    QStringLiteral("Documentos já impressos que faltavam no banco de dados foram gravados agora:");

// The message it shows lets events run, and one of them could ask for it again.
bool registrando = false;

// The rows as stored: filed under the day of the print, a receipt's payment on its last row.
QList<TDemaisDocumentos> Linhas(const TNotaDocumento& nota)
{
    QList<TDemaisDocumentos> linhas = nota.documentos;
    for (TDemaisDocumentos& linha : linhas)
        linha.DataMovimento = nota.dia;
    if (!linhas.isEmpty() && !nota.dados.meioPagamento.isEmpty()) {
        linhas.last().MeioPagamento = nota.dados.meioPagamento;
        linhas.last().ValorPagamento = nota.dados.valorPagamento;
    }
    return linhas;
}

// The cash record filed under its document's minute, the paper's, as its row is: the rows name
// the printer, the record does not, and the minute ties them (the till's payment-means report).
TSangriaSuprimento ComMinutoDoPapel(TSangriaSuprimento caixa, const QList<TDemaisDocumentos>& linhas)
{
    for (qsizetype i = linhas.size() - 1; i >= 0; --i)
        if (const QString minuto = MinutoDoDocumento(linhas.at(i).HoraFinalEmissao); !minuto.isEmpty()) {
            caixa.SetHora(minuto);
            break;
        }
    return caixa;
}

// A note whose rows committed before it could be taken away: its first row with a COO is in
// the database already (the rows and the cash record commit together).
bool JaGravada(TDmPdvFisc& banco, const QList<TDemaisDocumentos>& linhas)
{
    for (const TDemaisDocumentos& linha : linhas)
        if (linha.COO > 0)
            return banco.DocumentoEmitidoGravado(linha);
    return false;
}

// The rows are in: a note that stays is found recorded the next time (its first row is there)
// and only taken away then.
void Desanota(const QString& chave)
{
    try {
        ApagaNotaDocumento(chave);
    } catch (const std::exception& e) {
        EscreveLog(
            QStringLiteral("Documento anotado %1 gravado, mas a anotação ficou: %2").arg(chave, TextoExcecao(e)));
    }
}

// The printer's answer into the note: its rows, or no note when it issued nothing. A settings
// file that refuses leaves the counters from before the print, by which the next start judges.
void Reanota(const TNotaDocumento& nota)
{
    try {
        if (nota.documentos.isEmpty())
            ApagaNotaDocumento(nota.chave);
        else
            EscreveNotaDocumento(nota);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Documento anotado %1 impresso, mas a anotação não mudou: %2")
                       .arg(nota.chave, TextoExcecao(e)));
    }
}

QString Lista(const QStringList& itens)
{
    return QStringLiteral("\r- ") + itens.join(QStringLiteral("\r- "));
}

bool NaLinhaDaTela()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// A reading of the printer without its messages (what reads it goes on whatever it says);
// `falha` when the reading raises.
template <class T> T LeSemMensagens(const std::function<T(TZuvImp&)>& le, T falha)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const bool exibe = impressora.ExibeMensagens;
    impressora.ExibeMensagens = false;
    T valor = falha;
    try {
        valor = le(impressora);
    } catch (const std::exception&) {
        valor = falha;
    }
    impressora.ExibeMensagens = exibe;
    return valor;
}

// The printer's COO; 0 when it does not tell it.
int CooAgora()
{
    return LeSemMensagens<int>([](TZuvImp& impressora) { return CooDocumentoImpresso(impressora); }, 0);
}

// A COO of 0 that the printer said (a new printer), not a reading that failed: its COO's text,
// read afresh, names no document either. The demonstration printer answers 0 after a coupon.
bool CooZeroDito()
{
    return LeSemMensagens<bool>(
        [](TZuvImp& impressora) {
            if (EhImpressoraDemonstracao(impressora))
                return false;
            const QString guardado = impressora.cacheCOO;
            impressora.cacheCOO.clear();
            QString texto;
            impressora.RetornaCOO(texto);
            impressora.cacheCOO = guardado;
            bool numero = false;
            const int coo = texto.trimmed().toInt(&numero);
            return numero && coo <= (impressora.cooContaProximoDocumento ? 1 : 0);
        },
        false);
}

// The printer's clock, where its last document's time is its clock's: before a print, the
// time a print a stop cut is filed under. Invalid elsewhere, or when the printer does not tell.
QDateTime RelogioAntesDaImpressao()
{
    return LeSemMensagens<QDateTime>(
        [](TZuvImp& impressora) {
            if (!impressora.horaUltimoDocumentoDoRelogio)
                return QDateTime();
            const QDate dia = impressora.RetornaDataUltimoDocumento();
            QString hora;
            impressora.RetornaHoraUltimoDocumento(hora);
            return QDateTime(dia, QTime::fromString(hora, QStringLiteral("HH:mm:ss")));
        },
        QDateTime());
}

// Whether the printer tells its last document's date: some drivers read none, and the till's
// clock dates what they print. Date and time are read together, as the drivers expect them.
bool DataDoUltimoDocumentoLida()
{
    return LeSemMensagens<bool>(
        [](TZuvImp& impressora) {
            const bool lida = impressora.RetornaDataUltimoDocumento().isValid();
            QString hora;
            impressora.RetornaHoraUltimoDocumento(hora);
            return lida;
        },
        false);
}

// When a print a stop cut was made, where the printer cannot tell it at the start: its clock
// before the print where its last document's time is its clock's, the till's clock before the
// print where it tells no document's time at all; invalid where it tells the document's own.
QDateTime MomentoDaImpressao(const TNotaDocumento& nota)
{
    if (nota.relogioAntes.isValid())
        return nota.relogioAntes;
    return DataDoUltimoDocumentoLida() ? QDateTime() : nota.agoraAntes;
}

// A printer whose counter stood at 0 before the print (a new one) issued at most this many
// documents in it (a report in two copies, each after an X reading): a higher counter means
// the reading before the print failed, and nothing tells what the print issued.
constexpr int kDocumentosDeUmaImpressao = 4;

// The print cannot be judged: the operator is told to look at the paper, and the note goes.
void AvisaSemConferencia(const TNotaDocumento& nota)
{
    QString texto = QStringLiteral("A impressão de \"%1\" foi interrompida pela queda do caixa e a impressora "
                                   "não permite conferir se ela saiu: confira no papel.")
                        .arg(nota.dados.descricao);
    if (const QString liquidacao = DescricaoLiquidacaoAnotada(nota.dados.liquidacao); !liquidacao.isEmpty())
        texto += QStringLiteral("\r%1 depende desse recibo: se ele saiu, ela não foi gravada e deve ser lançada na "
                                "retaguarda; se não saiu, faça a liquidação de novo.")
                     .arg(liquidacao);
    EscreveLog(texto);
    MostraMensagem(texto, mtAlerta);
    Desanota(nota.chave);
}

// A note a stop cut between the printer's command and its answer, judged by the printer's
// counters now, before anything else printed: what the printer issued since the note. None
// while the printer does not tell its COO (the note waits for a start where it does), or
// when nothing can tell.
std::optional<TNotaDocumento> Julgada(TNotaDocumento nota)
{
    const int coo = CooAgora();
    if (nota.cooAntes > 0 && coo <= 0) {
        EscreveLog(QStringLiteral("Documento anotado %1 (%2) não conferido: a impressora não informou o COO.")
                       .arg(nota.chave, nota.dados.descricao));
        return std::nullopt;
    }
    // A new printer that still says 0 printed nothing.
    const bool nenhumDocumento = coo <= 0 && CooZeroDito();
    if (nota.cooAntes <= 0 && !nenhumDocumento && (coo <= 0 || coo > kDocumentosDeUmaImpressao)) {
        AvisaSemConferencia(nota);
        return std::nullopt;
    }
    const TImpressaoDocumentos impressao(nota.denominacao, nota.contador, nota.cooAntes, nota.numeroAntes);
    // From a counter at 0 the documents are the print's, as after a print that answered.
    nota.documentos = coo > nota.cooAntes ? impressao.Emitidos(nota.cooAntes <= 0) : QList<TDemaisDocumentos>();
    // Read now, the printer's clock, or the till's, would file them under the start's time.
    if (const QDateTime momento = nota.documentos.isEmpty() ? QDateTime() : MomentoDaImpressao(nota);
        momento.isValid()) {
        for (TDemaisDocumentos& d : nota.documentos) {
            d.DataFinalEmissao = momento.date();
            d.HoraFinalEmissao = momento.time().toString(QStringLiteral("HH:mm:ss"));
        }
    }
    nota.terminada = true;
    Reanota(nota);
    if (nota.documentos.isEmpty())
        EscreveLog(QStringLiteral("Documento anotado %1 (%2) não foi impresso.").arg(nota.chave, nota.dados.descricao));
    return nota;
}

// A refused print whose documents came out all the same: they are recorded as the paper
// holds them, so one issued without its amount takes neither the cash record nor the
// payment. What the operator is to be told of a cash document or a receipt so left; empty
// for the other documents.
QString RecusadoEmitido(TNotaDocumento& nota, bool semValor)
{
    if (!nota.dados.caixa && nota.dados.meioPagamento.isEmpty())
        return {};
    if (semValor) {
        nota.dados.caixa.reset();
        nota.dados.meioPagamento.clear();
        nota.dados.valorPagamento = 0.0;
        nota.dados.liquidacao.clear();
    }
    const QString coos = CoosDaNota(nota);
    const QString texto =
        QStringLiteral("A impressora recusou \"%1\", mas emitiu o documento%2.\r")
            .arg(nota.dados.descricao, coos.isEmpty() ? QString() : u' ' + coos)
        + (semValor ? QStringLiteral("Ele saiu sem o valor e fica registrado assim, vazio: a operação não foi "
                                     "registrada.")
                    : QStringLiteral("Ele saiu com o valor e fica registrado como está no papel."));
    EscreveLog(texto);
    return texto;
}

// The COO of the receipt a settlement's note was taken for: the last document its print issued.
// 0 when the printer told none.
int CooReciboDaNota(const TNotaDocumento& nota)
{
    for (auto d = nota.documentos.crbegin(); d != nota.documentos.crend(); ++d)
        if (d->COO > 0)
            return d->COO;
    return 0;
}

// What was recorded: the documents, and the settlements their receipts carried.
struct Gravados {
    QStringList documentos;
    QStringList liquidacoes;
};

// A settlement whose receipt a stop kept from printing: nothing of it exists.
QString LiquidacaoNaoImpressa(const TNotaDocumento& nota)
{
    const QString liquidacao = DescricaoLiquidacaoAnotada(nota.dados.liquidacao);
    return liquidacao.isEmpty() ? QString()
                                : liquidacao
                                      + QStringLiteral(" foi interrompida pela queda do caixa antes de o recibo ser "
                                                       "impresso: nada dela foi impresso nem gravado. Se for o caso, "
                                                       "faça a liquidação de novo.");
}

// Each note recorded in its turn; what was recorded, and the first failure. The documents of a
// settlement whose card was undone are recorded without a word: the undo told the operator
// that they are worth nothing and that the settlement was not made.
QString GravaEmOrdem(const QList<TNotaDocumento>& notas, Gravados& gravados)
{
    QStringList semCartao; // the receipts of such settlements
    for (const TNotaDocumento& nota : notas) {
        if (CartaoDaLiquidacaoDesfeito(nota.dados.liquidacao))
            semCartao << nota.chave;
        const bool avisada = semCartao.contains(nota.chave) || semCartao.contains(nota.dados.recibo);
        // A print that issued nothing has nothing to record.
        if (nota.documentos.isEmpty()) {
            if (const QString liquidacao = LiquidacaoNaoImpressa(nota); !liquidacao.isEmpty())
                gravados.liquidacoes << liquidacao;
            Desanota(nota.chave);
            continue;
        }
        try {
            QString liquidacao;
            switch (GravaDocumentoAnotado(nota, &liquidacao)) {
            case TGravacaoAnotada::Gravada:
                if (avisada)
                    EscreveLog(
                        QStringLiteral("Documento anotado %1 (%2) gravado.").arg(nota.chave, DescricaoGravada(nota)));
                else
                    gravados.documentos << DescricaoGravada(nota);
                break;
            case TGravacaoAnotada::JaGravada:
                EscreveLog(QStringLiteral("Documento anotado %1 (%2) já estava gravado.")
                               .arg(nota.chave, nota.dados.descricao));
                break;
            case TGravacaoAnotada::NaoGuardada:
                EscreveLog(QStringLiteral("Documento anotado %1 (%2) impresso; este banco de dados não o guarda.")
                               .arg(nota.chave, nota.dados.descricao));
                break;
            }
            if (!liquidacao.isEmpty())
                gravados.liquidacoes << liquidacao;
        } catch (const std::exception& e) {
            return TextoExcecao(e);
        }
    }
    return {};
}

// The operator told what was recorded, when anything was.
void AvisaGravados(const Gravados& gravados)
{
    QStringList partes;
    if (!gravados.documentos.isEmpty())
        partes << kGravados + Lista(gravados.documentos);
    partes << gravados.liquidacoes;
    if (partes.isEmpty())
        return;
    const QString texto = partes.join(u'\r');
    EscreveLog(texto);
    MostraMensagem(texto, mtInformacao);
}

} // namespace

// "COO 000012, 000013": the documents a print issued, empty when the printer tells no COO.
QString CoosDaNota(const TNotaDocumento& nota)
{
    QStringList coos;
    for (const TDemaisDocumentos& d : nota.documentos)
        if (d.COO > 0)
            coos << QString::number(d.COO).rightJustified(6, u'0');
    return coos.isEmpty() ? QString() : QStringLiteral("COO ") + coos.join(QStringLiteral(", "));
}

TImpressaoAnotada::TImpressaoAnotada(const QString& denominacao, TContadorDocumento contador,
                                     const TDadosAnotados& dados)
{
    ImpressoraFiscal()->documentoSemValor = false;
    const TImpressaoDocumentos antes(denominacao, contador);
    nota_.chave = ProximaChaveNota();
    nota_.denominacao = denominacao;
    nota_.contador = contador;
    nota_.cooAntes = antes.Coo();
    nota_.numeroAntes = antes.Numero();
    nota_.dia = Relogio().Hoje();
    nota_.relogioAntes = RelogioAntesDaImpressao();
    nota_.agoraAntes = Relogio().Agora();
    nota_.dados = dados;
    EscreveNotaDocumento(nota_);
}

QList<TDemaisDocumentos> TImpressaoAnotada::Emitidos(bool impresso)
{
    // What the refused print left open is ended first: the till can go on, and a document
    // the printer issues only as it ends is counted.
    if (!impresso)
        (void)EncerraDocumentoPendente();
    nota_.documentos =
        TImpressaoDocumentos(nota_.denominacao, nota_.contador, nota_.cooAntes, nota_.numeroAntes).Emitidos(impresso);
    nota_.terminada = true;
    if (!impresso && !nota_.documentos.isEmpty()) {
        semValor_ = std::exchange(ImpressoraFiscal()->documentoSemValor, false);
        relatoRecusa_ = RecusadoEmitido(nota_, semValor_);
    }
    Reanota(nota_);
    return nota_.documentos;
}

TGravacaoAnotada GravaDocumentoAnotado(const TNotaDocumento& nota, QString* liquidacao)
{
    // The settlement first: once the receipt's rows are in, its settlement is too.
    if (!nota.dados.liquidacao.isEmpty()) {
        const QString relato = RegistraLiquidacaoAnotada(nota.dados.liquidacao, CooReciboDaNota(nota));
        if (liquidacao)
            *liquidacao = relato;
    }
    TDmPdvFisc& banco = *DmPdvFisc();
    const QList<TDemaisDocumentos> linhas = Linhas(nota);
    TGravacaoAnotada gravacao = TGravacaoAnotada::JaGravada;
    if (!JaGravada(banco, linhas)) {
        gravacao = TGravacaoAnotada::Gravada;
        TGuardaTransacao transacao(banco);
        for (const TDemaisDocumentos& linha : linhas)
            banco.GravaDocumentoEmitido(linha);
        if (nota.dados.caixa && !banco.GravaSangria(ComMinutoDoPapel(*nota.dados.caixa, linhas))) {
            transacao.Desfaz();
            gravacao = TGravacaoAnotada::NaoGuardada;
        } else {
            transacao.Confirma();
        }
    }
    Desanota(nota.chave);
    return gravacao;
}

void RetiraLiquidacao(TNotaDocumento& nota)
{
    if (nota.dados.liquidacao.isEmpty())
        return;
    nota.dados.liquidacao.clear();
    try {
        EscreveNotaDocumento(nota);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Liquidação do documento anotado %1 não retirada da anotação: %2")
                       .arg(nota.chave, TextoExcecao(e)));
    }
}

void DesfazCartaoDaLiquidacao(TNotaDocumento& nota)
{
    if (nota.dados.liquidacao.isEmpty())
        return;
    nota.dados.liquidacao = LiquidacaoComCartaoDesfeito(nota.dados.liquidacao);
    try {
        EscreveNotaDocumento(nota);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Liquidação do documento anotado %1, cujo cartão foi desfeito, ainda anotada: %2")
                       .arg(nota.chave, TextoExcecao(e)));
    }
}

QString DescricaoGravada(const TNotaDocumento& nota)
{
    const QString coos = CoosDaNota(nota);
    return coos.isEmpty() ? nota.dados.descricao : nota.dados.descricao + QStringLiteral(" (") + coos + u')';
}

QString RegistraDocumentosAnotados()
{
    if (registrando || !DmPdvFisc() || !ImpressoraFiscal() || !NaLinhaDaTela())
        return {};
    const QScopedValueRollback guarda(registrando, true);
    QList<TNotaDocumento> notas;
    QString falha;
    for (const TNotaDocumento& nota : LeNotasDocumentos()) {
        if (nota.terminada)
            notas << nota;
        else
            falha = QStringLiteral("A impressão de \"%1\" foi interrompida; ela será conferida com a impressora ao "
                                   "iniciar o sistema.")
                        .arg(nota.dados.descricao);
    }
    if (!notas.isEmpty() && DmPdvFisc()->TransacaoAtiva())
        return QStringLiteral("Documentos já impressos aguardam o fim da transação em curso para ser gravados.");
    Gravados gravados;
    if (const QString erro = GravaEmOrdem(notas, gravados); !erro.isEmpty())
        falha = erro;
    AvisaGravados(gravados);
    if (!falha.isEmpty())
        EscreveLog(QStringLiteral("Documentos já impressos ainda não gravados: ") + falha);
    return falha;
}

TAdiaDocumentosAnotados::TAdiaDocumentosAnotados() : antes_(std::exchange(registrando, true)) {}

TAdiaDocumentosAnotados::~TAdiaDocumentosAnotados()
{
    registrando = antes_;
}

void ConcluiDocumentosAnotados()
{
    const QScopedValueRollback guarda(registrando, true);
    if (!DmPdvFisc() || !ImpressoraFiscal())
        return;
    QList<TNotaDocumento> notas;
    for (const TNotaDocumento& nota : LeNotasDocumentos()) {
        if (nota.terminada)
            notas << nota;
        else if (const std::optional<TNotaDocumento> julgada = Julgada(nota))
            notas << *julgada;
    }
    Gravados gravados;
    const QString falha = GravaEmOrdem(notas, gravados);
    AvisaGravados(gravados);
    if (!falha.isEmpty()) {
        const QString texto = QStringLiteral("Documentos já impressos ainda não foram gravados no banco de dados; "
                                             "continuam anotados e serão gravados assim que ele aceitar gravações.\r"
                                             "Motivo: ")
                              + falha;
        EscreveLog(texto);
        MostraMensagem(texto, mtErro);
    }
    // A settlement noted by an earlier version, whose receipt's note carries no figures.
    const QString operacao = LeOperacaoAnotada();
    if (operacao.isEmpty())
        return;
    const QString texto = operacao
                          + QStringLiteral(" foi interrompida pela queda do caixa antes de terminar e não foi gravada "
                                           "no banco de dados.\rConfira no papel se o recibo saiu: se saiu, lance a "
                                           "liquidação na retaguarda; se não saiu, faça a liquidação de novo.");
    EscreveLog(texto);
    MostraMensagem(texto, mtInformacao);
    try {
        ApagaOperacaoAnotada();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Operação interrompida avisada, mas ainda anotada: ") + TextoExcecao(e));
    }
}
