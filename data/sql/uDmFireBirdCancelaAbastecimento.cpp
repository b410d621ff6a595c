// A sold fuelling written back as pending when its item or its coupon is cancelled, at
// the nozzle's current price, booked to the open shift of the logged operator.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/TextoTurno.h"
#include "data/sql/CancelaCupom.h"
#include "data/sql/PostoComum.h"

namespace {

QString ControleTurno(TDmFireBird& dm)
{
    // Only the control is taken from the shift text. LeTextoTurno does the splitting, so the
    // positions inside the text need not be known here.
    QString turno;
    dm.BuscaTurnoAtual(sql::VendedorLogado(), turno);
    return LeTextoTurno(turno).controle;
}

void InsereAbastecimento(TDmFireBird& dm, const sql::Consulta& v, const QString& hora)
{
    // The query must already stand on the item's row. Fields are read by the names or aliases of
    // the select in DevolveAbastecimento, so renaming one there means changing it here.
    auto campo = [&v](const char* nome) { return v.CampoPorNome(QLatin1String(nome)); };
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into MVABAST (DATA, HORA, CODBICO, COMBUSTIVEL, LITRAGEM, VALOR, CODPROD, CODGRADE, PRECOUNIT, "
        "DESCONTO, CONTROLE, ENCERRANTEFINAL, EMITIDO) values (:PData, :PHora, :PCodBico, :PCombustivel, "
        ":PLitragem, :PValor, :PCodProd, :PCodGrade, :PPrecoUnit, 0, :PControle, :PEncerranteFinal, 'N')"));
    // The date is the movement date of the coupon's closing, while the time comes from the caller.
    q->DefineData(QStringLiteral("PData"), campo("dt_movimento").Data());
    q->DefineTexto(QStringLiteral("PHora"), hora);
    q->DefineTexto(QStringLiteral("PCodBico"), campo("codbico").Texto());
    q->DefineTexto(QStringLiteral("PCombustivel"), campo("descricao").Texto().left(30));
    // The litres are those the pump recorded, while the value below was worked out from the
    // quantity sold on the coupon.
    q->DefineDouble(QStringLiteral("PLitragem"), campo("LitragemBomba").Double());
    // The value is cut to two decimals, not rounded: 12.345 litres at 5.99 make 73.94655 and are
    // stored as 73.94, where rounding would give 73.95.
    q->DefineDouble(QStringLiteral("PValor"), TruncaDecimais(2, campo("Valor").Double()));
    q->DefineTexto(QStringLiteral("PCodProd"), campo("codprod").Texto());
    q->DefineTexto(QStringLiteral("PCodGrade"), campo("codgrade").Texto());
    q->DefineDouble(QStringLiteral("PPrecoUnit"), campo("vlrunit").Double());
    // The control is that of the shift open now, not the one of the original closing, although the
    // select brings that one too.
    q->DefineTexto(QStringLiteral("PControle"), ControleTurno(dm));
    q->DefineDouble(QStringLiteral("PEncerranteFinal"), campo("EncerranteFinal").Double());
    q->Executa();
}

} // namespace

