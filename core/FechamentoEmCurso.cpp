/*
 * Ties the printer's close of a coupon to a prepared database transaction through a stored mark.
 * PreparaFechamento writes the mark and then prepares; ConcluiFechamentoEmCurso reads it at the
 * next start, compares printer counters and has the database settle the work. Both name the
 * transaction with DescricaoFechamento, so company, till and coupon must give the same text in
 * both runs.
 */
#include "core/FechamentoEmCurso.h"

#include "core/Contexto.h"
#include "core/LogPassos.h"
#include "core/MarcaEmCurso.h"
#include "core/Mensagem.h"
#include "core/TextoExcecao.h"
#include "core/classFuncoesVorpane.h"
#include "core/classParamEcf.h"
#include "core/classZuvImp.h"
#include "core/uDmPdvFisc.h"

#include <exception>

namespace {

const QString kOperacao = QStringLiteral("FECHAMENTO");

} // namespace

QString DescricaoFechamento(const QString& cupom)
{
    // The settings and the shared routines must already be installed when this is called.
    const TParamsEcf& p = *ParamsEcf();
    return QStringLiteral("VORPANE ECF EMPRESA %1 PDV %2 CUPOM %3")
        .arg(p.LocalConfig.CODEMPRESA, Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4), cupom);
}

bool PreparaFechamento(TDmPdvFisc& banco, const QString& cupom)
{
    const int coo = ImpressoraFiscal()->RetornaNumeroCOO();
    if (coo <= 0)
        return false;
    // Noted first: a till stopped right after the prepare must still find it.
    GravaMarcaEmCurso(kOperacao, {cupom, coo});
    try {
        banco.PreparaTransacao(1, DescricaoFechamento(cupom));
    } catch (...) {
        // The mark is withdrawn so the next start does not try to settle a closing whose prepare
        // was reported as failed; the caller still gets the exception.
        DesmarcaFechamentoEmCurso();
        throw;
    }
    return true;
}

void DesmarcaFechamentoEmCurso()
{
    ApagaMarcaEmCurso(kOperacao);
}

bool ConcluiFechamentoEmCurso()
{
    const TMarcaEmCurso marcado = LeMarcaEmCurso(kOperacao);
    if (marcado.cupom.isEmpty())
        return false;
    TZuvImp& impressora = *ImpressoraFiscal();
    // If the mark holds 1520, the coupon counts as closed when the printer still answers 1520 and
    // has no coupon open; 1520 with a coupon open counts as not closed.
    const int coo = impressora.RetornaNumeroCOO();
    if (coo <= 0) {
        EscreveLog(QStringLiteral("Encerramento do cupom %1 pendente: a impressora não informou o COO.").arg(marcado.cupom));
        return false;
    }
    // The close is the coupon's last step on the printer: closed, it is still its last document.
    const bool fechado = coo == marcado.coo && !impressora.ExisteCupomAberto();
    int resolvidas = 0;
    try {
        resolvidas = DmPdvFisc()->ResolveTransacoesPreparadas(DescricaoFechamento(marcado.cupom), fechado);
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("O encerramento do cupom %1 ficou pendente no banco de dados.\rMotivo: %2")
                           .arg(marcado.cupom, TextoExcecao(e)),
                       mtErro);
        return false;
    }
    // Reached only when the database raised no exception, so the mark has served its purpose
    // whether the work was committed or rolled back.
    DesmarcaFechamentoEmCurso();
    // Zero resolved means no prepared closing was waiting under that name, so no message claims
    // one was recorded now.
    if (!fechado || resolvidas == 0)
        return false;
    EscreveLog(QStringLiteral("Encerramento do cupom %1 gravado na partida do caixa.").arg(marcado.cupom));
    MostraMensagem(QStringLiteral("O cupom %1 foi encerrado pela impressora antes da queda do caixa; "
                                  "seu encerramento foi gravado agora.")
                       .arg(marcado.cupom),
                   mtInformacao);
    return true;
}
