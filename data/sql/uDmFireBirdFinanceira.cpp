// A finance company with its active financing plans, for the finance payments of a sale.
#include "data/sql/uDmFireBird.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classFinanciamento.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

// Named by the offset in days of the first due date, from -15 to +120 in steps of 5.
const QStringList& ColunasCoeficientes()
{
    // Built once, on first use, and relied on by position: entry i stands for the offset 5 * i -
    // 15. Entry 0 is Coeficientemenos15, entry 3 is Coeficiente00 and entry 27, the last, is
    // Coeficientemais120. The zero offset needs its own case because its column has two digits and
    // no sign word. BuscaFinanceira selects these names and LePlano reads them back by the same
    // index, so kCoeficientes may not exceed the 28 names made here.
    static const QStringList colunas = [] {
        QStringList c;
        for (int dias = -15; dias <= 120; dias += 5)
            c << (dias < 0    ? QStringLiteral("Coeficientemenos%1").arg(-dias)
                  : dias == 0 ? QStringLiteral("Coeficiente00")
                              : QStringLiteral("Coeficientemais%1").arg(dias));
        return c;
    }();
    return colunas;
}

// Reads the row the query stands on and leaves moving on to the caller.
std::unique_ptr<TPlano> LePlano(const sql::Consulta& q, bool sistemaWeb)
{
    auto p = std::make_unique<TPlano>();
    p->SetCodForma(sql::Texto(q, "Codformapgto"));
    p->SetCodPlano(sql::Texto(q, "Codplano"));
    p->SetDescricao(sql::Texto(q, "Descformapgto"));
    p->SetNumParcelas(q.CampoPorNome(QStringLiteral("Numparc")).Inteiro());
    TPlano::Coeficientes coeficientes{};
    for (int i = 0; i < TPlano::kCoeficientes; ++i)
        coeficientes[size_t(i)] = q.CampoPorNome(ColunasCoeficientes()[i]).Double();
    p->SetCoeficientesPorDia(coeficientes);
    p->SetSeguroFinanciamento(sql::Numero(q, "Segurofinanciamento"));
    p->SetTaxaCobrada(sql::Numero(q, "Taxacobrada"));
    p->SetAtivo(sql::Texto(q, "Ativo"));
    p->SetEntrada(sql::Texto(q, "Entrada"));
    p->SetTaxaMensal(sql::Numero(q, "Taxaam"));
    p->SetTac(sql::Numero(q, "Tac"));
    p->SetPercRetencao(sql::Numero(q, "TaxaRetencao"));
    // These three columns are in the select only when BuscaFinanceira built it with the same flag,
    // so the flag passed here has to be the one that shaped the statement.
    if (sistemaWeb) {
        p->SetTacLoja(sql::Numero(q, "TacEmpresa"));
        p->SetRetencaoValor(sql::Numero(q, "RetencaoValor"));
        p->SetIndiceInversao(sql::Numero(q, "IndiceInversao"));
    }
    return p;
}

} // namespace

std::unique_ptr<TFinanciamento> TDmFireBird::BuscaFinanceira(const QString& codFinanceira)
{
    auto q = CriaQuery(QStringLiteral(
        "select CODFINANCEIRA, DESCRICAO, ENDERECO, TELEFONE, VENDESEMENTRADA, CONTATO, GERACXA, GERAREC, "
        "CODEMPRESACXA, CODEMPRESAREC, CODCLIENTE, LIMITEAJUSTEPARCELA, DIASCOMPENSACAO from Financeira "
        "where CODFINANCEIRA = :PCodFinanceira"));
    q->DefineTexto(QStringLiteral("PCodFinanceira"), sql::CodigoCadastro(codFinanceira, 2));
    q->Abre();
    // An unknown code gives a null pointer, which the caller has to test before use.
    if (q->Eof())
        return nullptr;
    auto f = std::make_unique<TFinanciamento>();
    f->SetCodEmpresa(sql::Texto(*q, "CODFINANCEIRA"));
    f->SetDescricao(sql::Texto(*q, "DESCRICAO"));
    f->SetEndereco(sql::Texto(*q, "ENDERECO"));
    f->SetTelefone(sql::Texto(*q, "TELEFONE"));
    f->SetVendeSemEntrada(sql::Texto(*q, "VENDESEMENTRADA"));
    f->SetContato(sql::Texto(*q, "CONTATO"));
    f->SetGeraCxa(sql::Texto(*q, "GERACXA"));
    f->SetGeraRec(sql::Texto(*q, "GERAREC"));
    f->SetCodEmpresaCxa(sql::Texto(*q, "CODEMPRESACXA"));
    f->SetCodEmpresaRec(sql::Texto(*q, "CODEMPRESAREC"));
    f->SetCodCliente(sql::Texto(*q, "CODCLIENTE"));
    f->SetLimiteAjusteParcela(sql::Numero(*q, "LIMITEAJUSTEPARCELA"));
    const int dias = q->CampoPorNome(QStringLiteral("DIASCOMPENSACAO")).Inteiro();
    // Zero or a negative number of days becomes 1, so the term is at least one day: 0 gives 1, 30
    // stays 30.
    f->SetDiasCompensacao(dias > 0 ? dias : 1);

    const bool sistemaWeb = Params().ParamEcf.UsaSistemaWeb;
    // The first marker takes the coefficient columns, the second the web system's extra columns or
    // nothing. A plan whose Ativo is null counts as active; the order by fixes the order of the
    // plans in the list.
    auto planos = CriaQuery(
        QStringLiteral("select Codformapgto, Codplano, Descformapgto, Numparc, %1, Segurofinanciamento, Taxacobrada, "
                       "Ativo, Entrada, Taxaam, Taxaa, Tac, TaxaRetencao%2 from PlanosFinanc where CodFinanceira = "
                       ":PCodFinanceira and (Ativo = 'S' or Ativo is null) order by Codformapgto, Codplano")
            .arg(ColunasCoeficientes().join(QStringLiteral(", ")),
                 sistemaWeb ? QStringLiteral(", TacEmpresa, RetencaoValor, IndiceInversao") : QString()));
    planos->DefineTexto(QStringLiteral("PCodFinanceira"), f->GetCodEmpresa());
    planos->Abre();
    // A company without active plans is still returned, but its plan list is set to null instead
    // of being left empty.
    if (planos->Eof()) {
        f->SetPlanos(nullptr);
        return f;
    }
    for (; !planos->Eof(); planos->Proximo())
        f->GetPlanos()->Add(LePlano(*planos, sistemaWeb));
    return f;
}
