/*
 * Builds the rows the upload tests share and reads the outcome back. The key builders give partial
 * rows, Com adds further columns to them, and DiaOffline inserts the results on the till's side,
 * while EstoqueServidor puts the product and its stock on the server's. A test fills both
 * databases first, starts TDmIntegracao with the parameters from Ligacoes, and then checks either
 * side with Conta and Estoque. The two fillers agree through literals: company 01, product P1 and
 * grade 0000 must stay equal in both, or the stock movement finds no stock row to post to.
 */
#pragma once
// A till's local database and the back office's server database, both from our schema, and
// a day's offline work in the local one: a row in every table the upload moves.
#include "data/firebird/Consulta.h"
#include "data/integracao/LimboIntegracao.h"
#include "data/integracao/uDmIntegracao.h"

#include "harness/BancoTeste.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"

#include <QtCore/QDate>

namespace integracao::teste {

using Linha = TestDatabase::Linha;

// Part of the key of the daily summaries. Tests insert server rows with this same date so that
// they collide with the till's, and MES_ANO "122026" below is its month, so change the two
// together.
inline const QDate kDia(2026, 12, 10);

inline Linha Pedido(const QString& pedido)
{
    return {{"CODEMPRESA", "01"}, {"TIPOPEDIDO", "PV"}, {"CODPEDIDO", pedido}};
}

// The base row is taken by value, so one key row, such as resumo below, can serve several calls
// unchanged. Callers pass columns the base lacks.
inline Linha Com(Linha base, const Linha& mais)
{
    for (auto it = mais.cbegin(); it != mais.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// This key alone is enough to make a coupon count as already on the server, when inserted there in
// ENCERRA.
inline Linha Cupom(const QString& cupom)
{
    return {{"CODEMPRESA", "01"}, {"PDV", "0001"}, {"CUPOM", cupom}};
}

// One row in each table of the upload but the change log; the coupon's stock movement of
// 2 units of product P1.
inline void DiaOffline(TestDatabase& local, const QString& cupom = QStringLiteral("000101"))
{
    // The order number follows the coupon: "000101" gives "P000101".
    const QString pedido = QStringLiteral("P") + cupom;
    local.Insere("ENCEFAT", {Com(Pedido(pedido), {{"VLRDINHEIRO", 10.0}})});
    local.Insere("PEDIDOI", {Com(Pedido(pedido), {{"CODCLIENTE", "00000001"},
                                                  {"CODPROD", "P1"},
                                                  {"CODGRADE", "0000"},
                                                  {"QUANTIDADE", 2.0},
                                                  {"PRECOUNIT", 5.0}})});
    local.Insere("PEDIDOC", {Com(Pedido(pedido), {{"CODCLIENTE", "00000001"}, {"TOTALPEDIDO", 10.0}})});
    local.Insere("PARCPEDC", {Com(Pedido(pedido), {{"VLRPARC01", 10.0}})});
    local.Insere("CONVENCEFAT", {Com(Pedido(pedido), {{"CONVENIO", "0001"}, {"MATRICULA", "77"}})});
    // QUANTIDADE 2 is what the stock checks rest on: a server stock of 10 must end at 8. IDMVGERAL
    // is fixed at 1, so a second call on the same database would repeat it.
    local.Insere("MVGERAL", {{{"IDMVGERAL", 1},
                              {"CODEMPRESA", "01"},
                              {"DT_MOVIMENTO", kDia},
                              {"TIPOAGENTE", "C"},
                              {"CODIGOAGENTE", "00000001"},
                              {"TIPOMOV", "51"},
                              {"DOCUMENTO", cupom},
                              {"CODPROD", "P1"},
                              {"CODGRADE", "0000"},
                              {"QUANTIDADE", 2.0}}});
    local.Insere("DOCUREC", {{{"CODEMPRESA", "01"},
                              {"TIPODOCTO", "CR"},
                              {"CODDOCTO", cupom},
                              {"CODCLIENTE", "00000001"},
                              {"VALORDOCTO", 10.0}}});
    // The id is the coupon as a number, "000101" giving 101, so the coupon text must be numeric;
    // toInt returns 0 for other text.
    local.Insere("MOVIREC", {{{"IDMOVIREC", cupom.toInt()}, {"CODEMPRESA", "01"}, {"CODDOCTO", cupom}}});
    // NUMORD is a local number, here "L000101"; the upload is expected to replace it with one from
    // the server's generator.
    local.Insere(
        "MOVIMEN",
        {{{"NUMORD", "L" + cupom}, {"CODEMPRESA", "01"}, {"HISTORICO", "VENDA " + cupom}, {"VALORMOV", 10.0}}});
    local.Insere("PRETERC", {{{"CODEMPRESA", "01"},
                              {"CODBANCO", "001"},
                              {"CODAGEN", "1234"},
                              {"CONTA", "9"},
                              {"NUMCHEQUE", cupom},
                              {"VLRCHEQUE", 10.0}}});
    local.Insere("ENCCARTAO", {Com(Cupom(cupom), {{"IDENTIFICACAO", "1"}, {"DADOS", "via do cliente"}})});
    // MAQUINA is left out so that a test can see the server's own column default fill it.
    local.Insere("VENDPDV", {Com(Cupom(cupom), {{"ITEM", "001"}, {"CODPROD", "P1"}, {"QUANTIDADE", 2.0}})});
    local.Insere("FINANCIAMENTO", {{{"CODEMPRESA", "01"},
                                    {"CODVENDA", cupom},
                                    {"TIPOVENDA", "CU"},
                                    {"CODFINANCEIRA", "01"},
                                    {"CODPLANO", "0001"}}});
    local.Insere("ENCERRA", {Com(Cupom(cupom), {{"VLRDINHEIRO", 10.0}})});
    // SINTEGRA60A and REDUCAOZ_I get no row in this function; the test that compares their values
    // inserts its own on both sides.
    const Linha resumo = {{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"DATAEMISSAO", kDia}, {"ALIQICM", "1800"}};
    local.Insere("SINTEGRA60D", {Com(resumo, {{"CODPROD", "P1"}, {"QUANTIDADE", 2.0}})});
    local.Insere("SINTEGRA60I", {Com(resumo, {{"CODPROD", "P1"}, {"ITEM", "001"}, {"CUPOM", cupom}})});
    local.Insere("SINTEGRA60M",
                 {{{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"DATAEMISSAO", kDia}, {"CUPOMINICIAL", cupom}}});
    local.Insere(
        "SINTEGRA60R",
        {{{"CODEMPRESA", "01"}, {"NUMSERIE", "S1"}, {"MES_ANO", "122026"}, {"CODPROD", "P1"}, {"ALIQICM", "1800"}}});
    local.Insere("REDUCAOZ_C", {{{"NUMSERIE", "S1"}, {"DATAREDUCAO", kDia}, {"VENDABRUTA", 10.0}}});
}

// The product the movements post to, with a stock on the server.
inline void EstoqueServidor(TestDatabase& servidor, double estoque)
{
    servidor.Insere("PRODUTO", {{{"CODPROD", "P1"}, {"DESCRICAO", "ARROZ"}}});
    servidor.Insere("COMPPROD",
                    {{{"CODEMPRESA", "01"}, {"CODPROD", "P1"}, {"CODGRADE", "0000"}, {"ESTOQUE", estoque}}});
}

// The table name is joined into the statement because SQL takes no parameter in that place; pass
// plain table names.
inline qint64 Conta(TestDatabase& banco, const QString& tabela)
{
    return sql::teste::Escalar(banco.con(), QStringLiteral("select count(*) from ") + tabela);
}

// Filters by product alone and reads a single row, so it needs EstoqueServidor to have run and one
// COMPPROD row for P1.
inline double Estoque(TestDatabase& servidor)
{
    sql::Consulta q(servidor.con(), QStringLiteral("select Estoque from CompProd where CodProd = 'P1'"));
    q.Abre();
    return q.CampoPorNome("ESTOQUE").Double();
}

// Both databases are passed as the same type, so swapping the two arguments would still compile
// and send the upload the wrong way.
inline TDmIntegracao::Ligacoes Ligacoes(const TestDatabase& local, const TestDatabase& servidor)
{
    return {local.Parametros(), servidor.Parametros(), QStringLiteral("01"), QStringLiteral("01")};
}

} // namespace integracao::teste
