/*
 * Carries the cancellation of a coupon across the gap between printer and database. The coupon's
 * number and the printer's counter are stored together under one operation name, and settling
 * compares that pair with the counter read now. When the printer did cancel, the database follows
 * in one transaction, and the mark is cleared last so that an interrupted settlement can be
 * repeated.
 */
#include "core/controle/CancelamentoEmCurso.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/MarcaEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <exception>

namespace {

const QString kOperacao = QStringLiteral("CANCELAMENTO");

bool CupomAtivoNoBanco(const QString& cupom)
{
    const TParamsEcf& p = *ParamsEcf();
    return DmPdvFisc()->VerificaCupomAtivo(cupom, Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4),
                                           p.LocalConfig.CODEMPRESA);
}

// The printer's document is read before the coupon's number is put back into the cache
// that keys the database's steps, and the cache is emptied afterwards whatever happened.
void CancelaNoBanco(const QString& cupom)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("NC"));
    TDmPdvFisc& banco = *DmPdvFisc();
    // Declared before the transaction guard and so destroyed after it: the cache still holds the
    // coupon while the guard ends, even when a step throws.
    struct LimpaCache {
        TZuvImp& impressora;
        ~LimpaCache() { impressora.cacheCOO.clear(); }
    } limpa{impressora};
    TGuardaTransacao transacao(banco);
    impressora.cacheCOO = cupom;
    banco.CancelaCupomBanco();
    banco.GravaDocumentoEmitido(documento);
    transacao.Confirma();
}

} // namespace

void MarcaCancelamentoEmCurso(const TCancelamentoEmCurso& cancelamento)
{
    if (cancelamento.cooAntes > 0)
        GravaMarcaEmCurso(kOperacao, {cancelamento.cupom, cancelamento.cooAntes});
}

void DesmarcaCancelamentoEmCurso()
{
    ApagaMarcaEmCurso(kOperacao);
}

TCancelamentoEmCurso CancelamentoEmCurso()
{
    const TMarcaEmCurso marca = LeMarcaEmCurso(kOperacao);
    return {marca.cupom, marca.coo};
}

bool ConcluiCancelamentoEmCurso()
{
    const TCancelamentoEmCurso marcado = CancelamentoEmCurso();
    if (marcado.cupom.isEmpty())
        return false;
    const int coo = ImpressoraFiscal()->RetornaNumeroCOO();
    if (coo <= 0)
        return false;
    // Marked at 120, a reading of 121 goes on to the database; any other positive reading drops
    // the mark and changes nothing there.
    if (coo != marcado.cooAntes + 1) {
        DesmarcaCancelamentoEmCurso();
        return false;
    }
    // A coupon no longer active was already cancelled in the database, so a repeated settlement
    // only clears the mark.
    if (CupomAtivoNoBanco(marcado.cupom)) {
        try {
            CancelaNoBanco(marcado.cupom);
        } catch (const std::exception& e) {
            MostraMensagem(
                QStringLiteral("A impressora cancelou o cupom %1, mas o cancelamento não foi gravado no banco "
                               "de dados.\rMotivo: %2")
                    .arg(marcado.cupom, TextoExcecao(e)),
                mtErro);
            return false;
        }
        // Runs after the commit and handles its own std::exception, so a failed export does not
        // keep the mark.
        ControlePDV()->ExportaCancelamento(false);
        MostraMensagem(
            QStringLiteral("O cancelamento do cupom %1, feito pela impressora, foi registrado.").arg(marcado.cupom),
            mtInformacao);
    }
    DesmarcaCancelamentoEmCurso();
    return true;
}
