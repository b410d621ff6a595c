// Comandas of the bar module: the open tab of a reference, closing the chosen tabs with
// the coupon, and their items into the sale queue.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classComanda.h"
#include "core/registros/classProduto.h"
#include "data/firebird/DataSetPesquisa.h"

#include <vector>

namespace {

// ":PCom0, :PCom1, ..." for the list; the codes are bound one by one.
QString MarcadoresComandas(const QList<int>& codigos)
{
    // Three codes give ":PCom0, :PCom1, :PCom2". An empty list gives empty text, and "in ()" is
    // not valid SQL, so callers rule out an empty list first.
    QStringList r;
    for (int i = 0; i < codigos.size(); ++i)
        r << QStringLiteral(":PCom%1").arg(i);
    return r.join(QStringLiteral(", "));
}

// The names are built as in MarcadoresComandas and must stay in step with it; both need the same
// list, since a marker without a value would leave the statement incomplete.
void VinculaComandas(sql::Consulta& q, const QList<int>& codigos)
{
    for (int i = 0; i < codigos.size(); ++i)
        q.DefineInteiro(QStringLiteral("PCom%1").arg(i), codigos[i]);
}

} // namespace

// Finds only a comanda that is still open and has at least one item, because of the inner join;
// otherwise it returns null. The total is summed from the items: 2 at 5,00 and 1 at 3,50 give
// 13,50. If more than one open comanda has the reference, only the first row is used.
std::unique_ptr<TComanda> TDmFireBird::BuscaComanda(const QString& referencia)
{
    try {
        auto q = CriaQuery(QStringLiteral(
            "select c.CodVenda, c.Referencia, c.dt_venda, c.dt_horaini, c.dt_horaFim, c.fechamento, c.NumCupom, "
            "sum(i.quantidade * i.precounit) as TotalComanda from comandaC c "
            "inner join comandaI i on (i.codEmpresa = c.CodEmpresa and i.codvenda = c.CodVenda) "
            "where c.CodEmpresa = :PCodEmp and c.Referencia = :PReferencia and c.fechamento = 0 "
            "group by c.CodVenda, c.Referencia, c.dt_venda, c.dt_horaini, c.dt_horaFim, c.fechamento, c.NumCupom"));
        q->DefineTexto(QStringLiteral("PCodEmp"), Params().LocalConfig.CODEMPRESA);
        q->DefineTexto(QStringLiteral("PReferencia"), referencia);
        q->Abre();
        if (q->Eof() || q->CampoPorNome(QStringLiteral("Referencia")).Texto().isEmpty())
            return nullptr;
        auto c = std::make_unique<TComanda>();
        c->SetCodEmpresa(Params().LocalConfig.CODEMPRESA);
        c->SetCodVenda(QString::number(q->CampoPorNome(QStringLiteral("CodVenda")).Inteiro()));
        c->SetReferencia(q->CampoPorNome(QStringLiteral("Referencia")).Texto());
        c->SetDataVenda(q->CampoPorNome(QStringLiteral("dt_venda")).Data());
        c->SetHoraInicio(
            q->CampoPorNome(QStringLiteral("dt_horaini")).DataHora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        c->SetHoraFim(
            q->CampoPorNome(QStringLiteral("dt_horaFim")).DataHora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        c->SetSituacaoFechamento(q->CampoPorNome(QStringLiteral("fechamento")).Inteiro());
        c->SetNumCupom(q->CampoPorNome(QStringLiteral("NumCupom")).Texto());
        c->SetTotal(q->CampoPorNome(QStringLiteral("TotalComanda")).Double());
        return c;
    } catch (const std::exception& e) {
        // Database errors and others are turned into one ErroBancoDados, so callers have a single
        // type to catch.
        throw ErroBancoDados(QStringLiteral("Erro ao buscar comada:\n") + QString::fromUtf8(e.what()));
    }
}

// Only open comandas are closed, and only when all of them still are: one taken by
// another till meanwhile refuses the whole list, naming it.
void TDmFireBird::FechaComandas(const QList<int>& codComandas)
{
    // Leaving here keeps the printer and the transaction untouched, and avoids an empty "in ()"
    // below.
    if (codComandas.isEmpty())
        return;
    QString coo;
    // The coupon number is asked from the printer before the transaction starts, so no comanda is
    // held locked while the device answers. Without a printer coo stays empty and is stored that
    // way.
    if (TZuvImp* impressora = ImpressoraFiscal())
        impressora->RetornaCOO(coo);
    const QString empresa = Params().LocalConfig.CODEMPRESA;
    // When the caller already has a transaction, this joins it and neither confirms nor undoes it.
    // The exception then tells the caller to undo, which it must do, because some comandas may
    // already be marked closed.
    const bool minha = !ConexaoTrabalho().EmTransacao();
    if (minha)
        ConexaoTrabalho().IniciaTransacao();
    try {
        // Testing fechamento = 0 inside the update makes the check and the closing one step.
        // Reading first and updating afterwards would let another till close a comanda in between.
        auto q = CriaQuery(QStringLiteral("update comandac c set c.numcupom = :PNumcupom, c.dt_horafim = :PAgora, "
                                          "c.fechamento = 1 where c.codempresa = :PCodEmp and c.fechamento = 0 and "
                                          "c.codvenda in (%1)")
                               .arg(MarcadoresComandas(codComandas)));
        q->DefineTexto(QStringLiteral("PNumcupom"), coo);
        q->DefineDataHora(QStringLiteral("PAgora"), Relogio().Agora());
        q->DefineTexto(QStringLiteral("PCodEmp"), empresa);
        VinculaComandas(*q, codComandas);
        // The number of rows updated must equal the number of codes asked. With three codes and
        // two rows updated the list is refused. A code repeated in the list is also refused, since
        // 7 and 7 update one row but count as two, so callers must pass distinct codes.
        if (q->Executa() != codComandas.size())
            throw ErroBancoDados(ComandasJaFechadas(codComandas));
        if (minha)
            ConexaoTrabalho().ConfirmaTransacao();
    } catch (const std::exception& e) {
        // The refusal text was read from the database when the exception was built, so undoing
        // here does not lose it.
        if (minha)
            ConexaoTrabalho().DesfazTransacao();
        throw ErroBancoDados(QStringLiteral("Erro ao gravar fechamento da comanda.") + QString::fromUtf8(e.what()));
    }
}

// Which comandas of the list are no longer open (read inside the refused update's transaction).
QString TDmFireBird::ComandasJaFechadas(const QList<int>& codComandas)
{
    // The null test is needed because the update's fechamento = 0 passes over null rows as well.
    auto q = CriaQuery(QStringLiteral("select Referencia, CodVenda from comandaC where CodEmpresa = :PCodEmp and "
                                      "(fechamento <> 0 or fechamento is null) and CodVenda in (%1) order by CodVenda")
                           .arg(MarcadoresComandas(codComandas)));
    q->DefineTexto(QStringLiteral("PCodEmp"), Params().LocalConfig.CODEMPRESA);
    VinculaComandas(*q, codComandas);
    q->Abre();
    QStringList fechadas;
    for (; !q->Eof(); q->Proximo())
        fechadas << q->CampoPorNome(QStringLiteral("Referencia")).Texto();
    return QStringLiteral(" Comanda já fechada: %1").arg(fechadas.join(QStringLiteral(", ")));
}

// Every row is resolved before anything reaches the sale queue: a product that is gone
// leaves the queue as it was.
void TDmFireBird::BuscaItensComandas(const QList<int>& codComandas)
{
    try {
        // The vector owns the products until all of them are resolved; if ItemComanda raises
        // halfway, those already built are released with it.
        std::vector<std::unique_ptr<TProduto>> itens;
        // An empty list skips the query, whose "in ()" would not be valid, and adds nothing to the
        // queue.
        if (!codComandas.isEmpty()) {
            auto q = CriaQuery(QStringLiteral("select * from ComandaI where codempresa = :PCodEmp and codVenda in (%1) "
                                              "order by codvenda, item")
                                   .arg(MarcadoresComandas(codComandas)));
            q->DefineTexto(QStringLiteral("PCodEmp"), Params().LocalConfig.CODEMPRESA);
            VinculaComandas(*q, codComandas);
            q->Abre();
            // Rows come by comanda and then by item number, and that order carries over to the
            // sale queue.
            for (; !q->Eof(); q->Proximo())
                itens.push_back(ItemComanda(*q));
        }
        TColProdutos* fila = ColProdutos();
        for (auto& item : itens)
            fila->AdicionaItem(std::move(item));
    } catch (const std::exception& e) {
        throw ErroBancoDados(QStringLiteral("Erro ao buscar itens da comanda.") + QString::fromUtf8(e.what()));
    }
}

// Product data come fresh from BuscaProduto, while quantity, grade and price come from the
// comanda's row. A missing product raises instead of returning null, so BuscaItensComandas never
// has to test for one.
std::unique_ptr<TProduto> TDmFireBird::ItemComanda(const sql::Consulta& linha)
{
    const QString codProd = linha.CampoPorNome(QStringLiteral("codprod")).Texto();
    auto item = BuscaProduto(codProd);
    if (!item)
        throw ErroBancoDados(QStringLiteral("Produto ") + codProd + QStringLiteral(" Não Encontrado"));
    item->SetQuantidade(linha.CampoPorNome(QStringLiteral("quantidade")).Double());
    item->SetCodGrade(linha.CampoPorNome(QStringLiteral("codgrade")).Texto());
    QString descricao;
    // Uses the grade set on the item just above, so this has to come after SetCodGrade.
    BuscaDescricaoGrade(item->GetCodProd(), item->GetCodGrade(), descricao);
    item->SetDescGrade(descricao);
    // The price recorded on the comanda replaces the one BuscaProduto may have set: an item
    // launched at 5,00 is sold at 5,00 even if the product costs 6,00 today.
    item->SetPreco(linha.CampoPorNome(QStringLiteral("precounit")).Double());
    return item;
}

// The pointer refers to the dataset AbrePesquisa hands out by reference, so the caller uses it
// without deleting it. A fechamento of 0 lists the open comandas and 1 those closed by
// FechaComandas; comandas without items are left out by the inner join.
QAbstractItemModel* TDmFireBird::RetornaDsComandas(const QString& empresa, int fechamento)
{
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("Comandas"),
        QStringLiteral(
            "select c.CodVenda, c.Referencia, c.dt_venda, c.dt_horaini, c.fechamento, "
            "sum(i.quantidade * i.precounit) as TotalComanda from comandaC c "
            "inner join comandaI i on (i.codEmpresa = c.CodEmpresa and i.codvenda = c.CodVenda) "
            "where c.CodEmpresa = :PCodEmp and c.Fechamento = :PFechamento "
            "group by c.CodVenda, c.Referencia, c.dt_venda, c.dt_horaini, c.fechamento order by c.Referencia"));
    // The values must be bound before Abre, which is when the statement runs.
    ds.Comando().DefineTexto(QStringLiteral("PCodEmp"), empresa);
    ds.Comando().DefineInteiro(QStringLiteral("PFechamento"), fechamento);
    ds.DefineMascara(QStringLiteral("TotalComanda"), QStringLiteral("####0.00"));
    ds.Abre();
    return &ds;
}
