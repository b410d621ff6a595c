// Settlement of receivable documents at the till: each document of the closing record
// written off, then the means of payment recorded once, all in the settlement's
// transaction.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/DocumentoReceber.h"
#include "data/sql/kit/Finalizacao.h"

#include <cmath>

namespace {

// Put before every reason that BaixaDocumentoReceber reports, including the errors it raises
// itself.
const QString kErroDocuRec = QStringLiteral("Ocorreu um erro durante a gravação da DocuRec\n");

// Ends in a blank so that the caller can append the rest of the sentence. Both values go in
// through a single arg call, so a document code that happened to contain "%2" would not be
// replaced by the type.
QString NomeDocumento(const TDocuRec& d)
{
    return QStringLiteral("O documento %1 (tipo %2) ").arg(d.GetCodDocto(), d.GetTipoDocto());
}

} // namespace

// Only an open document is settled, and only once: one settled meanwhile by another till
// stops the whole settlement.
void TDmFireBird::BaixaDocumentoReceber()
{
    // The whole body is inside the try, so a failure while reading the closing record or drawing
    // the order number reaches the caller in the same form as a failed statement.
    try {
        const sql::Finalizacao f = sql::DadosFinalizacao();
        // One call settles one document, the one the closing record returns at this moment;
        // settling several needs one call for each, with the record moved on in between.
        const TDocuRec* d = f.enc->GetDocuRec();
        if (!d)
            throw ErroBancoDados(QStringLiteral("Nenhum documento a liquidar."));
        // Drawn before the Movirec insert, which binds numeroOrdem_. The member is shared with
        // GravaPagamentoLiquidacao, which replaces it with numbers of its own.
        GeraNumeroOrdem(12, numeroOrdem_);
        // Testing the open state and changing it in one statement leaves no gap in which another
        // till could settle the document between a read and a write. The payment is added to what
        // was paid before: 30 paid and 70 now give 100, and a null counts as 0. The discount
        // replaces the stored one.
        auto q = CriaQuery(QStringLiteral(
            "update DocuRec set Situacao = '2', ValorDesc = :PValorDesc, ValorPago = COALESCE(ValorPago, 0) + :PValor "
            "where CodEmpresa = :PCodEmpresa and CodCliente = :PCodCliente and TipoDocto = :PTipoDocto and CodDocto = "
            ":PCodDocto and Situacao in ('1', '3', '5')"));
        // The document stores the discount without its sign, while the movement below keeps it as
        // it came: -5 is written as 5 here and as -5 in Movirec.
        q->DefineDouble(QStringLiteral("PValorDesc"), std::fabs(d->GetValorDesc()));
        q->DefineDouble(QStringLiteral("PValor"), d->GetValorDocto());
        q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
        q->DefineTexto(QStringLiteral("PCodCliente"), f.cliente);
        q->DefineTexto(QStringLiteral("PTipoDocto"), d->GetTipoDocto());
        q->DefineTexto(QStringLiteral("PCodDocto"), d->GetCodDocto());
        // No row changed means the document is no longer open or the key does not match. Raising
        // here keeps the movement from being written for a document that was not settled.
        if (q->Executa() != 1)
            throw ErroBancoDados(NomeDocumento(*d) + QStringLiteral("não está em aberto."));
        // Reached only after the document was written off. It records the same amount that was
        // added to ValorPago, so the movement and the document's paid total grow together.
        auto m = CriaQuery(QStringLiteral(
            "insert into Movirec (IdMovirec, CodDocto, Dt_Vencimento, ValorMov, ValorDesc, JurosMulta, TipoMov, "
            "CodEmpresa, CodCliente, Dt_Movimento, TipoDocto, DataHora, Usuario, NumOrd, CodOper, CodCartAnt, "
            "CodBancoAt, ContaCxa) values (GEN_ID(G_MOVIREC, 1), :PCodDocto, :PDtVencimento, :PValorMov, :PValorDesc, "
            ":PJurosMulta, '04', :PCodEmpresa, :PCodCliente, :PDtMovimento, :PTipoDocto, :PDataHora, :PUsuario, "
            ":PNumOrd, :PCodOper, '999', '9999', :PContaCxa)"));
        m->DefineTexto(QStringLiteral("PCodDocto"), d->GetCodDocto());
        m->DefineData(QStringLiteral("PDtVencimento"), d->GetDtVencimento());
        m->DefineDouble(QStringLiteral("PValorMov"), d->GetValorDocto());
        m->DefineDouble(QStringLiteral("PValorDesc"), d->GetValorDesc());
        m->DefineDouble(QStringLiteral("PJurosMulta"), d->GetJurosMulta());
        m->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
        m->DefineTexto(QStringLiteral("PCodCliente"), f.cliente);
        m->DefineData(QStringLiteral("PDtMovimento"), f.chaves.movimento);
        m->DefineTexto(QStringLiteral("PTipoDocto"), d->GetTipoDocto());
        // The stamp is built from the movement date and the closing record's settlement time, not
        // from the clock at the moment of the insert.
        m->DefineTexto(QStringLiteral("PDataHora"),
                       sql::CarimboMovimento(f.chaves.movimento, f.enc->GetHoraLiquidacao()));
        m->DefineTexto(QStringLiteral("PUsuario"), f.usuario);
        m->DefineTexto(QStringLiteral("PNumOrd"), numeroOrdem_);
        m->DefineTexto(QStringLiteral("PCodOper"), f.params->ParamEcf.CdOperLiqEcf);
        m->DefineTexto(QStringLiteral("PContaCxa"), f.params->ParamEcf.ContaCxaLiq);
        m->Executa();
    } catch (const std::exception& e) {
        throw ErroBancoDados(kErroDocuRec + TextoExcecao(e));
    }
}

