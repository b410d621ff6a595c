// The day's management report by product group, the groups of a coupon's products and
// the sale screen's background picture, on table files.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "core/registros/classRelGerencial.h"
#include "data/exchange/TabelaAberta.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <map>

namespace {

constexpr int kLarguraDescricao = 17;
const QString kGrupoCombustivel = QStringLiteral("01");

// A sold line as the report needs it.
struct TLinhaVendida {
    QString cupom;
    QString item;
    QString produto;
    double quantidade = 0;
    double vlrItem = 0;
    double desconto = 0;
};

// One group's line: quantities in thousandths and money in cents, so a long day adds up
// to what each coupon printed.
struct TLinhaGrupo {
    QString descricao;
    qint64 milesimos = 0;
    qint64 centavos = 0;
};

TLinhaVendida LeLinha(const dbf::CursorDbf& c)
{
    return {c.Valor(QStringLiteral("CUPOM")).toString(),   c.Valor(QStringLiteral("ITEM")).toString(),
            c.Valor(QStringLiteral("PRODUTO")).toString(), c.Valor(QStringLiteral("QUANTIDADE")).toDouble(),
            c.Valor(QStringLiteral("VLRITEM")).toDouble(), c.Valor(QStringLiteral("DESCONTO")).toDouble()};
}

// 1, or for a coupon whose first item carries the discount, what is left of each real
// after it: 1 − Desconto ÷ the coupon's gross total.
std::map<QString, double> FatoresDesconto(const QList<TLinhaVendida>& linhas)
{
    std::map<QString, const TLinhaVendida*> primeira;
    std::map<QString, double> bruto;
    for (const TLinhaVendida& l : linhas) {
        const TLinhaVendida*& p = primeira[l.cupom];
        if (!p || l.item < p->item)
            p = &l;
        bruto[l.cupom] += l.quantidade * l.vlrItem;
    }
    std::map<QString, double> fatores;
    for (const auto& [cupom, p] : primeira) {
        const double total = bruto[cupom];
        fatores[cupom] = p->desconto > 0 && total > 0 ? 1 - p->desconto / total : 1;
    }
    return fatores;
}

// Seeks the leading columns' values by the table's tag; the row is current when found.
bool Localiza(TTabelaAberta& tabela, const QString& tag, const dbf::Valores& colunas)
{
    tabela.AtivaTag(tag);
    dbf::CursorDbf& c = tabela.Cursor();
    return c.Busca(c.ChaveDasColunas(colunas));
}

// ProdGru's description of the group; empty when the group is not registered.
QString DescricaoGrupo(TDmDBF& dm, const QString& grupo)
{
    TTabelaAberta& prodGru = dm.TabelaObrigatoria(QStringLiteral("ProdGru"));
    if (!Localiza(prodGru, QStringLiteral("ProdGru1"), {{QStringLiteral("CODGRUPO"), grupo}}))
        return {};
    return prodGru.Cursor().Valor(QStringLiteral("DESCRICAO")).toString();
}

// The rows of this till on the day: the history table by date, and the sales not yet moved
// there (Vendas by till) when stock is not updated online.
QList<TLinhaVendida> LinhasVendidasDoDia(TDmDBF& dm, const QDate& dia)
{
    const QString pdv = Funcoes()->FormataNumeroZeros(dm.Pdv(), 4);
    QList<TLinhaVendida> linhas;
    TTabelaAberta& vendOld = dm.TabelaObrigatoria(QStringLiteral("VendOld"));
    vendOld.AtivaTag(QStringLiteral("VendOld1"));
    dbf::CursorDbf& h = vendOld.Cursor();
    h.Busca(h.ChaveDasColunas({{QStringLiteral("DATA"), dia}}), true);
    for (; !h.Fim() && h.Valor(QStringLiteral("DATA")).toDate() == dia; h.Proximo()) {
        if (h.Valor(QStringLiteral("PDV")).toString() == pdv)
            linhas.append(LeLinha(h));
    }
    if (ParamsEcf()->ParamEcf.AtualizaEst == u"S")
        return linhas;
    TTabelaAberta& vendas = dm.TabelaObrigatoria(QStringLiteral("Vendas"));
    vendas.AtivaTag(QStringLiteral("Vendas1"));
    dbf::CursorDbf& v = vendas.Cursor();
    for (bool ok = v.Busca(v.ChaveDasColunas({{QStringLiteral("PDV"), pdv}})); ok && !v.Fim(); v.Proximo()) {
        if (v.Valor(QStringLiteral("PDV")).toString() != pdv)
            break;
        if (v.Valor(QStringLiteral("DATA")).toDate() == dia)
            linhas.append(LeLinha(v));
    }
    return linhas;
}

// The report line a product counts in: its group, or in a fuel station a fuel's sub-group.
std::pair<QString, QString> GrupoDoRelatorio(TDmDBF& dm, const QString& codProd)
{
    QString grupo;
    QString subGrupo;
    TTabelaAberta& produto = dm.TabelaObrigatoria(QStringLiteral("Produto"));
    if (Localiza(produto, QStringLiteral("Produto1"), {{QStringLiteral("CODPROD"), codProd}})) {
        grupo = produto.Cursor().Valor(QStringLiteral("CODGRUPO")).toString();
        if (produto.TemColuna(QStringLiteral("SUBGRUPO")))
            subGrupo = produto.Cursor().Valor(QStringLiteral("SUBGRUPO")).toString();
    }
    if (ParamsEcf()->ParamEcf.UsaPosto == u"S" && grupo == kGrupoCombustivel && !subGrupo.isEmpty()) {
        TTabelaAberta& sub = dm.TabelaObrigatoria(QStringLiteral("SubGrup"));
        if (Localiza(sub, QStringLiteral("SubGrup1"),
                     {{QStringLiteral("CODGRUPO"), grupo}, {QStringLiteral("SUBGRUPO"), subGrupo}}))
            return {grupo + subGrupo, sub.Cursor().Valor(QStringLiteral("DESCRICAO")).toString()};
    }
    return {grupo + QStringLiteral("  "), DescricaoGrupo(dm, grupo)};
}

} // namespace

