// Financings of a finalised coupon: the financing row, the down payment that goes to
// cash, and the receivable the finance company owes.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classFinanciamento.h"
#include "data/sql/DocumentoReceber.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

// What the finance company's and the plan's registers say of one financing.
struct CadastroFinanciamento {
    // These defaults stand when the register has no matching row: nothing goes to cash, no
    // receivable is asked for, the term is one day and there is no down payment.
    bool geraCxa = false;
    bool geraRec = false;
    QString codCliente;
    int diasCompensacao = 1;
    bool entrada = false;
    double tacEmpresa = 0;
};

// Reads the registers as they are now, inside the closing, instead of trusting the flags loaded
// with the financing. The company and the plan are looked up separately, so a missing plan row
// still leaves the company's answers in force.
CadastroFinanciamento LeCadastro(TDmFireBird& dm, const TFinanciamento& fin)
{
    CadastroFinanciamento c;
    auto q = dm.CriaQuery(QStringLiteral("select GeraCxa, GeraRec, CodCliente, DiasCompensacao from Financeira where "
                                         "CodFinanceira = :PCodFinanceira"));
    q->DefineTexto(QStringLiteral("PCodFinanceira"), fin.GetCodEmpresa());
    q->Abre();
    if (!q->Eof()) {
        c.geraCxa = sql::Sim(*q, "GeraCxa");
        c.geraRec = sql::Sim(*q, "GeraRec");
        c.codCliente = sql::Texto(*q, "CodCliente");
        const int dias = int(sql::Numero(*q, "DiasCompensacao"));
        // A term of 0 becomes 1, so the receivable does not fall due on the day of the sale
        // itself.
        c.diasCompensacao = dias == 0 ? 1 : dias;
    }
    const TPlano* plano = fin.GetPlano();
    auto p = dm.CriaQuery(QStringLiteral("select Entrada, TacEmpresa from PlanosFinanc where CodFinanceira = "
                                         ":PCodFinanceira and Codformapgto = :PCodForma and Codplano = :PCodPlano"));
    p->DefineTexto(QStringLiteral("PCodFinanceira"), fin.GetCodEmpresa());
    p->DefineTexto(QStringLiteral("PCodForma"), plano ? plano->GetCodForma() : QString());
    p->DefineTexto(QStringLiteral("PCodPlano"), plano ? plano->GetCodPlano() : QString());
    p->Abre();
    if (!p->Eof()) {
        c.entrada = sql::Sim(*p, "Entrada");
        // Outside the web system the store's share keeps its default of 0, and that is what goes
        // into TACLOJA.
        if (ParamsEcf()->ParamEcf.UsaSistemaWeb)
            c.tacEmpresa = sql::Numero(*p, "TacEmpresa");
    }
    return c;
}

// Writes one financing row for the coupon. Two parameters serve two columns each: PValorFinanciado
// fills both VALORFINANCIADO and VALORRECEBER, and PData, the movement date, fills both the
// financing date and the down payment date. Changing one of those values alone needs a parameter
// of its own. A financing without a plan is still written, with zero instalments and zero TAC.
void InsereFinanciamento(TDmFireBird& dm, const sql::Finalizacao& f, const TFinanciamento& fin,
                         const CadastroFinanciamento& cad)
{
    const TPlano* plano = fin.GetPlano();
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into FINANCIAMENTO (CODVENDA, TIPOVENDA, CODFINANCEIRA, DESCFORMAPGTO, CODPLANO, VALORFINANCIADO, "
        "VALORENTRADA, VALORMENSALIDADE, DATAFINANCIAMENTO, DATAENTRADA, NUMPRESTACOES, VALORRETENCAO, TAC, TACLOJA, "
        "VALORRECEBER, CODEMPRESA) values (:PCodVenda, '56', :PCodFinanceira, :PDescFormaPgto, :PCodPlano, "
        ":PValorFinanciado, :PValorEntrada, :PValorMensalidade, :PData, :PData, :PNumPrestacoes, :PValorRetencao, "
        ":PTac, :PTacLoja, :PValorFinanciado, :PCodEmpresa)"));
    q->DefineTexto(QStringLiteral("PCodVenda"), sql::DocumentoCupom(f.chaves));
    q->DefineTexto(QStringLiteral("PCodFinanceira"), fin.GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PDescFormaPgto"), plano ? plano->GetDescricao() : QString());
    q->DefineTexto(QStringLiteral("PCodPlano"), plano ? plano->GetCodPlano() : QString());
    q->DefineDouble(QStringLiteral("PValorFinanciado"), fin.GetValorFinanciado());
    // The down payment is the first instalment: with a plan that has one and an instalment of
    // 150.00, VALORENTRADA is 150.00; for other plans it is 0.
    q->DefineDouble(QStringLiteral("PValorEntrada"), cad.entrada ? fin.GetValorMensalidade() : 0.0);
    q->DefineDouble(QStringLiteral("PValorMensalidade"), fin.GetValorMensalidade());
    q->DefineData(QStringLiteral("PData"), f.chaves.movimento);
    q->DefineInteiro(QStringLiteral("PNumPrestacoes"), plano ? plano->GetNumParcelas() : 0);
    q->DefineDouble(QStringLiteral("PValorRetencao"), fin.GetValorRetencao());
    q->DefineDouble(QStringLiteral("PTac"), plano ? plano->GetTac() : 0.0);
    q->DefineDouble(QStringLiteral("PTacLoja"), cad.tacEmpresa);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q->Executa();
}

} // namespace

