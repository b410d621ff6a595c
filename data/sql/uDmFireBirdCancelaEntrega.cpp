// The delivery released for the coupon's imported quote is taken back, unless its load
// is already built, on the road or delivered.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "data/sql/CancelaCupom.h"

namespace sql {

namespace {

// Null and these statuses mean the item is not on a load yet.
const QString kNaoCarregado = QStringLiteral("('01', '02', '10', '11', '12')");

} // namespace

// Finds the delivery of the imported quote, refuses if an item is already on a load, and otherwise
// clears the release on header and items. It writes nothing before the check, so a refusal leaves
// the delivery as it was.
void CancelamentoCupom::CancelaEntrega()
{
    const TParamsEcf& p = *ParamsEcf();
    // An empty quote code means the coupon imported none, so there is no delivery to look for.
    if (!p.ParaFat.UtilizaControleEntrega || p.ParaFat.UsaAberturaCaixa == u"N" || cupom_.codOrc.isEmpty())
        return;
    // The key is the quote and the quote's own company, which is kept apart from the coupon's
    // company.
    auto entrega = dm_.CriaQuery(QStringLiteral("SELECT IDENTREGAC, FRETETOTAL FROM ENTREGAC WHERE CODEMPRESA = "
                                                ":PCodEmpresa AND DOCUMENTO = :PDocumento AND TIPO = '99'"));
    entrega->DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.codEmpresaOrc);
    entrega->DefineTexto(QStringLiteral("PDocumento"), cupom_.codOrc);
    ComContexto(QString(), [&] { entrega->Abre(); });
    if (entrega->Eof())
        return;
    const int id = entrega->CampoPorNome(QStringLiteral("IDENTREGAC")).Inteiro();
    auto defineEntrega = [&](Consulta& q) {
        q.DefineInteiro(QStringLiteral("PIdEntregaC"), id);
        q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.codEmpresaOrc);
    };
    // One loaded item is enough to block the whole delivery: with statuses null, '02' and '15' the
    // count is 1 and the cancellation is refused. A count returns a row even when no item matches,
    // so Eof is not tested.
    auto carregados = dm_.CriaQuery(
        QStringLiteral(
            "SELECT COUNT(IDENTREGAI) AS NOCAMINHAO FROM ENTREGAI WHERE IDENTREGAC = :PIdEntregaC AND CODEMPRESA = "
            ":PCodEmpresa AND STATUS IS NOT NULL AND STATUS NOT IN ")
        + kNaoCarregado);
    defineEntrega(*carregados);
    ComContexto(QString(), [&] { carregados->Abre(); });
    if (carregados->CampoPorNome(QStringLiteral("NOCAMINHAO")).Int64() > 0)
        throw ErroBancoDados(QStringLiteral("A entrega não poderá ser cancelada pois a carga já foi montada ou\n"
                                            "está em transporte ou já foi finalizada."));
    ComContexto(QString(), [&] {
        Executa(QStringLiteral("UPDATE ENTREGAC SET DATALIBERACAO = NULL WHERE IDENTREGAC = :PIdEntregaC AND "
                               "CODEMPRESA = :PCodEmpresa"),
                defineEntrega);
        // Null is one of the states the count above takes as not loaded, so the items go back to
        // where they can be released again.
        Executa(QStringLiteral("UPDATE ENTREGAI SET STATUS = NULL, DATAENTREGA = NULL, DATAINICIOSTATUS = NULL, "
                               "HORAINICIOSTATUS = NULL WHERE IDENTREGAC = :PIdEntregaC AND CODEMPRESA = :PCodEmpresa"),
                defineEntrega);
    });
}

} // namespace sql