namespace sql {

QString OrigemCupom(const ChavesCupom& c)
{
    // Puts the order type '56', under which the coupon's sale order is filed, in front of its
    // document number to form a single origin key.
    return QStringLiteral("56") + DocumentoCupom(c);
}

bool DevolveAbastecimento(TDmFireBird& dm, const ChavesCupom& c, const QString& numeroItem, const QString& hora)
{
    // The inner joins demand that the nozzle, the product and the closing all still exist; if one
    // is missing, no row comes back and nothing is restored. Price and value use the nozzle's
    // price of today, not the price on the coupon.
    auto v = dm.CriaQuery(QStringLiteral(
        "select VENDPDV.horamov, ENCERRA.dt_movimento, VENDPDV.codbico, VENDPDV.LitragemBomba, VENDPDV.quantidade * "
        "BOMBAS.precovenda as Valor, VENDPDV.item, VENDPDV.codprod, PRODUTO.descricao, VENDPDV.codgrade, "
        "BOMBAS.precovenda as vlrunit, VENDPDV.vlrdesc, ENCERRA.controle, VENDPDV.EncerranteFinal, "
        "VENDPDV.EncerranteInicial from VENDPDV inner join BOMBAS on BOMBAS.codbico = VENDPDV.codbico and "
        "BOMBAS.CodEmpresa = VENDPDV.CodEmpresa inner join PRODUTO on PRODUTO.codprod = VENDPDV.codprod inner join "
        "ENCERRA on ENCERRA.CodEmpresa = VENDPDV.CodEmpresa and ENCERRA.pdv = VENDPDV.pdv and ENCERRA.cupom = "
        "VENDPDV.cupom where VENDPDV.CodEmpresa = :PCodEmpresa and VENDPDV.PDV = :PPdv and VENDPDV.CUPOM = :PCupom "
        "and VENDPDV.item = :PItem"));
    DefineChaves(*v, c);
    // Items are stored with three digits, so item "7" is looked up as "007".
    v->DefineTexto(QStringLiteral("PItem"), Funcoes()->PreencheZeros(numeroItem, 3));
    v->Abre();
    // False is the normal answer for an item that is not fuel, since it has no nozzle. It is not
    // treated as an error.
    if (v->Eof() || v->CampoPorNome(QStringLiteral("codbico")).Texto().trimmed().isEmpty())
        return false;
    InsereAbastecimento(dm, *v, hora);
    return true;
}

QList<ItemAbastecido> ItensAbastecidos(TDmFireBird& dm, const ChavesCupom& c)
{
    // Lists every item of the coupon not yet cancelled, fuel or not; DevolveAbastecimento later
    // sorts out those without a nozzle. Leaving out cancelled items keeps a fuelling already
    // returned with its item from being written twice.
    auto q = dm.CriaQuery(QStringLiteral("select Item, horamov from VENDPDV where CodEmpresa = :PCodEmpresa and PDV = "
                                         ":PPdv and CUPOM = :PCupom and Cancelado = 'N' order by Item"));
    DefineChaves(*q, c);
    QList<ItemAbastecido> itens;
    // The rows are copied to a list, so the query is finished before the caller starts inserting.
    for (q->Abre(); !q->Eof(); q->Proximo())
        itens.append(
            {q->CampoPorNome(QStringLiteral("Item")).Texto(), q->CampoPorNome(QStringLiteral("horamov")).Texto()});
    return itens;
}

} // namespace sql

bool TDmFireBird::RestauraAbastecimento(const QString& cupom, const QString& pdv, const QString& numeroItem,
                                        const QString& horaAbastecimento)
{
    // The keys start from this till and the given coupon at six digits; the next line then
    // replaces the till with the one passed in, at four digits, so a coupon of another till can be
    // named.
    sql::ChavesCupom c = sql::ChavesDoPdv(Funcoes()->PreencheZeros(cupom, 6));
    c.pdv = Funcoes()->PreencheZeros(pdv, 4);
    // Stays false unless the write below runs to its end and reports a fuelling returned.
    bool restaurado = false;
    sql::GravaOuInforma(QStringLiteral("Erro ao cancelar o abastecimento vendido. "),
                        [&] { restaurado = sql::DevolveAbastecimento(*this, c, numeroItem, horaAbastecimento); });
    return restaurado;
}

void TDmFireBird::RestauraAbastecimentosCupom()
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    sql::ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o abastecimento:\n"), [&] {
        // The result of each call is ignored, because a coupon may mix fuel with other goods and
        // the latter answer false. Each fuelling goes back with the time recorded on its own item.
        for (const sql::ItemAbastecido& i : sql::ItensAbastecidos(*this, c))
            sql::DevolveAbastecimento(*this, c, i.item, i.horaMov);
    });
}
