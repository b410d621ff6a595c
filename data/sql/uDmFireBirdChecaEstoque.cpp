// Stock, kit and serial checks before an item is written and printed. They only read;
// the stock is per company, product and grade in CompProd.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classKit.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

constexpr double kSemLimite = 9.9e100; // a value no stock reaches

// Gives null when there is no printer or it holds no closing, so callers must test the result.
const TEncerramento* Encerramento()
{
    const TZuvImp* impressora = ImpressoraFiscal();
    return impressora ? impressora->Encerramento() : nullptr;
}

// Without a closing record or an operation type the sale moves no stock.
bool OperacaoMovimentaEstoque()
{
    const TEncerramento* e = Encerramento();
    return e && e->GetTipoOperacao() && e->GetTipoOperacao()->GetAtualEst() == QLatin1String("S");
}

// True only when the setting is on and the sale comes from an imported order with a code. It makes
// VerificaEstoqueItem accept the item and VerificaNumeroSerie accept a serial it did not find.
bool PedidoImportadoComPrioridade()
{
    if (sql::ConfigModulo().ParamEcf.PrioridadeEstoqueECF != QLatin1String("S"))
        return false;
    const TEncerramento* e = Encerramento();
    return e && e->GetPedido() && !e->GetPedido()->GetCodigo().isEmpty();
}

// The check's own text in front of the database's reason.
template <class Passo> auto ComMotivo(const QString& contexto, Passo passo)
{
    // Returns whatever type the step returns. Only sql::ErroBanco is turned into ErroBancoDados,
    // with its known cause kept; other exceptions go on as they are.
    try {
        return passo();
    } catch (const sql::ErroBanco& e) {
        throw ErroBancoDados(contexto + e.mensagem(), e.CausaConhecida());
    }
}

} // namespace

// The exemptions are tested before any stock query. The final rounding to 6 places matters with
// converted units: 0.1 times a factor of 3 is 0.30000000000000004 in floating point, and a stock
// of 0.3 would otherwise fall short by a hair.
bool TDmFireBird::VerificaEstoqueItem(TProduto& item)
{
    if (item.GetCodProd().startsWith(u'P') || item.GetTipoAliquota() == QLatin1String("S"))
        return true;
    if (Params().ParamEcf.ValidarEst == QLatin1String("N") || !OperacaoMovimentaEstoque()
        || PedidoImportadoComPrioridade())
        return true;
    // The need is converted to the unit of the product that the stock is taken from, which is the
    // one ConsultaEstoque reads. Selling 3 with a factor of 12 needs 36 when the operation is "M",
    // and 3 / 12 = 0.25 otherwise.
    double necessario = item.GetQuantidade();
    // A factor of 0 would make any need infinite or nothing; the unit is then its own.
    if (!item.GetCodProdBaixa().isEmpty() && item.GetFatorConvBaixa() > 0)
        necessario = item.GetMultDivBaixa() == QLatin1String("M") ? necessario * item.GetFatorConvBaixa()
                                                                  : necessario / item.GetFatorConvBaixa();
    // Compared at a fine fixed scale, so a sale that empties the stock exactly passes.
    return ArredondaDecimais(6, ConsultaEstoque(item) - necessario) >= 0;
}

