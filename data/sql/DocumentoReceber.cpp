/*
 * Writes a receivable into DocuRec and its movements into Movirec, and works out the values that
 * go into them. The caller fills a DocumentoReceber, for which EmpresaReceber, CodigoDocumento and
 * LiquidaNaHora can supply the company, the code and the settlement. InsereDocuRec then writes the
 * document alone, and each InsereMovirec call adds one movement, so a settled document needs a
 * second call. An ErroBanco from running either insert leaves as ErroBancoDados.
 */
#include "data/sql/DocumentoReceber.h"

#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/uDmFireBird.h"

namespace sql {

namespace {

// Rethrows a failed insert with the table's message in front of the reason, and passes on
// CausaConhecida, which the new exception would otherwise lose.
void Executa(Consulta& q, const QString& texto)
{
    try {
        q.Executa();
    } catch (const ErroBanco& e) {
        throw ErroBancoDados(ComSuporte(texto + e.mensagem()), e.CausaConhecida());
    }
}

} // namespace

QString EmpresaReceber()
{
    const QString empresa = ParamsEcf()->ParaWEB.EmpresaReceber;
    return empresa.isEmpty() ? ChavesDoPdv().empresa : empresa;
}

QString CodigoDocumento(const QString& base, int parcela)
{
    QString codigo;
    TDmFireBird::MontaCodigoDocumento(base, ChavesDoPdv().empresa, EmpresaReceber(), codigo);
    return codigo + QLatin1Char('-') + Funcoes()->LetraColuna(parcela);
}

QString CarimboMovimento(const QDate& movimento, const QTime& hora)
{
    // Two digits each for day, month, year, hour, minute and second: 14:05:09 ends the stamp with
    // 140509. The test is on validity, so a given midnight is kept and not replaced by the clock.
    return movimento.toString(QStringLiteral("ddMMyy"))
           + (hora.isValid() ? hora : Relogio().Agora().time()).toString(QStringLiteral("hh:mm:ss")).remove(u':');
}

bool LiquidaNaHora(const QDate& vencimento, const QDate& movimento)
{
    // An invalid QDate sorts before every valid one, so without the isValid test a document with
    // no due date would count as due. With a movement on the 10th, a due date on the 10th settles
    // and one on the 11th does not. Any setting other than N, an empty one included, allows it.
    return ParamsEcf()->ParaCad.LiquidarDocAVistaRec != u"N" && vencimento.isValid() && vencimento <= movimento;
}

void InsereDocuRec(TDmFireBird& dm, const Finalizacao& f, const DocumentoReceber& d)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into DocuRec (CodDocto, Dt_Vencimento, ValorDocto, Situacao, ValorPago, ValorDesc, ValorDevol, "
        "CodEmpresa, CodCliente, TipoDocto, Dt_Emissao, CodOper, NumOrd, CodMoeda, Ordem, CodBanco, CodCart, "
        "NumDocOrig, CodVendedor, ContaCxa, Observacao, TaxaRetencao, CodVinculo, CodFormaVinculo, CodPlanoVinculo, "
        "TipoVinculo) values (:PCodDocto, :PDtVencimento, :PValorDocto, :PSituacao, :PValorPago, :PValorDesc, 0, "
        ":PCodEmpresa, :PCodCliente, :PTipoDocto, :PDtEmissao, :PCodOper, :PNumOrd, '01', '', '9999', '999', "
        ":PNumDocOrig, :PCodVendedor, :PContaCxa, :PObservacao, :PTaxaRetencao, :PCodVinculo, :PCodFormaVinculo, "
        ":PCodPlanoVinculo, :PTipoVinculo)"));
    q->DefineTexto(QStringLiteral("PCodDocto"), d.codDocto);
    q->DefineData(QStringLiteral("PDtVencimento"), d.vencimento);
    q->DefineDouble(QStringLiteral("PValorDocto"), d.valor);
    // Situacao is 2 for a settled document and 1 for an open one. The next line follows the same
    // flag, so a valorPago left in an open document is written as 0.
    q->DefineTexto(QStringLiteral("PSituacao"), d.liquidado ? QStringLiteral("2") : QStringLiteral("1"));
    q->DefineDouble(QStringLiteral("PValorPago"), d.liquidado ? d.valorPago : 0.0);
    q->DefineDouble(QStringLiteral("PValorDesc"), d.valorDesc);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), d.empresa);
    q->DefineTexto(QStringLiteral("PCodCliente"), d.codCliente);
    q->DefineTexto(QStringLiteral("PTipoDocto"), d.tipoDocto);
    q->DefineData(QStringLiteral("PDtEmissao"), f.chaves.movimento);
    q->DefineTexto(QStringLiteral("PCodOper"), f.params->ParaRec.OpEntDocRec);
    q->DefineTexto(QStringLiteral("PNumOrd"), dm.NumeroOrdemAtual());
    q->DefineTexto(QStringLiteral("PNumDocOrig"), f.origem);
    q->DefineTexto(QStringLiteral("PCodVendedor"), f.vendedor);
    q->DefineTexto(QStringLiteral("PContaCxa"), d.contaDocumento);
    q->DefineTexto(QStringLiteral("PObservacao"), d.observacao);
    q->DefineDouble(QStringLiteral("PTaxaRetencao"), d.taxaRetencao);
    q->DefineTexto(QStringLiteral("PCodVinculo"), d.codVinculo);
    q->DefineTexto(QStringLiteral("PCodFormaVinculo"), d.codFormaVinculo);
    q->DefineTexto(QStringLiteral("PCodPlanoVinculo"), d.codPlanoVinculo);
    q->DefineTexto(QStringLiteral("PTipoVinculo"), d.tipoVinculo);
    Executa(*q, QStringLiteral("Ocorreu um erro durante a gravação da DocuRec\n"));
}

