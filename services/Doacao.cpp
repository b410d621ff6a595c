/*
 * Records a donation and prints its receipt as one operation. ExecutaDoacao prepares the printer,
 * then inside a database transaction writes the cash movement, prints, writes the issued document
 * and commits, in that order. Paper cannot be rolled back, so the outcome depends on whether a
 * failure came before or after printing. The helpers report failure by throwing, which leaves the
 * transaction unconfirmed.
 */
#include "services/Doacao.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <stdexcept>

namespace {

void GravaMovimento(TZuvImp& impressora, TDmPdvFisc& banco, double valor)
{
    const TParamsEcf& p = *ParamsEcf();
    // The COO is read before the receipt prints: the movement names the last coupon.
    QString coo, data;
    impressora.RetornaCOO(coo);
    impressora.RetornaDataMovimento(data);
    banco.GravaMovimentoCaixa(HistoricoDoacao(coo, data), DocumentoOrigemDoacao(p.LocalConfig.PDV, coo), valor,
                              p.Farmacias.CONTACXADOACOES);
}

void ImprimeComprovante(TZuvImp& impressora, double valor)
{
    // Held until the function is left, by return or by exception, so operator input is blocked
    // just for the printing.
    const TBloqueioEntrada bloqueio;
    if (!impressora.EmiteRecebimento(impressora.recebimento, valor))
        throw std::runtime_error("Erro ao imprimir o comprovante de doação.");
}

} // namespace

bool ConfereValorDoacao(double valor)
{
    // Tested in whole cents, so an amount that comes to 0 cents is turned away even if the double
    // is above zero.
    if (EmCentavos(valor) > 0)
        return true;
    Informa(QStringLiteral("O valor da doação não pode ser menor ou igual a zero."));
    return false;
}

QString HistoricoDoacao(const QString& coo, const QString& dataMovimento)
{
    return QStringLiteral("REF. DOAÇÃO CUPOM ") + coo + QStringLiteral(" DO DIA ") + dataMovimento;
}

// The parts are joined without separators: till 001 and coupon 000123 give 56001000123.
QString DocumentoOrigemDoacao(const QString& pdv, const QString& coo)
{
    return QStringLiteral("56") + pdv + coo;
}

TResultadoDoacao ExecutaDoacao(double valor)
{
    const TParamsEcf& p = *ParamsEcf();
    TZuvImp& impressora = *ImpressoraFiscal();
    TDmPdvFisc& banco = *DmPdvFisc();
    impressora.PreparaRecebimento(p.Doacoes.CODTOTALNFISCDOACOES, p.Doacoes.DESCNFISCDOACOES,
                                  p.Doacoes.CODIGOFORMAPAGDOACOES, p.Doacoes.DESCRICAOFORMAPAGDOACOES);
    // Tells the two kinds of failure apart once the exception has been caught.
    bool impresso = false;
    QString falha;
    try {
        TGuardaTransacao transacao(banco);
        GravaMovimento(impressora, banco, valor);
        ImprimeComprovante(impressora, valor);
        // Set between printing and the next database step: a failure before this point may be
        // tried again, one after it may not.
        impresso = true;
        banco.GravaDocumentoEmitido(ReciboDaImpressora(valor));
        // Leaving the block without reaching this call rolls back both the movement and the
        // document row.
        transacao.Confirma();
        return TResultadoDoacao::Gravada;
    } catch (const std::exception& e) {
        falha = TextoExcecao(e);
    }
    // Shown after the rollback, so the operator never waits on a message holding the rows.
    if (!impresso) {
        Informa(QStringLiteral("Erro ao gravar a doação para a Entidade Filantrópica.\rMotivo: ") + falha);
        return TResultadoDoacao::NaoExecutada;
    }
    // Another try would print a second receipt for the same donation.
    const QString mensagem =
        QStringLiteral("A operação foi impressa, mas não foi gravada no banco de dados.\rMotivo: ") + falha;
    EscreveLog(mensagem);
    Alerta(mensagem);
    return TResultadoDoacao::NaoGravada;
}
