// The fuel station's nozzles: their totalisers for the shift's closing and the
// management reports, the volumes sold, and the nozzle found by its typed number.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/registros/TextoTurno.h"
#include "core/registros/classBico.h"
#include "data/sql/PostoComum.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/PostoLinhas.h"

namespace {

// A coupon's items of the company; ENCERRA carries the day, the machine and the state.
const QString kItensCupons = QStringLiteral(
    "from VENDPDV v inner join ENCERRA e on e.codempresa = v.codempresa and e.pdv = v.pdv and e.cupom = v.cupom ");

} // namespace

// The closing totaliser counts a calibration by the time of its fuelling, the calibration
// litres by the time it was declared: a fuelling of one shift declared in the next raises
// the first shift's totaliser and the second's calibration litres.
std::unique_ptr<TColBicos> TDmFireBird::BuscaFechamentoBicos()
{
    QString texto;
    BuscaTurnoAtual(sql::VendedorLogado(), texto);
    const TCamposTurno turno = LeTextoTurno(texto);
    auto q = CriaQuery(
        QStringLiteral("select TANQUES.CODTANQUE, TANQUES.DESCRICAO as DESCTANQUE, PRODUTO.CODPROD, "
                       "PRODUTO.DESCRICAO as PRODUTO, BOMBAS.CODBICO, BOMBAS.DESCRICAO as DESCBICO, "
                       "BOMBAS.ENCERRANTEINI, BOMBAS.CODEMPRESA, BOMBAS.PRECOPISTA, BOMBAS.PRECOVENDA, BOMBAS.ATIVO, "
                       "BOMBAS.VIRABOMBA, BOMBAS.PRECODIFERENCIADO, BOMBAS.CODCONCENTRADOR, BOMBAS.JAENCERROU, "
                       "BOMBAS.CODPRODORIG, BOMBAS.STATUSBICO, BOMBAS.ENCERRANTEINI "
                       "+ coalesce((select sum(v.quantidade) ")
        + kItensCupons
        + QStringLiteral(
            "where v.codbico = BOMBAS.codbico and e.codempresa = :PCodEmpresa and e.dt_movimento = :PData "
            "and e.hora between :PAberturaHM and :PTerminoHM), 0) "
            "+ coalesce((select sum(m.litragem) from MVABAST m where m.codbico = BOMBAS.codbico and m.data = :PData "
            "and m.hora between :PAbertura and :PTermino and m.emitido = 'A'), 0) as ENCERRANTEFIM, "
            "coalesce((select sum(m.litragem) from MVABAST m where m.codbico = BOMBAS.codbico "
            "and m.dataafericao = :PData and m.horaafericao between :PAbertura and :PTermino "
            "and m.emitido = 'A'), 0) as AFERICAO "
            "from BOMBAS inner join TANQUES on TANQUES.CODEMPRESA = BOMBAS.CODEMPRESA "
            "and TANQUES.CODTANQUE = BOMBAS.CODTANQUE left join PRODUTO on PRODUTO.CODPROD = TANQUES.CODPROD "
            "where BOMBAS.CODEMPRESA = :PCodEmpresa order by SUBSTRING(BOMBAS.codbico FROM 4 FOR 2) desc"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    if (turno.dtMovimento.isValid())
        q->DefineData(QStringLiteral("PData"), turno.dtMovimento);
    else
        q->DefineNulo(QStringLiteral("PData"));
    q->DefineTexto(QStringLiteral("PAbertura"), turno.hrAbertura);
    q->DefineTexto(QStringLiteral("PTermino"), turno.hrTermino);
    q->DefineTexto(QStringLiteral("PAberturaHM"), turno.hrAbertura.left(5));
    q->DefineTexto(QStringLiteral("PTerminoHM"), turno.hrTermino.left(5));
    q->Abre();
    return sql::ListaBicos(*q);
}

// The day's totalisers of this machine's coupons, widened by the fuellings still in the
// table (pending and calibrations) of any company. A fuelling recorded without readings (a
// controller without totalisers, one typed by hand where the station does not ask for
// them) has final 0 and reads nothing; its litres still went through the pump. So the day
// starts at the first reading recorded, or at the nozzle's own reading when none was, and
// ends at the last reading recorded or at that start plus every litre pumped, whichever is
// further: a nozzle never shows less than what it sold.
std::unique_ptr<TColBicos> TDmFireBird::BuscaEncerrantesDia(const QDate& data)
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q = CriaQuery(
        QStringLiteral("select u.codbico as CODBICO, b.codtanque as CODTANQUE, b.descricao as DESCBICO, "
                       "coalesce(min(u.inicial), b.encerranteini, 0) as ENCERRANTEINI, "
                       "maxvalue(coalesce(max(u.final), 0), coalesce(min(u.inicial), b.encerranteini, 0) "
                       "+ sum(u.litros)) as ENCERRANTEFIM from ("
                       "select v.codbico as codbico, "
                       "min(case when v.encerrantefinal > 0 then v.encerranteinicial end) as inicial, "
                       "max(case when v.encerrantefinal > 0 then v.encerrantefinal end) as final, "
                       "sum(coalesce(v.litragembomba, 0)) as litros ")
        + kItensCupons
        + QStringLiteral("where e.codempresa = :PCodEmpresa and e.maquina = :PMaquina and e.dt_movimento = :PData "
                         "and e.cancelado <> 'S' group by v.codbico union all "
                         "select m.codbico, "
                         "min(case when m.encerrantefinal > 0 then m.encerrantefinal - coalesce(m.litragem, 0) end), "
                         "max(case when m.encerrantefinal > 0 then m.encerrantefinal end), "
                         "sum(coalesce(m.litragem, 0)) from MVABAST m where m.data = :PData group by m.codbico) u "
                         "inner join BOMBAS b on b.codbico = u.codbico "
                         "group by u.codbico, b.codtanque, b.descricao, b.encerranteini order by u.codbico"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineData(QStringLiteral("PData"), data);
    q->Abre();
    auto bicos = sql::ListaBicos(*q);
    sql::ZeraIniciaisPequenos(bicos.get());
    return bicos;
}

std::unique_ptr<TColBicos> TDmFireBird::BuscaVolumesBicos(const QDate& data)
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q =
        CriaQuery(QStringLiteral("select b.codtanque as CODTANQUE, v.codbico as CODBICO, b.descricao as DESCBICO, "
                                 "sum(v.quantidade) as VOLUMECUPOM, sum(v.litragembomba) as VOLUMEBOMBA, "
                                 "sum(v.totalitem) as VALOR ")
                  + kItensCupons
                  + QStringLiteral("inner join BOMBAS b on b.codbico = v.codbico where e.codempresa = :PCodEmpresa "
                                   "and e.maquina = :PMaquina and e.dt_movimento = :PData and e.cancelado <> 'S' "
                                   "group by b.codtanque, v.codbico, b.descricao order by 1, 2"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineData(QStringLiteral("PData"), data);
    q->Abre();
    return sql::ListaBicos(*q);
}

std::unique_ptr<TColBicos> TDmFireBird::BuscaEncerrantesCupom()
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q = CriaQuery(
        QStringLiteral("select b.codtanque as CODTANQUE, v.codbico as CODBICO, v.encerranteinicial as ENCERRANTEINI, "
                       "v.encerrantefinal as ENCERRANTEFIM ")
        + kItensCupons
        + QStringLiteral("inner join BOMBAS b on b.codbico = v.codbico and b.codempresa = e.codempresa "
                         "where e.codempresa = :PCodEmpresa and e.cupom = :PCupom and e.maquina = :PMaquina "
                         "and e.dt_movimento = :PHoje order by v.codbico"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PCupom"), c.cupom);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineData(QStringLiteral("PHoje"), Relogio().Hoje());
    q->Abre();
    return sql::ListaBicos(*q);
}

std::unique_ptr<TColBicos> TDmFireBird::BuscaEncerrantesPendentes()
{
    auto q = CriaQuery(QStringLiteral(
        "select b.codtanque as CODTANQUE, m.codbico as CODBICO, coalesce(m.encerrantefinal, 0) as ENCERRANTEFIM, "
        "coalesce(m.encerrantefinal, 0) - coalesce(m.litragem, 0) as ENCERRANTEINI, "
        "coalesce(m.litragem, 0) as VOLUMEBOMBA from MVABAST m inner join BOMBAS b on b.codbico = m.codbico "
        "where b.codempresa = :PCodEmpresa and (m.emitido = 'N' or m.emitido is null) "
        "order by b.codtanque, m.codbico"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->Abre();
    auto bicos = sql::ListaBicos(*q);
    sql::ZeraIniciaisPequenos(bicos.get());
    return bicos;
}

void TDmFireBird::VerificaBico(const QString& bicoDigitado, QString& codBico)
{
    codBico.clear();
    auto q = CriaQuery(QStringLiteral("SELECT * FROM BOMBAS WHERE SUBSTRING(BOMBAS.codbico FROM 4 FOR 2) = :PCodBico"));
    q->DefineTexto(QStringLiteral("PCodBico"), bicoDigitado);
    q->Abre();
    if (!q->Eof())
        codBico = q->CampoPorNome(QStringLiteral("CodBico")).Texto();
}

void TDmFireBird::BuscaStatusBico(const QString& bico, QString& status)
{
    status.clear();
    auto q = CriaQuery(QStringLiteral("SELECT BOMBAS.statusbico FROM BOMBAS WHERE BOMBAS.codbico = :PCodBico"));
    q->DefineTexto(QStringLiteral("PCodBico"), bico);
    q->Abre();
    if (!q->Eof())
        status = q->CampoPorNome(QStringLiteral("statusbico")).Texto();
}