std::unique_ptr<TColRelGerencData> TDmDBF::BuscaRelGerencialDia(const QString& data)
{
    const QList<TLinhaVendida> vendidas = LinhasVendidasDoDia(*this, LeDataBr(data));
    const std::map<QString, double> fatores = FatoresDesconto(vendidas);
    std::map<QString, TLinhaGrupo> grupos; // in CodGrupo order
    for (const TLinhaVendida& l : vendidas) {
        const auto [chave, descricao] = GrupoDoRelatorio(*this, l.produto);
        TLinhaGrupo& g = grupos[chave];
        g.descricao = descricao;
        g.milesimos += EmInteiroEscalado(l.quantidade, 3);
        g.centavos += EmCentavos(l.vlrItem * l.quantidade * fatores.at(l.cupom));
    }
    if (grupos.empty())
        return nullptr;
    auto relatorio = std::make_unique<TColRelGerencData>();
    for (const auto& [chave, g] : grupos) {
        auto linha = std::make_unique<TRelGerencData>();
        linha->Descricao.SetLargura(kLarguraDescricao);
        linha->Descricao.SetTexto(g.descricao);
        linha->Quantidade.SetQuantidade(double(g.milesimos) / 1000);
        linha->Valor.SetValor(double(g.centavos) / 100);
        relatorio->Add(std::move(linha));
    }
    return relatorio;
}

void TDmDBF::BuscaGruposProdutos(TColProdutos& itens, QString& grupos)
{
    grupos.clear();
    QStringList vistos;
    TTabelaAberta& produto = TabelaObrigatoria(QStringLiteral("Produto"));
    TTabelaAberta& prodGru = TabelaObrigatoria(QStringLiteral("ProdGru"));
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        if (!Localiza(produto, QStringLiteral("Produto1"),
                      {{QStringLiteral("CODPROD"), itens.GetItem(i)->GetCodProd()}}))
            continue;
        const QString codGrupo = produto.Cursor().Valor(QStringLiteral("CODGRUPO")).toString();
        if (vistos.contains(codGrupo)
            || !Localiza(prodGru, QStringLiteral("ProdGru1"), {{QStringLiteral("CODGRUPO"), codGrupo}}))
            continue;
        vistos.append(codGrupo);
        grupos += prodGru.Cursor().Valor(QStringLiteral("DESCRICAO")).toString() + u';';
    }
}

// A picture that cannot be read leaves the screen as it was.
void TDmDBF::CarregaImagemFundo(QByteArray& imagem)
{
    const QString nome = plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")))
                             .ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("IMAGEMFUNDO"));
    if (nome.trimmed().isEmpty())
        return;
    QFile arquivo(plataforma::MapeiaCaminho(nome.trimmed()));
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    const QByteArray lido = arquivo.readAll();
    if (arquivo.error() == QFileDevice::NoError && !lido.isEmpty())
        imagem = lido;
}