void InsereMovirec(TDmFireBird& dm, const Finalizacao& f, const DocumentoReceber& d, bool liquidacao)
{
    // The id comes from a Firebird generator, which a rollback does not wind back, so gaps in
    // IdMovirec are normal.
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into Movirec (IdMovirec, CodDocto, Dt_Vencimento, ValorMov, ValorDesc, JurosMulta, TipoMov, "
        "CodEmpresa, CodCliente, Dt_Movimento, TipoDocto, DataHora, Usuario, NumOrd, CodOper, CodCartAnt, "
        "CodBancoAt, ContaCxa) values (GEN_ID(G_MOVIREC, 1), :PCodDocto, :PDtVencimento, :PValorMov, :PValorDesc, "
        "0, :PTipoMov, :PCodEmpresa, :PCodCliente, :PDtMovimento, :PTipoDocto, :PDataHora, :PUsuario, :PNumOrd, "
        ":PCodOper, '999', '9999', :PContaCxa)"));
    q->DefineTexto(QStringLiteral("PCodDocto"), d.codDocto);
    // Only the entry may take a due date of its own; the settlement keeps the document's.
    const bool outraEntrada = !liquidacao && d.vencimentoEntrada.isValid();
    q->DefineData(QStringLiteral("PDtVencimento"), outraEntrada ? d.vencimentoEntrada : d.vencimento);
    // With valorEntrada 100, valorDesc 3 and valorLiquido 97, the entry row holds 100 with a
    // discount of 3 and the settlement row 97 with 0, so the fee is recorded once.
    if (liquidacao)
        q->DefineDouble(QStringLiteral("PValorMov"), d.valorLiquido);
    else
        q->DefineDouble(QStringLiteral("PValorMov"), d.valorEntrada);
    q->DefineDouble(QStringLiteral("PValorDesc"), liquidacao ? 0.0 : d.valorDesc);
    q->DefineTexto(QStringLiteral("PTipoMov"), liquidacao ? QStringLiteral("04") : QStringLiteral("01"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), d.empresa);
    q->DefineTexto(QStringLiteral("PCodCliente"), d.codCliente);
    q->DefineData(QStringLiteral("PDtMovimento"), f.chaves.movimento);
    q->DefineTexto(QStringLiteral("PTipoDocto"), d.tipoDocto);
    // No time is passed, so the stamp joins the movement's date to the clock's present time, even
    // when that date is an earlier day.
    q->DefineTexto(QStringLiteral("PDataHora"), CarimboMovimento(f.chaves.movimento));
    q->DefineTexto(QStringLiteral("PUsuario"), f.usuario);
    q->DefineTexto(QStringLiteral("PNumOrd"), dm.NumeroOrdemAtual());
    q->DefineTexto(QStringLiteral("PCodOper"), f.params->ParaRec.OpEntDocRec);
    q->DefineTexto(QStringLiteral("PContaCxa"), liquidacao ? d.contaLiquidacao : d.contaEntrada);
    Executa(*q, QStringLiteral("Ocorreu um erro durante a gravação da MoviRec\n"));
}

} // namespace sql
