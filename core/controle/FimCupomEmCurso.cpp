#include "core/controle/FimCupomEmCurso.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/FechamentoAnotado.h"
#include "core/controle/MarcaEmCurso.h"
#include "core/controle/RegistraFechamento.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QThread>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

struct Fim {
    TFimCupom fim;
    const char* operacao; // the note's keys in VorpaneECF.Ini
    const char* nome;     // in the prepared part's description
    const char* aviso;    // told at the start that recorded it
};

const Fim kFins[] = {
    {TFimCupom::Fechamento, "FECHAMENTO", "FECHAMENTO",
     "O cupom %1 foi encerrado pela impressora antes da queda do caixa; seu encerramento foi gravado agora."},
    {TFimCupom::Cancelamento, "CANCELAMENTOABERTO", "CANCELAMENTO",
     "O cupom %1 foi cancelado pela impressora antes da queda do caixa; seu cancelamento foi gravado agora."},
};

const Fim& DadosDo(TFimCupom fim)
{
    return kFins[fim == TFimCupom::Fechamento ? 0 : 1];
}

// What follows the commit at the start: the export of a cancellation and the grand total
// (the printer counted the coupon's items either way). A failure there is told and the
// recorded end stays.
void AposGravacao(const Fim& f)
{
    try {
        if (f.fim == TFimCupom::Cancelamento)
            ControlePDV()->GravaExportacaoCancelamento();
        Funcoes()->GravaGT();
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
    }
}

// Closed or cancelled while open, the coupon is still the printer's last document: the
// counter stays on it, or moves one on for a printer that names the next document.
bool EncerradoNaImpressora(TZuvImp& impressora, int cooAtual, int cooNoPreparo)
{
    const int feitoEm = cooNoPreparo + (impressora.cooContaProximoDocumento ? 1 : 0);
    return cooNoPreparo > 0 && cooAtual == feitoEm && !impressora.ExisteCupomAberto();
}

// The printer's counter, or 0 (logged) when it does not tell it.
int CooParaConcluir(const QString& cupom)
{
    const int coo = ImpressoraFiscal()->RetornaNumeroCOO();
    if (coo <= 0)
        EscreveLog(QStringLiteral("Fim do cupom %1 pendente: a impressora não informou o COO.").arg(cupom));
    return std::max(coo, 0);
}

// Noted as done when the printer's answer was heard; otherwise judged by its counter. None
// when the printer does not tell its counter.
std::optional<bool> FeitoNaImpressora(const TMarcaEmCurso& marcado)
{
    if (marcado.feitaNaImpressora)
        return true;
    const int coo = CooParaConcluir(marcado.cupom);
    if (coo == 0)
        return std::nullopt;
    return EncerradoNaImpressora(*ImpressoraFiscal(), coo, marcado.coo);
}

// The export of a closing committed at the start, from its note: a failure there is told and
// the recorded closing stays.
void ExportaAnotado(const TMarcaEmCurso& marcado)
{
    try {
        ExportaFechamentoAnotado(marcado.cupom, marcado.dados);
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
    }
}

// A closing the printer made with nothing of it waiting in limbo: recorded from its note,
// unless the database holds it finalised already (its commit went through before the stop).
// The note stays for the next start when the database cannot take it now.
bool GravaFechamentoAnotado(const Fim& f, const TMarcaEmCurso& marcado)
{
    QString aviso;
    try {
        const int situacao = SituacaoFechamento(marcado.cupom);
        if (situacao == 2) {
            ApagaMarcaEmCurso(QLatin1String(f.operacao));
            return false;
        }
        // Cancelled since (the printer cancelled the closed coupon and the database took it):
        // a closing recorded now would stand over a sale the paper no longer holds.
        if (situacao == 3) {
            ApagaMarcaEmCurso(QLatin1String(f.operacao));
            EscreveLog(QStringLiteral("Encerramento anotado do cupom %1 descartado: o cupom está cancelado.")
                           .arg(marcado.cupom));
            return false;
        }
        // Nothing a later start could do better: said, and the note goes.
        const QString falta = situacao == 0 ? QStringLiteral("o banco de dados não tem esse cupom")
                                            : QStringLiteral("a anotação não traz os seus valores");
        if (situacao == 0 || marcado.dados.isEmpty()) {
            ApagaMarcaEmCurso(QLatin1String(f.operacao));
            MostraMensagem(QStringLiteral("O cupom %1 foi encerrado pela impressora, mas seu encerramento não pôde ser "
                                          "gravado: %2. Lance-o na retaguarda.")
                               .arg(marcado.cupom, falta),
                           mtErro);
            return false;
        }
        aviso = RegistraFechamentoAnotado(marcado.cupom, marcado.dados);
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("O cupom %1 foi encerrado pela impressora e seu encerramento ainda não foi "
                                      "gravado no banco de dados; ele será gravado no próximo início do sistema.\r"
                                      "Motivo: %2")
                           .arg(marcado.cupom, TextoExcecao(e)),
                       mtErro);
        return false;
    }
    ApagaMarcaEmCurso(QLatin1String(f.operacao));
    EscreveLog(aviso);
    AposGravacao(f);
    MostraMensagem(aviso, mtInformacao);
    return true;
}