// Runs once per settlement, whatever the number of documents, because the amounts in the closing
// record cover the whole payment. The means of payment are written first and the cash movements
// last, as these use totals held in members.
void TDmFireBird::GravaPagamentoLiquidacao()
{
    try {
        const sql::Finalizacao f = sql::DadosFinalizacao();
        const TEncerramento& enc = *f.enc;
        // Cash kept after change: 100 received with 20 returned gives 80. The subtraction is done
        // in cents so that no binary fraction is left in the result.
        vlrVendaVista_ = DeCentavos(EmCentavos(enc.GetVlrDinheiro()) - EmCentavos(enc.GetVlrTroco()));
        // Reset so that an amount from an earlier settlement cannot enter this one; it is read
        // again only after the calls below have run.
        vlrPreDatado_ = 0;
        GeraNumeroOrdem(12, numeroOrdem_);
        // Both kinds of cheque share one call, so it runs when either amount is present.
        if (sql::AcimaDeZero(enc.GetVlrCheque() + enc.GetVlrChPreDatado()))
            GravaCheques();
        if (sql::AcimaDeZero(enc.GetVlrConvenio()))
            GravaConvenios();
        if (sql::TemCartoes(enc))
            GravaCartoes();
        const QString nome = enc.GetCliente() ? enc.GetCliente()->GetNome() : QString();
        const QString historico = QStringLiteral("Recebimento ECF - Cliente ") + f.cliente + QLatin1Char('-') + nome;
        // The amounts are copied into the array here, so it must be built after the cheques,
        // agreements and cards are recorded; built earlier, it would hold the 0 just assigned to
        // vlrPreDatado_.
        const struct {
            QString conta;
            double valor;
        } lancamentos[] = {{f.params->ParamEcf.ContaCxaLiq, vlrVendaVista_},
                           {f.params->ParaFat.CtaCxaVdPre, vlrPreDatado_}};
        for (const auto& l : lancamentos) {
            // An account that is not configured or an amount that is not above zero produces no
            // movement. A payment of 80 in cash alone gives a single entry, on the settlement
            // account.
            if (l.conta.isEmpty() || !sql::AcimaDeZero(l.valor))
                continue;
            // A new number for each entry, so the two cash movements do not share one.
            GeraNumeroOrdem(12, numeroOrdem_);
            InsereMovimentoCaixa(historico, f.origem, QStringLiteral("C"), l.valor, l.conta);
        }
    } catch (const std::exception& e) {
        throw ErroBancoDados(QStringLiteral("Ocorreu um erro durante a liquidação do documento no banco!\nA liquidação "
                                            "não poderá ser encerrada corretamente:")
                             + TextoExcecao(e));
    }
}
