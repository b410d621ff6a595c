/*
 * Writes fuel station rows through TestDatabase::Insere, one table per method, with fixed defaults
 * for the columns a test does not name. Most methods are a single insert and do not look for an
 * existing row or for the rows they refer to. Tanque and TurnoAberto go further: the first adds a
 * missing product, the second chains three of the other methods. Bico and ClienteAutorizado start
 * from a default row and lay the caller's columns over it.
 */
#include "harness/FuelFixture.h"

#include "data/firebird/Consulta.h"

namespace {

// Written to tanks, nozzles and salesmen; the other rows here carry no company column.
const QString kEmpresa = QStringLiteral("01");

// Reads the bytes as Latin-1, so literals passed here should stay plain ASCII: an accent stored as
// UTF-8 would turn into two characters.
QString S(const char* texto)
{
    return QString::fromLatin1(texto);
}

} // namespace

void FuelFixture::Produto(const QString& codProd, const QString& descricao)
{
    db_.Insere(S("PRODUTO"), {{{S("CODPROD"), codProd},
                               {S("DESCRICAO"), descricao},
                               {S("PRECO"), 5.0},
                               {S("UNIDADESAIDA"), S("LT")},
                               {S("ATIVO"), S("S")}}});
}

void FuelFixture::Tanque(const QString& codTanque, const QString& codProd, const QString& descricao)
{
    // The count decides whether the product is inserted before the tank that names it. A product
    // already there keeps its own description and price; a missing "000010" is added as
    // "COMBUSTIVEL 000010" at 5.0.
    sql::Consulta q(db_.con(), S("select count(*) as N from PRODUTO where CODPROD = :P"));
    q.DefineTexto(S("P"), codProd);
    q.Abre();
    if (q.CampoPorNome(S("N")).Inteiro() == 0)
        Produto(codProd, S("COMBUSTIVEL ") + codProd);
    db_.Insere(S("TANQUES"), {{{S("CODEMPRESA"), kEmpresa},
                               {S("CODTANQUE"), codTanque},
                               {S("DESCRICAO"), descricao},
                               {S("CODPROD"), codProd}}});
}

void FuelFixture::Bico(const QString& codBico, const QString& codTanque, const TestDatabase::Linha& extra)
{
    TestDatabase::Linha l{{S("CODBICO"), codBico},
                          {S("DESCRICAO"), S("BICO ") + codBico},
                          {S("ENCERRANTEINI"), 0.0},
                          {S("CODEMPRESA"), kEmpresa},
                          {S("PRECOPISTA"), 5.0},
                          {S("PRECOVENDA"), 5.0},
                          {S("ATIVO"), S("S")},
                          {S("VIRABOMBA"), 0.0},
                          {S("PRECODIFERENCIADO"), S("N")},
                          {S("CODCONCENTRADOR"), S("01")},
                          {S("JAENCERROU"), 0},
                          {S("STATUSBICO"), S("L")},
                          {S("CODTANQUE"), codTanque}};
    // Inserting under an existing key replaces its value, so a column is not listed twice. Passing
    // only PRECOVENDA 4.5 leaves PRECOPISTA at 5.0, and even CODTANQUE can be replaced this way.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        l.insert(it.key(), it.value());
    db_.Insere(S("BOMBAS"), {l});
}

void FuelFixture::Vendedor(const QString& codVendedor, const QString& nome)
{
    db_.Insere(
        S("VENDEND"),
        {{{S("CODVENDEDOR"), codVendedor}, {S("NOME"), nome}, {S("CODEMPRESA"), kEmpresa}, {S("ATIVO"), S("S")}}});
}

void FuelFixture::Turno(const QString& codTurno, const QString& descricao)
{
    db_.Insere(S("TURNOS"), {{{S("CODTURNO"), codTurno}, {S("DESCRICAO"), descricao}}});
}

void FuelFixture::MvTurno(const QString& controle, const QString& codVendedor, const QString& codTurno,
                          const QDate& dia, const QString& abertura, const QString& termino, const QString& status)
{
    // The same day fills DTMOVIMENTO and DTTERMINO, so a shift written here cannot end on the
    // following day.
    db_.Insere(S("MVTURNO"), {{{S("CONTROLE"), controle},
                               {S("CODVENDEDOR"), codVendedor},
                               {S("CODTURNO"), codTurno},
                               {S("DTMOVIMENTO"), dia},
                               {S("HRABERTURA"), abertura},
                               {S("DTTERMINO"), dia},
                               {S("HRTERMINO"), termino},
                               {S("STATUS"), status}}});
}

void FuelFixture::TurnoAberto(const QString& codVendedor, const QString& controle, const QDate& dia)
{
    // Unlike Tanque, this does not look for rows first: a second call on the same database inserts
    // shift "01" again.
    Vendedor(codVendedor, S("FRENTISTA ") + codVendedor);
    Turno(S("01"), S("DIA"));
    MvTurno(controle, codVendedor, S("01"), dia, S("00:00:00"), S("23:59:59"));
}

void FuelFixture::ClienteAutorizado(const QString& codCliente, const TestDatabase::Linha& extra)
{
    TestDatabase::Linha l{{S("CODCLIENTE"), codCliente}, {S("USACARTAFRETE"), S("N")}, {S("USANOTINHAS"), S("N")}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        l.insert(it.key(), it.value());
    db_.Insere(S("CLIENTEAUT"), {l});
}

void FuelFixture::ClientePromocao(const QString& codCliente, const QString& codProd, const QString& codGrade,
                                  const QVariant& precoProm, const QVariant& quantMax, const QVariant& valorMax)
{
    db_.Insere(S("CLIENTEPROM"), {{{S("CODCLIENTE"), codCliente},
                                   {S("CODPROD"), codProd},
                                   {S("CODGRADE"), codGrade},
                                   {S("PRECOPROM"), precoProm},
                                   {S("QUANTMAX"), quantMax},
                                   {S("VALORMAX"), valorMax}}});
}

void FuelFixture::ContaCaixa(const QString& conta, const QString& descricao, const QString& dc)
{
    db_.Insere(S("PCONTAS"), {{{S("CONTACX"), conta}, {S("DESCRICAO"), descricao}, {S("DC"), dc}}});
}

void FuelFixture::Historico(const QString& texto)
{
    db_.Insere(S("HISTPAD"), {{{S("DESCRICAO"), texto}}});
}

void FuelFixture::Transportadora(const QString& codigo, const QString& nome)
{
    db_.Insere(S("TRANSPT"), {{{S("CODTRANSPT"), codigo}, {S("NOME"), nome}}});
}

void FuelFixture::Banco(const QString& codigo, const QString& nome)
{
    db_.Insere(S("BANCOS"), {{{S("CODBANCO"), codigo}, {S("NOMEBANCO"), nome}}});
}