bool Conclui(const Fim& f)
{
    const TMarcaEmCurso marcado = LeMarcaEmCurso(QLatin1String(f.operacao));
    if (marcado.cupom.isEmpty())
        return false;
    const std::optional<bool> feito = FeitoNaImpressora(marcado);
    if (!feito)
        return false;
    int resolvidas = 0;
    try {
        resolvidas = DmPdvFisc()->ResolveTransacoesPreparadas(DescricaoFimCupom(marcado.cupom, f.fim), *feito);
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("O fim do cupom %1 ficou pendente no banco de dados.\rMotivo: %2")
                           .arg(marcado.cupom, TextoExcecao(e)),
                       mtErro);
        return false;
    }
    if (*feito && resolvidas == 0 && f.fim == TFimCupom::Fechamento)
        return GravaFechamentoAnotado(f, marcado);
    ApagaMarcaEmCurso(QLatin1String(f.operacao));
    if (!*feito || resolvidas == 0)
        return false;
    const QString aviso = QString::fromUtf8(f.aviso).arg(marcado.cupom);
    EscreveLog(aviso);
    AposGravacao(f);
    if (f.fim == TFimCupom::Fechamento && !marcado.dados.isEmpty())
        ExportaAnotado(marcado);
    MostraMensagem(aviso, mtInformacao);
    return true;
}

// The common start of this till's descriptions.
QString PrefixoFimCupom()
{
    const TParamsEcf& p = *ParamsEcf();
    return QStringLiteral("VORPANE ECF EMPRESA %1 PDV %2 CUPOM ")
        .arg(p.LocalConfig.CODEMPRESA, Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4));
}

// This till's prepared ends that no note names: a note is cleared before the rollback that
// the printer's refusal calls for, and that rollback can fail (a server gone silent).
QStringList SemMarca()
{
    QStringList marcadas;
    for (const Fim& f : kFins) {
        const TMarcaEmCurso marcado = LeMarcaEmCurso(QLatin1String(f.operacao));
        if (!marcado.cupom.isEmpty())
            marcadas << DescricaoFimCupom(marcado.cupom, f.fim);
    }
    QStringList sem;
    const QString prefixo = PrefixoFimCupom();
    for (const QString& d : DmPdvFisc()->TransacoesEmLimbo())
        if (d.startsWith(prefixo) && !marcadas.contains(d))
            sem << d;
    return sem;
}

// Ends one by the printer: the coupon's number is the counter it was prepared at. The
// count resolved.
int ResolveSemMarca(const QString& descricao, int coo)
{
    const QString cupom = descricao.mid(PrefixoFimCupom().size()).section(u' ', 0, 0);
    const bool feito = EncerradoNaImpressora(*ImpressoraFiscal(), coo, cupom.toInt());
    const int resolvidas = DmPdvFisc()->ResolveTransacoesPreparadas(descricao, feito);
    EscreveLog(
        feito
            ? QStringLiteral("Transação pendente \"%1\" confirmada: a impressora encerrou o cupom.").arg(descricao)
            : QStringLiteral("Transação pendente \"%1\" desfeita: a impressora não encerrou o cupom.").arg(descricao));
    return resolvidas;
}

// Its own statements may attach a lost connection again, which calls it back.
bool varrendoLimbo = false;

} // namespace

QString DescricaoFimCupom(const QString& cupom, TFimCupom fim)
{
    return PrefixoFimCupom() + cupom + u' ' + QLatin1String(DadosDo(fim).nome);
}

bool PreparaFimCupom(TDmPdvFisc& banco, const QString& cupom, TFimCupom fim)
{
    const int coo = ImpressoraFiscal()->RetornaNumeroCOO();
    if (coo <= 0)
        return false;
    // Noted first: a till stopped right after the prepare must still find it.
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const QString dados =
        fim == TFimCupom::Fechamento && enc ? AnotaFechamento(*enc, ControlePDV()->GetOperador()) : QString();
    GravaMarcaEmCurso(QLatin1String(DadosDo(fim).operacao), {cupom, coo, dados});
    try {
        banco.PreparaTransacao(1, DescricaoFimCupom(cupom, fim));
    } catch (...) {
        DesmarcaFimCupom(fim);
        throw;
    }
    return true;
}

