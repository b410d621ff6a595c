// The closing row of a finalised coupon and, for hand-typed instalments, the instalment
// row of its sale order.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/Finalizacao.h"

namespace {

// Yields the instalment list only when a receivable exists, is flagged as typed and holds a list;
// otherwise null. GravaEncerramento sizes the statement from it, and both binding functions ask it
// again, so the columns named and the parameters bound agree as long as all of them go through
// this one test. An empty list is not null: it adds no instalment columns but still blanks
// CODPRAZO.
const TColParcelas* ParcelasDigitadas(const TEncerramento& enc)
{
    const TReceber* receber = enc.GetReceber();
    if (!receber || !receber->GetDigitado() || !receber->GetParcelas())
        return nullptr;
    return receber->GetParcelas();
}

// An empty string stands for both a sale without a receivable and a receivable without a payment
// condition, so the caller can bind the result without a null check.
QString CodPrazoReceber(const TEncerramento& enc)
{
    const TReceber* receber = enc.GetReceber();
    return receber && receber->GetCondPag() ? receber->GetCondPag()->GetCodigo() : QString();
}

// The statement's assignments in their fixed order; the conditional ones only when the
// sale has what they record.
QStringList ColunasEncerra(const TEncerramento& enc, const TParamsEcf& p, int parcelas)
{
    // Each name serves twice: as the column and, with a P in front, as its parameter. A name added
    // here therefore needs a matching bind in DefineValoresEncerra or, if it is conditional, in
    // DefineCondicionaisEncerra.
    QStringList c{QStringLiteral("CODCLIENTE"),
                  QStringLiteral("CODIGOOPERADOR"),
                  QStringLiteral("MAQUINA"),
                  QStringLiteral("CRO"),
                  QStringLiteral("FLAG"),
                  QStringLiteral("VLRDINHEIRO"),
                  QStringLiteral("VLRCHEQUE"),
                  QStringLiteral("VLRTROCOCH"),
                  QStringLiteral("VLRRECEBER"),
                  QStringLiteral("VLRCHPREDATADO"),
                  QStringLiteral("VLRTROCOCHPREDATADO"),
                  QStringLiteral("VLRCONVENIO"),
                  QStringLiteral("VLRCARTAO"),
                  QStringLiteral("VLRTICKET"),
                  QStringLiteral("VLRCREDITO"),
                  QStringLiteral("VLRFINANCEIRA"),
                  QStringLiteral("VLRFINLIQ"),
                  QStringLiteral("VLRDESCONTO"),
                  QStringLiteral("VLRACRESCIMO"),
                  QStringLiteral("VLRTROCO"),
                  QStringLiteral("CODPRAZO"),
                  QStringLiteral("CODEMPRESADAV"),
                  QStringLiteral("CODDAV")};
    // The same comparison with "S" picks the binds in DefineCondicionaisEncerra. The two must
    // change together, or the statement names parameters that get no value.
    const bool posto = p.ParamEcf.UsaPosto == u"S";
    if (posto)
        c << QStringLiteral("VLRCARTAFRETE") << QStringLiteral("VLRCHTROCO");
    // Agreements and cards share this column, so it is added once for either; naming it per kind
    // would assign it twice in one UPDATE when a sale has both.
    if (sql::TemConvenios(enc) || sql::TemCartoes(enc))
        c << QStringLiteral("CONVENIO");
    if (sql::TemConvenios(enc))
        c << QStringLiteral("MATRICULA") << QStringLiteral("CONVENIADO");
    // CODVENDEDOR is the counterpart of the two columns above: a statement carries either that
    // pair or the seller, never both.
    if (!posto)
        c << QStringLiteral("CODVENDEDOR");
    // Numbers start at 1 and are not padded: two instalments add DT_PARC1, VLRPARC1, DT_PARC2 and
    // VLRPARC2. ParcPedC uses two-digit names instead, so the suffixes are not interchangeable.
    for (int n = 1; n <= parcelas; ++n)
        c << QStringLiteral("DT_PARC%1").arg(n) << QStringLiteral("VLRPARC%1").arg(n);
    c << QStringLiteral("OBSERVACAO");
    return c;
}

// Change counts as cheque change only when the parameter allows it and a cheque amount was really
// paid. With the parameter at "S", a cheque of 50 and change of 5 give 5; a cheque of 0 gives 0
// whatever the change. It serves ordinary and pre-dated cheques alike, each with its own amount
// and change.
double TrocoCheque(const TParamsEcf& p, double valorCheque, double troco)
{
    return p.ParamEcf.PermiteTrocoCheque == u"S" && sql::AcimaDeZero(valorCheque) ? troco : 0.0;
}

// Binds the columns that ColunasEncerra adds unconditionally, including OBSERVACAO, which stands
// last in the statement. Binding is by name, so the order here is free. The closing and the
// parameters in the Finalizacao are dereferenced unchecked and must be set.
void DefineValoresEncerra(sql::Consulta& q, const sql::Finalizacao& f)
{
    const TEncerramento& enc = *f.enc;
    const TParamsEcf& p = *f.params;
    // Without a till controller there is no operator to ask; the null is carried down and the
    // operator code is bound as an empty string.
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    QString cro;
    ImpressoraFiscal()->RetornaCRO(cro);
    // Puts the P prefix on in one place, so "CRO" binds PCRO, matching the "=:P" that
    // GravaEncerramento writes into the statement.
    auto texto = [&q](const char* coluna, const QString& v) {
        q.DefineTexto(QStringLiteral("P") + QLatin1String(coluna), v);
    };
    auto valor = [&q](const char* coluna, double v) { q.DefineDouble(QStringLiteral("P") + QLatin1String(coluna), v); };
    texto("CODCLIENTE", f.cliente);
    texto("CODIGOOPERADOR", operador ? operador->GetCodigo() : QString());
    texto("MAQUINA", f.chaves.maquina);
    texto("CRO", cro);
    texto("FLAG", QStringLiteral("S"));
    valor("VLRDINHEIRO", enc.GetVlrDinheiro());
    valor("VLRCHEQUE", enc.GetVlrCheque());
    valor("VLRTROCOCH", TrocoCheque(p, enc.GetVlrCheque(), enc.CalculaTrocoCheque()));
    valor("VLRRECEBER", enc.GetVlrReceber());
    valor("VLRCHPREDATADO", enc.GetVlrChPreDatado());
    valor("VLRTROCOCHPREDATADO", TrocoCheque(p, enc.GetVlrChPreDatado(), enc.CalculaTrocoChPreDatado()));
    valor("VLRCONVENIO", enc.GetVlrConvenio());
    valor("VLRCARTAO", enc.GetVlrCartao());
    valor("VLRTICKET", enc.GetVlrTicket());
    valor("VLRCREDITO", enc.GetVlrCredito());
    valor("VLRFINANCEIRA", enc.GetVlrFinanceira());
    valor("VLRFINLIQ", enc.GetVlrFinLiq());
    valor("VLRDESCONTO", sql::DescontoVenda(enc));
    valor("VLRACRESCIMO", sql::AcrescimoVenda(enc));
    valor("VLRTROCO", enc.GetVlrTroco());
    // With typed instalments the due dates and amounts go into their own numbered columns, so the
    // payment condition's code is left empty rather than recorded beside them.
    texto("CODPRAZO", ParcelasDigitadas(enc) ? QString() : CodPrazoReceber(enc));
    texto("CODEMPRESADAV", enc.GetCodEmpresaDav());
    texto("CODDAV", enc.GetCodDav());
    texto("OBSERVACAO", enc.GetObservacao());
}

// Binds exactly the columns that ColunasEncerra adds under a condition, by repeating its tests. A
// condition changed in one function has to change in the other.
void DefineCondicionaisEncerra(sql::Consulta& q, const sql::Finalizacao& f)
{
    const TEncerramento& enc = *f.enc;
    if (f.params->ParamEcf.UsaPosto == u"S") {
        q.DefineDouble(QStringLiteral("PVLRCARTAFRETE"), enc.GetVlrCartaFrete());
        q.DefineDouble(QStringLiteral("PVLRCHTROCO"), enc.GetVlrChTroco());
    } else {
        q.DefineTexto(QStringLiteral("PCODVENDEDOR"), f.vendedor);
    }
    // Bound from the cards first and then from the agreements, so a sale with both
    // records the agreement.
    if (sql::TemCartoes(enc))
        q.DefineTexto(QStringLiteral("PCONVENIO"), enc.GetCartoes()->GetItem(0)->GetCodConvenio());
    // Only the first agreement of the sale is recorded, with its registration and member name,
    // because the row has a single set of these columns. The test guards the access to item 0.
    if (sql::TemConvenios(enc)) {
        const TConvenio& primeiro = *enc.GetConvenios()->GetItem(0);
        q.DefineTexto(QStringLiteral("PCONVENIO"), primeiro.GetCodConvenio());
        q.DefineTexto(QStringLiteral("PMATRICULA"), primeiro.GetMatricula());
        q.DefineTexto(QStringLiteral("PCONVENIADO"), primeiro.GetNomeAssociado());
    }
    // Column numbers start at 1 and list positions at 0, so PDT_PARC1 and PVLRPARC1 come from item
    // 0.
    if (const TColParcelas* parcelas = ParcelasDigitadas(enc))
        for (int n = 1; n <= parcelas->Count(); ++n) {
            const TParc& parc = *parcelas->GetItem(n - 1);
            q.DefineData(QStringLiteral("PDT_PARC%1").arg(n), sql::DataDeTexto(parc.GetDtVencimento()));
            q.DefineDouble(QStringLiteral("PVLRPARC%1").arg(n), parc.GetValor());
        }
}

// Writes all instalments into one row, two columns per instalment, so the column list is built to
// the length of the list. Names and placeholders grow in the same loop to stay in step.
void GravaParcPedC(TDmFireBird& dm, const sql::Finalizacao& f, const TColParcelas& parcelas)
{
    QString colunas = QStringLiteral("CodEmpresa, TipoPedido, CodPedido");
    QString valores = QStringLiteral(":PCodEmpresa, :PTipoPedido, :PCodPedido");
    for (int n = 1; n <= parcelas.Count(); ++n) {
        // Pads to two digits: 1 becomes "01" and 12 stays "12", giving VlrParc01 and VencParc12.
        // The binding loop below must format the number the same way to hit the same parameters.
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        colunas += QStringLiteral(", VlrParc%1, VencParc%1").arg(nn);
        valores += QStringLiteral(", :PVlrParc%1, :PVencParc%1").arg(nn);
    }
    auto q = dm.CriaQuery(QStringLiteral("insert into ParcPedC (%1) values (%2)").arg(colunas, valores));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PTipoPedido"), QStringLiteral("56"));
    q->DefineTexto(QStringLiteral("PCodPedido"), f.codPedido);
    for (int n = 1; n <= parcelas.Count(); ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        q->DefineDouble(QStringLiteral("PVlrParc") + nn, parcelas.GetItem(n - 1)->GetValor());
        q->DefineData(QStringLiteral("PVencParc") + nn, sql::DataDeTexto(parcelas.GetItem(n - 1)->GetDtVencimento()));
    }
    sql::ComContexto(QStringLiteral("Ocorreu um erro durante a Gravação da Tabela ParcPedC:"),
                     [&] { return q->Executa(); });
}

} // namespace