double TDmFireBird::ConsultaEstoque(TProduto& item)
{
    // The kit test uses the code sold and comes first, so a kit is measured by its components even
    // if the item names another product for the stock.
    if (VerificaKit(item.GetCodProd())) {
        QString limitante;
        return ConsultaEstoqueKit(item.GetCodProd(), limitante);
    }
    QString codigo = item.GetCodProd();
    // Items whose grade type is 2 are looked up under "0000"; the others use their own grade code.
    QString grade = item.GetGrade() == 2 ? QStringLiteral("0000") : item.GetCodGrade();
    // A separate stock product replaces both code and grade, because the grade of the item sold
    // does not apply to it.
    if (!item.GetCodProdBaixa().isEmpty()) {
        codigo = item.GetCodProdBaixa();
        grade = QStringLiteral("0000");
    }
    return ComMotivo(QStringLiteral("Não foi possível consultar o Estoque: "), [&] {
        auto q =
            CriaQuery(QStringLiteral("select sum(Estoque) as Estoque from CompProd where CodEmpresa = :PCodEmpresa "
                                     "and CodProd = :PCodProd and CodGrade = :PCodGrade"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
        q->DefineTexto(QStringLiteral("PCodProd"), codigo);
        q->DefineTexto(QStringLiteral("PCodGrade"), grade);
        q->Abre();
        return q->Eof() ? 0.0 : q->CampoPorNome(QStringLiteral("Estoque")).Double();
    });
}

// The kit's stock is the number of kits its components allow, not rounded down. A
// component whose group is exempt from validation decides only when no validated one does.
double TDmFireBird::ConsultaEstoqueKit(const QString& codKit, QString& componenteLimitante)
{
    TKit kit;
    kit.SetCodKit(codKit);
    kit.SetComponentes(BuscaComponentesKit(codKit));
    // Two minimums run side by side: menor covers every component that is not a service, and
    // resultado only those whose group is validated.
    double resultado = kSemLimite;
    double menor = kSemLimite;
    QString maisEscasso;
    componenteLimitante.clear();
    const TComponentesKit& componentes = *kit.GetComponentes();
    for (int i = 0; i < componentes.Count(); ++i) {
        const TComponenteKit& c = *componentes.GetItem(i);
        if (VerificaServico(c.GetCodProd()))
            continue;
        // Stock divided by the quantity per kit: 10 in stock at 4 per kit gives 2.5, and 9 at 3
        // per kit gives 3. The result is 2.5, limited by the first component; if that one's group
        // is exempt, the result is 3, limited by the second.
        const double disponivel =
            (EstoqueComponente(c.GetCodProd()) + BuscaQuantidadeNaoBaixada(c.GetCodProd(), QStringLiteral("0000")))
            / c.GetQuantidade();
        if (disponivel < menor) {
            menor = disponivel;
            maisEscasso = c.GetCodProd();
        }
        // The group check runs queries, so it comes second and is made only for a component that
        // would lower the result. On a tie the first component found stays as the limiting one.
        if (disponivel < resultado && VerificaValidaEstoqueGrupo(c.GetCodProd())) {
            resultado = disponivel;
            componenteLimitante = c.GetCodProd();
        }
    }
    // An empty code here means no validated component set a limit, so the overall minimum is used.
    // If the kit has no components, or only services, that minimum is still kSemLimite and the
    // name stays empty, so stock does not hold the kit back.
    if (componenteLimitante.isEmpty()) {
        resultado = menor;
        componenteLimitante = maisEscasso;
    }
    return resultado;
}

// Takes a single row of the product and does not filter by grade. A product without a row counts
// as 0, which brings the kit down to 0 as well if its group is validated.
double TDmFireBird::EstoqueComponente(const QString& codProd)
{
    auto q = CriaQuery(QStringLiteral("select first 1 Estoque from CompProd where CodEmpresa = :PCodEmpresa "
                                      "and CodProd = :PCodProd"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    return q->Eof() ? 0.0 : q->CampoPorNome(QStringLiteral("Estoque")).Double();
}

// A product is a kit when KitPadrao has at least one component under its code; there is no
// separate flag to keep in step.
bool TDmFireBird::VerificaKit(const QString& codProd)
{
    return ComMotivo(QStringLiteral("Erro ao verificar Kit:\n"), [&] {
        auto q = CriaQuery(QStringLiteral("select first 1 CodProd from KitPadrao where CodKit = :PCodKit"));
        q->DefineTexto(QStringLiteral("PCodKit"), codProd);
        q->Abre();
        return !q->Eof();
    });
}

// The inner join leaves out components that are missing from Produto, so they do not take part in
// the kit's stock. Without any row the list comes back empty, not null.
std::unique_ptr<TComponentesKit> TDmFireBird::BuscaComponentesKit(const QString& codKit)
{
    return ComMotivo(QStringLiteral("Erro ao buscar componentes do kit:\n"), [&] {
        auto q = CriaQuery(QStringLiteral("select k.CodProd, k.Quantidade, p.Preco from KitPadrao k "
                                          "inner join Produto p on p.CodProd = k.CodProd where k.CodKit = :PCodKit"));
        q->DefineTexto(QStringLiteral("PCodKit"), codKit);
        q->Abre();
        auto lista = std::make_unique<TComponentesKit>();
        for (; !q->Eof(); q->Proximo()) {
            auto c = std::make_unique<TComponenteKit>();
            c->SetCodProd(q->CampoPorNome(QStringLiteral("CodProd")).Texto());
            c->SetQuantidade(q->CampoPorNome(QStringLiteral("Quantidade")).Double());
            c->SetPreco(q->CampoPorNome(QStringLiteral("Preco")).Double());
            lista->Add(std::move(c));
        }
        return lista;
    });
}

// An unknown code gives false, so ConsultaEstoqueKit treats it as goods and looks for its stock.
bool TDmFireBird::VerificaServico(const QString& codProd)
{
    auto q =
        CriaQuery(QStringLiteral("select first 1 CodProd from Produto where CodProd = :CodProd and TipoProd = 'S'"));
    q->DefineTexto(QStringLiteral("CodProd"), codProd);
    q->Abre();
    return !q->Eof();
}

// With BaixaEstGrvPDV "S" the quantity sold and not yet taken from stock would count
// too, but no table holds it: every item's stock posting is written with its sale, so
// there is nothing pending to add.
double TDmFireBird::BuscaQuantidadeNaoBaixada(const QString&, const QString&)
{
    return 0;
}

// True means the stock must be validated. That is also the answer when the setting is off, PARAPDV
// is empty or the product is unknown, so only a matching row in gruposnaovalidaest exempts it.
bool TDmFireBird::VerificaValidaEstoqueGrupo(const QString& codProd)
{
    auto p = CriaQuery(QStringLiteral("select first 1 ValidaestPorGrupo from PARAPDV"));
    p->Abre();
    if (p->Eof() || p->CampoPorNome(QStringLiteral("ValidaestPorGrupo")).Texto() != QLatin1String("S"))
        return true;
    auto prod = CriaQuery(QStringLiteral("select codgrupo, codsubgrupo from Produto where CodProd = :PCodProd"));
    prod->DefineTexto(QStringLiteral("PCodProd"), codProd);
    prod->Abre();
    if (prod->Eof())
        return true;
    const QString grupo = prod->CampoPorNome(QStringLiteral("codgrupo")).Texto();
    auto g = CriaQuery(QStringLiteral("select first 1 codgrupo from gruposnaovalidaest "
                                      "where codgrupo = :PCodGrupo and codsubgrupo = :PCodSubGrupo"));
    g->DefineTexto(QStringLiteral("PCodGrupo"), grupo);
    // A row with subgroup "ZZZ" exempts the whole group and is tried before the product's own
    // subgroup. For group 010 and subgroup 003, the rows 010/ZZZ and 010/003 exempt the product,
    // while 010/004 does not. The group stays bound, and only the subgroup changes between the two
    // searches.
    for (const QString& sub : {QStringLiteral("ZZZ"), prod->CampoPorNome(QStringLiteral("codsubgrupo")).Texto()}) {
        g->DefineTexto(QStringLiteral("PCodSubGrupo"), sub);
        g->Abre();
        if (!g->Eof())
            return false;
    }
    return true;
}

bool TDmFireBird::VerificaNumeroSerie(const QString& codProd, const QString& numSerie)
{
    auto q = CriaQuery(QStringLiteral("select TipoMov, Defeituoso from ContSer where CodEmpresa = :PCodEmpresa "
                                      "and CodProd = :PCodProd and NumSerie = :PNumSerie and TipoMov < '50' "
                                      "and MovAtual = 'S'"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    // The search uses the first 20 characters, the same length VerificaOrdemNumeroSerie applies to
    // the stored numbers.
    q->DefineTexto(QStringLiteral("PNumSerie"), numSerie.left(20));
    q->Abre();
    // A defective serial is refused before the imported order is considered, so that priority
    // cannot let it through.
    const bool existe = !q->Eof();
    if (existe && q->CampoPorNome(QStringLiteral("Defeituoso")).Texto() == QLatin1String("S"))
        return false;
    if (PedidoImportadoComPrioridade())
        return true;
    // A serial that was not found passes only when the operation moves no stock.
    return !OperacaoMovimentaEstoque() || existe;
}

// Accepts the serial only if it is among the oldest ones in stock. With a limit of 2 and serials
// A, B and C that entered in that order, A and B pass and C is refused. Zero or a negative setting
// turns the rule off.
bool TDmFireBird::VerificaOrdemNumeroSerie(const QString& codProd, const QString& empresa, const QString& numSerie)
{
    const int quantos = Params().ParaWEB.VenderSerialAntigo;
    if (quantos <= 0)
        return true;
    // Age is the earliest entry of the serial, and equal dates are ordered by its number, so the
    // choice does not vary. Only serials with a current entry count. The defect test does not look
    // at the product, so a defect recorded under another product of the company also removes the
    // serial from the list.
    auto q = CriaQuery(QStringLiteral(
        "select first (:PQuantos) e.NumSerie, min(e.Dt_Movimento) as Entrada from ContSer e "
        "where e.CodEmpresa = :PCodEmpresa and e.CodProd = :PCodProd and e.TipoMov < '50' "
        "and exists (select 1 from ContSer a where a.CodEmpresa = e.CodEmpresa and a.CodProd = e.CodProd "
        "and a.NumSerie = e.NumSerie and a.TipoMov < '50' and a.MovAtual = 'S') "
        "and not exists (select 1 from ContSer d where d.CodEmpresa = e.CodEmpresa and d.NumSerie = e.NumSerie "
        "and d.Defeituoso = 'S') "
        "group by e.NumSerie order by 2, 1"));
    q->DefineInteiro(QStringLiteral("PQuantos"), quantos);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    // Only the stored number is trimmed and cut to 20 characters; the caller must pass numSerie
    // already in that form, or it will not match.
    for (; !q->Eof(); q->Proximo())
        if (q->CampoPorNome(QStringLiteral("NumSerie")).Texto().trimmed().left(20) == numSerie)
            return true;
    return false;
}