void DesmarcaFimCupom(TFimCupom fim)
{
    ApagaMarcaEmCurso(QLatin1String(DadosDo(fim).operacao));
}

QString OperacaoFimCupom(TFimCupom fim)
{
    return QLatin1String(DadosDo(fim).operacao);
}

// The printer's success was heard, so the prepared part is committed without asking the
// printer again (a document printed since would move the counter the start judges by).
bool GravaFechamentoCortado(const QString& cupom, bool daVenda)
{
    const Fim& f = DadosDo(TFimCupom::Fechamento);
    const int resolvidas = DmPdvFisc()->ResolveTransacoesPreparadas(DescricaoFimCupom(cupom, f.fim), true);
    if (resolvidas > 0) {
        EscreveLog(QStringLiteral("Encerramento do cupom %1, pendente no banco de dados, gravado ao voltar a conexão.")
                       .arg(cupom));
        AposGravacao(f);
    }
    int situacao = SituacaoFechamento(cupom);
    if (situacao == 1 && resolvidas == 0 && daVenda) {
        if (!RegistraFechamentoDaVenda(cupom))
            return false;
        EscreveLog(QStringLiteral("Encerramento do cupom %1 gravado de novo com a venda em memória.").arg(cupom));
        AposGravacao(f);
        situacao = 2;
    }
    if (situacao != 2)
        return false;
    if (LeMarcaEmCurso(QLatin1String(f.operacao)).cupom == cupom)
        ApagaMarcaEmCurso(QLatin1String(f.operacao));
    return true;
}

namespace {

// The settings file's failure told for the last cancellation's note: the writes after the
// cancellation (the grand total) fail the same way, and one cause is told once.
QString anotacaoRecusada;

// The note is what lets the next start settle a stop between the printer and the commit; a
// settings file that cannot take it must not keep an open coupon from being cancelled (at
// start-up nothing could be sold after it). The cancellation goes on in one phase, as on a
// printer without a counter, and the operator learns which file failed.
bool PreparaCancelamento(TDmPdvFisc& banco, const QString& cupom)
{
    anotacaoRecusada.clear();
    try {
        return PreparaFimCupom(banco, cupom, TFimCupom::Cancelamento);
    } catch (const plataforma::ErroIni& e) {
        anotacaoRecusada = TextoExcecao(e);
        EscreveLog(QStringLiteral("Cancelamento do cupom %1 sem anotação: %2").arg(cupom, TextoExcecao(e)));
        MostraMensagem(QStringLiteral("O arquivo de configuração %1 não pode ser gravado; o cupom será cancelado "
                                      "sem a anotação que protege o cancelamento de uma queda do caixa.\r%2")
                           .arg(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")), TextoExcecao(e)),
                       mtErro);
        return false;
    }
}

} // namespace

bool CancelaCupomNaImpressora(TDmPdvFisc& banco, bool cupomAberto)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!cupomAberto)
        return impressora.CancelaCupom();
    QString cupom;
    impressora.RetornaCOO(cupom);
    const bool preparado = PreparaCancelamento(banco, cupom);
    bool cancelou = false;
    try {
        cancelou = impressora.CancelaCupom();
    } catch (...) {
        if (preparado)
            DesmarcaFimCupom(TFimCupom::Cancelamento);
        throw;
    }
    if (!cancelou && preparado)
        DesmarcaFimCupom(TFimCupom::Cancelamento);
    return cancelou;
}

bool AnotacaoRecusadaAvisada(const QString& falha)
{
    return !anotacaoRecusada.isEmpty() && falha == anotacaoRecusada;
}

bool ConcluiFimCupomEmCurso()
{
    bool gravado = false;
    for (const Fim& f : kFins)
        gravado = Conclui(f) || gravado;
    return gravado;
}

int ResolveFimCupomSemMarca()
{
    if (varrendoLimbo || !DmPdvFisc() || !ImpressoraFiscal())
        return 0;
    // The printer is asked only from the user-interface thread, between its other calls.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [] { ResolveFimCupomSemMarca(); }, Qt::QueuedConnection);
        return 0;
    }
    const QScopedValueRollback guarda(varrendoLimbo, true);
    int resolvidas = 0;
    try {
        // Its prepared rows are what every item of the session meets first.
        if (const QString cortado = ControlePDV() ? ControlePDV()->GetCupomNaoGravado() : QString(); !cortado.isEmpty())
            GravaFechamentoCortado(cortado, false);
        const QStringList sem = SemMarca();
        if (sem.isEmpty())
            return 0;
        const int coo = CooParaConcluir(sem.join(u','));
        if (coo == 0)
            return 0;
        for (const QString& d : sem)
            resolvidas += ResolveSemMarca(d, coo);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Transações pendentes do caixa não resolvidas: ") + TextoExcecao(e));
    }
    return resolvidas;
}