// Updates the coupon's existing ENCERRA row instead of inserting one: the statement is assembled
// from the column list, bound in two steps and then run, and a count of zero rows is turned into
// an error.
void TDmFireBird::GravaEncerramento()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TColParcelas* parcelas = ParcelasDigitadas(*f.enc);
    QStringList atribuicoes;
    // Turns each name into an assignment, for example CRO into "CRO=:PCRO".
    for (const QString& coluna : ColunasEncerra(*f.enc, *f.params, parcelas ? parcelas->Count() : 0))
        atribuicoes << coluna + QStringLiteral("=:P") + coluna;
    auto q = CriaQuery(QStringLiteral("UPDATE ENCERRA Set ") + atribuicoes.join(QStringLiteral(", "))
                       + QStringLiteral(" where CODEMPRESA = :CODEMPRESA and PDV = :PPDV and CUPOM = :CUPOM"));
    DefineValoresEncerra(*q, f);
    DefineCondicionaisEncerra(*q, f);
    // The key parameters are bound by their full names: CODEMPRESA and CUPOM carry no P, while the
    // till number does, as PPDV.
    q->DefineTexto(QStringLiteral("CODEMPRESA"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PPDV"), f.chaves.pdv);
    q->DefineTexto(QStringLiteral("CUPOM"), f.chaves.cupom);
    // The instalment row is written before the ENCERRA update runs, so a failure here leaves that
    // update unexecuted. It needs both typed instalments and AgruparVendas at "N".
    if (parcelas && f.params->ParamEcf.AgruparVendas == u"N")
        GravaParcPedC(*this, f, *parcelas);
    const QString erro = QStringLiteral("Ocorreu um erro durante a Gravação da Tabela Encerra:");
    // A coupon whose closing row is missing would be reported closed while nothing of it
    // says so in the database.
    if (sql::ComContexto(erro, [&] { return q->Executa(); }) == 0)
        throw ErroBancoDados(erro + QStringLiteral("Cupom %1 não encontrado.").arg(f.chaves.cupom));
}
