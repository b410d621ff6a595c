/*
 * Keeps LoteMovBaixa in step with the lots a coupon's items take or give back, and turns a lot
 * select into a TColLotes. Recording and taking back walk the same collection, skip lots with
 * nothing taken, and first ask the database for the sum already stored under the coupon, product
 * and lot. That sum chooses between insert and update on one side, delete and update on the other.
 * All the statements on LoteMovBaixa bind their key through one helper, so they address the same
 * rows.
 */
#include "data/sql/LotesVenda.h"

#include "core/registros/classLote.h"
#include "data/sql/kit/Quantidade.h"
#include "data/sql/uDmFireBird.h"

namespace sql {
namespace {

const QString kErroGrava = QStringLiteral("Erro ao tentar gravar movimentação de lote\n");
// Starts with a space because it is joined straight onto a statement's text. The type '56' is
// written here and again in the insert; if the two differed, an inserted row would not be found by
// the later sum, update or delete.
const QString kChave = QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoMov = '56' and Documento = :PDocumento "
                                      "and CodProd = :PCodProd and CodLote = :PCodLote");

// The insert names its key parameters as kChave does, so it can bind them here too. The document
// comes from the coupon's keys, not from the lot's own document.
void DefineChave(Consulta& q, const ChavesCupom& c, const TLote& lote)
{
    q.DefineTexto(QStringLiteral("PCodEmpresa"), lote.GetCodEmpresa());
    q.DefineTexto(QStringLiteral("PDocumento"), DocumentoCupom(c));
    q.DefineTexto(QStringLiteral("PCodProd"), lote.GetCodProd());
    q.DefineTexto(QStringLiteral("PCodLote"), lote.GetCodLote());
}

double SomaLoteMovimento(TDmFireBird& dm, const ChavesCupom& c, const TLote& lote)
{
    // A sum without group by gives one row even when nothing matches, so the total is read with no
    // Eof test.
    auto q = dm.CriaQuery(QStringLiteral("select sum(Quantidade) as Total from LoteMovBaixa") + kChave);
    DefineChave(*q, c, lote);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Double();
}

void AtualizaLoteMovimento(TDmFireBird& dm, const ChavesCupom& c, const TLote& lote, double quantidade)
{
    // quantidade is signed: a take-back passes it negative. Rounding to three decimals in the
    // statement keeps binary fractions from piling up in the row over many items.
    auto q = dm.CriaQuery(QStringLiteral("update LoteMovBaixa set Quantidade = Round(Quantidade + :PQuantidade, 3)")
                          + kChave);
    DefineChave(*q, c, lote);
    q->DefineDouble(QStringLiteral("PQuantidade"), QuantidadeGravada(quantidade));
    q->Executa();
}

void InsereLoteMovimento(TDmFireBird& dm, const ChavesCupom& c, const TLote& lote, const QString& cliente)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into LoteMovBaixa (CodEmpresa, TipoMov, Documento, CodProd, CodLote, CodCliente, Dt_Movimento, "
        "Quantidade) values (:PCodEmpresa, '56', :PDocumento, :PCodProd, :PCodLote, :PCodCliente, :PDtMovimento, "
        ":PQuantidade)"));
    DefineChave(*q, c, lote);
    q->DefineTexto(QStringLiteral("PCodCliente"), cliente);
    q->DefineData(QStringLiteral("PDtMovimento"), c.movimento);
    q->DefineDouble(QStringLiteral("PQuantidade"), QuantidadeGravada(lote.GetQtdeBaixada()));
    q->Executa();
}

void ExcluiLoteMovimento(TDmFireBird& dm, const ChavesCupom& c, const TLote& lote)
{
    auto q = dm.CriaQuery(QStringLiteral("delete from LoteMovBaixa") + kChave);
    DefineChave(*q, c, lote);
    q->Executa();
}

// Accepts null, so an item without lots needs no test by the caller; it must run before the
// collection is dereferenced.
bool NadaTomado(const TColLotes* lotes)
{
    return !lotes || lotes->TotalBaixado() == 0;
}

} // namespace

std::unique_ptr<TColLotes> LeLotes(Consulta& q)
{
    // The select is run here, so its parameters must be bound beforehand. With no rows the answer
    // is an empty collection, not null.
    q.Abre();
    auto lotes = std::make_unique<TColLotes>();
    for (; !q.Eof(); q.Proximo()) {
        auto campo = [&q](const char* nome) { return q.CampoPorNome(QLatin1String(nome)); };
        auto lote = std::make_unique<TLote>();
        lote->SetCodEmpresa(campo("CodEmpresa").Texto());
        lote->SetTipoMov(campo("TipoMov").Texto());
        lote->SetCodFornec(campo("CodFornec").Texto());
        lote->SetDocumento(campo("Documento").Texto());
        lote->SetCodProd(campo("CodProd").Texto());
        lote->SetCodLote(campo("CodLote").Texto());
        lote->SetDtFabricacao(campo("Dt_Fabricacao").Data());
        lote->SetDtValidade(campo("Dt_Validade").Data());
        lote->SetQuantidade(campo("Quantidade").Double());
        lote->SetPreco(campo("Preco").Double());
        lote->SetQtdeBaixada(campo("QtdeBaixada").Double());
        lotes->Adiciona(std::move(lote));
    }
    return lotes;
}

void GravaLotesItem(TDmFireBird& dm, const ChavesCupom& c, const TColLotes* lotes, const QString& cliente)
{
    if (NadaTomado(lotes))
        return;
    for (const auto& lote : *lotes) {
        if (lote->GetQtdeBaixada() == 0)
            continue;
        ComContexto(kErroGrava, [&] {
            // A first item taking 2 finds no sum and inserts 2; a second taking 1.5 finds 2 and
            // updates the row to 3.5. cliente is used by the insert alone.
            if (SomaLoteMovimento(dm, c, *lote) > 0)
                AtualizaLoteMovimento(dm, c, *lote, lote->GetQtdeBaixada());
            else
                InsereLoteMovimento(dm, c, *lote, cliente);
        });
    }
}

void EstornaLotesItem(TDmFireBird& dm, const ChavesCupom& c, const TColLotes* lotes)
{
    if (NadaTomado(lotes))
        return;
    for (const auto& lote : *lotes) {
        if (lote->GetQtdeBaixada() == 0)
            continue;
        // With 3.5 stored, giving back 1.5 updates the row to 2; giving back 2 then equals the sum
        // and deletes it. A quantity above the sum deletes too, so no negative row is left.
        if (lote->GetQtdeBaixada() >= ComContexto(kErroGrava, [&] { return SomaLoteMovimento(dm, c, *lote); }))
            ComContexto(QStringLiteral("Erro ao tentar excluir movimentação de lote\n"),
                        [&] { ExcluiLoteMovimento(dm, c, *lote); });
        else
            ComContexto(kErroGrava, [&] { AtualizaLoteMovimento(dm, c, *lote, -lote->GetQtdeBaixada()); });
    }
}

} // namespace sql
