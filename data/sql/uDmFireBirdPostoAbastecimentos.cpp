// The fuellings the pump controller leaves in MVABAST: the pending lists of the waiting
// room, one fuelling by its key, and the litres measured by the pumps but not yet sold.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/registros/classAbastecimento.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/PostoLinhas.h"

namespace {

// The trailing space lets each caller append its own "where". The inner join brings in the tank,
// so a fuelling whose nozzle has no row in BOMBAS is absent from every list built on this text.
const QString kColunasAbastecimento = QStringLiteral(
    "select m.DATA, m.HORA, m.CODBICO, m.COMBUSTIVEL, m.LITRAGEM, m.VALOR, m.CODPROD, m.CODGRADE, m.PRECOUNIT, "
    "m.DESCONTO, m.DATAAFERICAO, m.HORAAFERICAO, m.USUARIOAFERICAO, m.EMITIDO, m.CONTROLE, m.ENCERRANTEFINAL, "
    "m.ID, m.SEQUENCIA, m.PDV, m.CUPOM, b.CODTANQUE from MVABAST m inner join BOMBAS b on b.codbico = m.codbico ");

// A null EMITIDO counts as pending, and comparing with 'N' alone would drop those rows. The
// parentheses matter because BuscaAbastecimentosBico appends an "and": without them the nozzle
// filter would bind to the null test only.
const QString kPendente = QStringLiteral("(m.EMITIDO = 'N' or m.EMITIDO is null)");

void DefineChave(sql::Consulta& q, const QString& hora, const QString& bico, const QDate& data)
{
    q.DefineData(QStringLiteral("PData"), data);
    q.DefineTexto(QStringLiteral("PHora"), hora);
    q.DefineTexto(QStringLiteral("PCodBico"), bico);
}

// Needs MVABAST under the alias m and the three parameters DefineChave binds. EMITIDO is not
// tested, so a fuelling already declared a calibration is found as well as a pending one.
const QString kPelaChave = QStringLiteral("m.DATA = :PData and m.HORA = :PHora and m.CODBICO = :PCodBico");

} // namespace

// An empty codBico lists the pending fuellings of all nozzles, newest first.
std::unique_ptr<TColAbastecimento> TDmFireBird::BuscaAbastecimentosBico(const QString& codBico)
{
    const QString ordem = QStringLiteral(" order by m.DATA desc, m.HORA desc");
    const QString filtro = QStringLiteral("where ") + kPendente;
    auto q = codBico.isEmpty()
                 ? CriaQuery(kColunasAbastecimento + filtro + ordem)
                 : CriaQuery(kColunasAbastecimento + filtro + QStringLiteral(" and m.CODBICO = :PCodBico") + ordem);
    // Must follow the same test that chose the SQL above, since only the filtered text has this
    // parameter.
    if (!codBico.isEmpty())
        q->DefineTexto(QStringLiteral("PCodBico"), codBico);
    q->Abre();
    return sql::ListaAbastecimentos(*q);
}

std::unique_ptr<TAbastecimento> TDmFireBird::BuscaAbastecimento(const QString& hora, const QString& bico,
                                                                const QDate& data)
{
    auto q = CriaQuery(kColunasAbastecimento + QStringLiteral("where ") + kPelaChave);
    DefineChave(*q, hora, bico, data);
    q->Abre();
    return q->Eof() ? nullptr : sql::AbastecimentoDaLinha(*q);
}

// Returns a list because two fuellings can share date, time and nozzle. The query reads only price
// and discount, and needs no join with BOMBAS.
std::unique_ptr<TColAbastecimento> TDmFireBird::BuscaPrecoAbastecimento(const QString& hora, const QString& bico,
                                                                        const QDate& data)
{
    auto q = CriaQuery(QStringLiteral("select m.PRECOUNIT, m.DESCONTO from MVABAST m where ") + kPelaChave);
    DefineChave(*q, hora, bico, data);
    q->Abre();
    return sql::ListaAbastecimentos(*q);
}

// Of any company, as the controller leaves them.
std::unique_ptr<TColAbastecimento> TDmFireBird::BuscaAbastecimentosPendentes()
{
    auto q = CriaQuery(QStringLiteral("select m.CODBICO, m.PRECOUNIT, m.CODPROD, m.VALOR, m.LITRAGEM from MVABAST m "
                                      "where ")
                       + kPendente);
    q->Abre();
    return sql::ListaAbastecimentos(*q);
}

// A pump measures a little more than the coupons sold; only a difference that shows in
// hundredths (after rounding the measure to thousandths) is left to be sold.
std::unique_ptr<TColAbastecimento> TDmFireBird::BuscaVolumesVendidosBico()
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    // Each row is one nozzle and product, priced from BOMBAS and not from the coupons. With no
    // pump litres recorded the first sum becomes 0, so VOLUME is not positive and the loop drops
    // the row.
    auto q = CriaQuery(QStringLiteral(
        "select v.codbico, v.codprod, b.precovenda, coalesce(sum(v.litragembomba), 0) - sum(v.quantidade) as VOLUME "
        "from VENDPDV v inner join ENCERRA e on e.codempresa = v.codempresa and e.pdv = v.pdv and e.cupom = v.cupom "
        "inner join BOMBAS b on b.codbico = v.codbico where e.codempresa = :PCodEmpresa and e.maquina = :PMaquina "
        "and e.dt_movimento = :PData group by v.codbico, v.codprod, b.precovenda order by v.codbico"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineData(QStringLiteral("PData"), c.movimento);
    q->Abre();
    auto lista = std::make_unique<TColAbastecimento>();
    for (; !q->Eof(); q->Proximo()) {
        const double volume = q->CampoPorNome(QStringLiteral("VOLUME")).Double();
        // Rounding first keeps a true hundredth that floating point holds as 0.00999999: it
        // becomes 0.010 and passes. A difference of 0.0094 becomes 0.009, truncates to 0.00 and is
        // skipped, as are negative ones.
        if (TruncaDecimais(2, ArredondaDecimais(3, volume)) <= 0)
            continue;
        auto a = std::make_unique<TAbastecimento>();
        a->SetCodBico(q->CampoPorNome(QStringLiteral("codbico")).Texto());
        // The litres keep the unrounded difference; the rounding above only decides whether the
        // nozzle is listed.
        a->SetLitros(volume);
        a->SetCodProd(q->CampoPorNome(QStringLiteral("codprod")).Texto());
        a->SetPrecoUnitario(q->CampoPorNome(QStringLiteral("precovenda")).Double());
        lista->Add(std::move(a));
    }
    // Nothing left to sell comes back as null, not as an empty list, so callers must test the
    // pointer before using it.
    return lista->Count() > 0 ? std::move(lista) : nullptr;
}
