/*
 * Runs the reversal from start to finish: it makes sure the programme's object exists, asks for
 * the coupon, has the authorisation reversed, and then records that in a transaction of its own.
 * The database is touched only after the outside reversal succeeded.
 */
#include "closing/operador/EstornoFarmaciaPopular.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"

void EstornoFarmaciaPopular()
{
    // Created on first use and installed in the context, because the calls below reach it through
    // FarmaciaPopular().
    if (!FarmaciaPopular())
        Contexto().InstalaFarmaciaPopular(CriaFarmaciaPopular());
    const QString cupom = DialogosFechamento::InformaEstorno.Abre();
    // An empty coupon means there is nothing to reverse. The test comes first, so the programme is
    // not called for it.
    if (cupom.isEmpty() || !FarmaciaPopular()->EstornaAutorizacao(cupom))
        return;
    // The authorisation is already reversed by now, so an exception here concerns the database
    // record alone. It is told as a recording error, and the return skips the success message.
    try {
        TGuardaTransacao transacao(*DmPdvFisc());
        DmPdvFisc()->CancelaFarmaciaPopular(ControlePDV()->GetCodEmpresa(),
                                            Funcoes()->PreencheZeros(ParamsEcf()->LocalConfig.PDV, 4), cupom);
        transacao.Confirma();
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Erro ao Gravar o Estorno. \rMotivo: ") + TextoExcecao(e), mtInformacao);
        return;
    }
    MostraMensagem(TextoEstornoRealizado(cupom), mtInformacao);
}

// The programme's reversal undoes its authorisation only: the coupon stays as printed and
// the receivable the sale left for the programme's agreement stays open, for the back
// office to settle.
QString TextoEstornoRealizado(const QString& cupom)
{
    return QStringLiteral("Estorno realizando com Sucesso.\r\rAtenção...\rO estorno desfez a autorização do programa "
                          "Farmácia Popular, mas o cupom %1 não foi cancelado e o financeiro gerado para o convênio "
                          "do programa (a parcela do Ministério da Saúde) não foi cancelado.\rAvisar ao setor "
                          "financeiro; a devolução de mercadoria, se houver, é lançada na retaguarda.")
        .arg(cupom);
}