// Has to run after FinalizaPassos has set vlrVendaVista_ and before it books that amount in the
// cash account, because the down payments are added to it here. A closing without a financing list
// does nothing.
void TDmFireBird::GravaFinanciamentos()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TColFinanciamento* financiamentos = f.enc->GetFinanciamentos();
    if (!financiamentos)
        return;
    const TParamsEcf& p = *f.params;
    for (int i = 0; i < financiamentos->Count(); ++i) {
        const TFinanciamento& fin = *financiamentos->GetItem(i);
        const CadastroFinanciamento cad = LeCadastro(*this, fin);
        InsereFinanciamento(*this, f, fin, cad);
        // Both registers must agree: the company sends down payments to cash and the plan has one.
        // With 200.00 of cash sale and two such financings of 100.00 and 50.00 an instalment, the
        // cash entry becomes 350.00.
        if (cad.geraCxa && cad.entrada)
            vlrVendaVista_ += fin.GetValorMensalidade();
        // Under the web system one general parameter decides for all companies and the company's
        // own GeraRec is not consulted; otherwise GeraRec decides.
        const bool geraReceber = p.ParamEcf.UsaSistemaWeb ? p.ParaWEB.GeraRecFinancPDV : cad.geraRec;
        if (geraReceber)
            GravaReceberFinanciamento(fin);
    }
}

// The operation type has the last word: unless it generates receivables, nothing is written here,
// while the financing row and any down payment already added to cash remain.
void TDmFireBird::GravaReceberFinanciamento(const TFinanciamento& financiamento)
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    if (!f.enc->GetTipoOperacao() || f.enc->GetTipoOperacao()->GetGeraRec() != u"S")
        return;
    const CadastroFinanciamento cad = LeCadastro(*this, financiamento);
    const TPlano* plano = financiamento.GetPlano();
    sql::DocumentoReceber d;
    d.empresa = sql::EmpresaReceber();
    d.tipoDocto = QStringLiteral("FI");
    d.codDocto = sql::CodigoDocumento(sql::DocumentoCupom(f.chaves), 1);
    d.codCliente = cad.codCliente;
    // Counted in calendar days from the movement date: a sale of 10 March with a term of 30 days
    // falls due on 9 April. The down payment's due date ignores the term and is the next day.
    d.vencimento = f.chaves.movimento.addDays(cad.diasCompensacao);
    d.vencimentoEntrada = f.chaves.movimento.addDays(1);
    d.valor = financiamento.CalculaValorReceber();
    d.valorEntrada = financiamento.GetValorFinanciado();
    d.taxaRetencao = plano ? plano->GetPercRetencao() : 0.0;
    d.codVinculo = financiamento.GetCodEmpresa();
    d.codFormaVinculo = plano ? plano->GetCodForma() : QString();
    d.codPlanoVinculo = plano ? plano->GetCodPlano() : QString();
    d.tipoVinculo = QStringLiteral("F");
    sql::InsereDocuRec(*this, f, d);
    sql::InsereMovirec(*this, f, d, false);
}
