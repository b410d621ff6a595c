// Contract customers of the fuel station: their promotional prices, their limits per
// fuelling, their contract row, and the freight letters they already used.
#include "data/sql/uDmFireBird.h"

#include "core/config/FuncoesNumeros.h"
#include "data/sql/PostoComum.h"

namespace {

// Both parameters are bound together, so a statement passed here must use the two names.
void DefineClienteProduto(sql::Consulta& q, const QString& codCliente, const QString& codProd)
{
    q.DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    q.DefineTexto(QStringLiteral("PCodProd"), codProd);
}

// Opens the query and reads the first column of the first row, whatever it is called, so a
// count(*) needs no alias. No row gives 0, which callers cannot tell from a stored zero.
double PrimeiroValor(sql::Consulta& q)
{
    q.Abre();
    return q.Eof() ? 0.0 : q.CampoPorNome(q.Campos().value(0)).Double();
}

} // namespace

// Considers only the row of grade 0000 and returns 0 when there is none, even if other grades of
// the product have a price.
double TDmFireBird::BuscaPrecoPromocionalGrade(const QString& codCliente, const QString& codProd)
{
    auto q = CriaQuery(QStringLiteral("select PrecoProm from CLIENTEPROM where CODCLIENTE = :PCodCliente "
                                      "and CODPROD = :PCodProd and CODGRADE = '0000'"));
    DefineClienteProduto(*q, codCliente, codProd);
    return PrimeiroValor(*q);
}

// Takes the lowest grade that has a row. With 0000 and 0003 it uses 0000; with only 0003 it uses
// that one, where BuscaPrecoPromocionalGrade would return 0.
double TDmFireBird::BuscaPrecoPromocional(const QString& codCliente, const QString& codProd)
{
    auto q = CriaQuery(QStringLiteral("select first 1 precoprom from CLIENTEPROM where CODCLIENTE = :PCodCliente "
                                      "and CODPROD = :PCodProd order by CODGRADE"));
    DefineClienteProduto(*q, codCliente, codProd);
    return PrimeiroValor(*q);
}

// Having a row in CLIENTEAUT is the whole test; its contents are not looked at.
bool TDmFireBird::VerificaClienteAutorizado(const QString& codCliente)
{
    auto q = CriaQuery(QStringLiteral("select count(*) from CLIENTEAUT where CODCLIENTE = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    return PrimeiroValor(*q) > 0;
}

// A promotion counts only when the product's group is a fuel group named in paramecf. A
// promotional price on any other product still gives false.
bool TDmFireBird::VerificaPromocoesCliente(const QString& codCliente, const QString& codProd)
{
    auto q =
        CriaQuery(QStringLiteral("select count(*) from CLIENTEPROM c inner join PRODUTO p on p.codprod = c.codprod "
                                 "where c.CODCLIENTE = :PCodCliente and c.CODPROD = :PCodProd "
                                 "and p.codgrupo in (select grupocombustivel from paramecf)"));
    DefineClienteProduto(*q, codCliente, codProd);
    return PrimeiroValor(*q) > 0;
}

// Money is compared in cents and litres in thousandths, so 90 litres at 5,00 against a
// limit of 450,00 is not refused by a binary fraction.
bool TDmFireBird::BuscaLimitesPromocao(const QString& codCliente, const QString& codProd, double quantidade,
                                       double valor)
{
    // Null limits are turned into 0, and the tests below read 0 as no limit.
    auto q = CriaQuery(QStringLiteral(
        "select coalesce(clienteprom.precoprom, 0) as precoprom, coalesce(CLIENTEPROM.quantmax, 0) as quantmax, "
        "coalesce(CLIENTEPROM.valormax, 0) as valormax from CLIENTEPROM "
        "where CODCLIENTE = :PCodCliente and CODPROD = :PCodProd"));
    DefineClienteProduto(*q, codCliente, codProd);
    q->Abre();
    // A customer without a promotion row for the product has no limit to exceed.
    if (q->Eof())
        return true;
    const double preco = q->CampoPorNome(QStringLiteral("precoprom")).Double();
    const qint64 quantMax = EmInteiroEscalado(q->CampoPorNome(QStringLiteral("quantmax")).Double(), 3);
    const qint64 valorMax = EmCentavos(q->CampoPorNome(QStringLiteral("valormax")).Double());
    // The quantity limit is inclusive: with a maximum of 90 litres, 90 passes as 90000 against
    // 90000, and 90,001 is refused.
    if (quantMax > 0 && quantMax < EmInteiroEscalado(quantidade, 3))
        return false;
    if (valorMax <= 0)
        return true;
    // With a promotional price the amount is worked out again from the litres, and valor is used
    // only when there is none. At 5,00 and a limit of 450,00, 90 litres make 45000 cents and pass,
    // while 91 make 45500 and are refused.
    const qint64 valorAbastecimento = EmCentavos(preco > 0 ? quantidade * preco : valor);
    return valorAbastecimento <= valorMax;
}

// A customer without a contract gives a cursor with no rows, so the caller checks for the end
// before reading.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaContratoCliente(const QString& codCliente)
{
    auto q = CriaQuery(QStringLiteral("select * from ClienteAut where CodCliente = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    return sql::AbreCursor(std::move(q), QStringLiteral("Erro ao buscar os dados do contrato do cliente:"));
}

// True means the letter can still be used. Company, document number and customer must all match,
// so the same number used by another customer does not count.
bool TDmFireBird::VerificaCartaFreteNaoUsada(const QString& empresa, const QString& documento,
                                             const QString& codCliente)
{
    auto q = CriaQuery(QStringLiteral("select count(*) from MvCartaFrete where CodEmpresa = :PCodEmpresa "
                                      "and NumDocumento = :PNumDocumento and CodCliente = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PNumDocumento"), documento);
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    return PrimeiroValor(*q) == 0;
}
