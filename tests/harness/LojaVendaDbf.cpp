/*
 * Fills a set of DBF tables with the rows of a small fixed shop, so that a sale can run against
 * known stock, customers, an operator, a card administrator and opening balances. One public
 * function inserts everything through the set it is given, and two file-local helpers build the
 * product and customer rows. The rows refer to each other by repeated text codes, so a code
 * changed in one table has to change in the others that use it. The options alter only the
 * parameter rows.
 */
#include "LojaVendaDbf.h"

#include "core/config/classFuncoesVorpane.h"

#include <QtCore/QDate>

namespace dbfteste {
namespace {

// Codes stay text throughout, which keeps the leading zeros that tell "00001" from "1".
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// 50 in stock at an average cost of 2, bought on the 1st: the ledger agrees with the register.
void Produto(const ConjuntoDbf& c, const char* codigo, const char* descricao, double preco, const char* barra,
             const char* unidade = "UN")
{
    c.Inclui(T("Produto"), {{T("CODPROD"), T(codigo)},
                            {T("DESCRICAO"), T(descricao)},
                            {T("CODBARRA"), T(barra)},
                            {T("PRECO"), preco},
                            {T("UNIDADE"), T(unidade)},
                            {T("PERCICMS"), 17.0},
                            {T("BASEICMS"), 100.0},
                            {T("ESTOQUE"), 50.0},
                            {T("PRECOMEDIO"), 2.0},
                            {T("CODGRUPO"), T("02")}});
    // The opening entry has to add up to the row above: 0 before plus 50 bought gives ESTOQUE 50,
    // and a cost of 2 with no earlier stock gives PRECOMEDIO 2. Change either row only together
    // with the other.
    c.Inclui(T("MvGeral"), {{T("CODPROD"), T(codigo)},
                            {T("DATAMOVIM"), QDate(2024, 3, 1)},
                            {T("TIPOMOV"), T("1")},
                            {T("CODCLIFOR"), T("00001")},
                            {T("DOCUMENTO"), T("NF0001")},
                            {T("QUANTIDADE"), 50.0},
                            {T("ESTOQANT"), 0.0},
                            {T("PRECMEDANT"), 0.0},
                            {T("PRCUSTO"), 2.0}});
}

void Cliente(const ConjuntoDbf& c, const char* codigo, const char* nome, const char* estado)
{
    c.Inclui(T("Cliente"),
             {{T("CODCLIENTE"), T(codigo)}, {T("NOME"), T(nome)}, {T("ESTADO"), T(estado)}, {T("ATIVADO"), T("S")}});
}

} // namespace

// Only adds rows and clears nothing, so it expects a set that does not hold these codes yet.
void SemeiaLojaVenda(const ConjuntoDbf& c, const OpcoesLojaVenda& opcoes)
{
    // The first two pieces of OUTRAS1, 01 and 11001, come back below as CODFIL and CODCO of a
    // SaldosC row.
    dbf::Valores paramet = {{T("OUTRAS1"), T("01-11001-22222-X")}};
    // Appended to the same single Paramet row, so without the option these three columns are not
    // named in the insert at all.
    if (opcoes.colunasOpcionais)
        paramet.append({{T("SENHABLOQ"), T("LIBERA")}, {T("CARENCIA"), 5.0}, {T("FILIALUSUA"), T("S")}});
    c.Inclui(T("Paramet"), paramet);
    c.Inclui(T("ParamECF"), {{T("ESTONLINE"), opcoes.atualizaEst ? T("S") : T("N")},
                             {T("USAPOSTO"), T("N")},
                             {T("VALIDAREST"), T("N")},
                             {T("ENCERAPIDO"), T("N")},
                             {T("IMPORCFECH"), T("N")},
                             {T("SOLICVEND"), T("N")},
                             {T("IDBLCODBAR"), T("2")},
                             {T("DIGSREFBAR"), T("7")},
                             {T("DIGSVLRBAR"), T("5")},
                             {T("DECVLRBARR"), T("2")},
                             {T("TIPOCODBAR"), T("V")},
                             {T("GERENCDIAL"), T("S")}});
    // The bar codes differ in shape: thirteen digits, seven digits starting with 2 for the two KG
    // products, and five digits. The seven matches DIGSREFBAR above. Product 00004 covers a price
    // of zero.
    Produto(c, "00001", "ARROZ", 60, "7891000000011");
    Produto(c, "00002", "FEIJAO", 40, "7891000000028");
    Produto(c, "00003", "BALANCA", 10, "2000003", "KG");
    Produto(c, "00004", "BRINDE", 0, "2000004", "KG");
    Produto(c, "00005", "CAFE", 5, "12345");
    // The password is padded with blanks to 8 characters before encoding, the same length passed
    // to CodificaIni. This row and the CadUsua row below share only the NOME, since their codes
    // differ.
    c.Inclui(T("CdUsEcf"), {{T("USUARIO"), T("001")},
                            {T("NOME"), T("MARIA")},
                            {T("SENHAWIN"), TFuncoesVorpane().CodificaIni(T("1234").leftJustified(8), 8)},
                            {T("SANGRIA"), T("S")},
                            {T("CANCELITEM"), T("S")},
                            {T("LEITURAX"), T("N")}});
    c.Inclui(T("CadUsua"), {{T("NOME"), T("MARIA")}, {T("CODVEND"), T("00007")}, {T("CODFILIAL"), T("03")}});
    Cliente(c, "00001", "ANA", "SP");
    Cliente(c, "00003", "BIA", "RJ");
    Cliente(c, "99999", "CONSUMIDOR", "SP");
    // The card administrator: its cards go to the first file-exchange TEF manager (Bandeira
    // 1, which ParamECF.GerencDial switches on), and it pays the shop in 30 days, as the
    // customer 00003 of its receivables.
    c.Inclui(T("CondPag"), {{T("CODPRAZO"), T("01")},
                            {T("DESCRICAO"), T("30 DIAS")},
                            {T("DESCPRAZO"), T("30 DIAS")},
                            {T("PRAZO1"), 30.0},
                            {T("PERCENT1"), 100.0}});
    c.Inclui(T("CardAdm"), {{T("ADMINISTRA"), T("01")},
                            {T("NOME"), T("CARTOES")},
                            {T("BANDEIRA"), T("1")},
                            {T("DESCRICAO"), T("CARTOES PELO TEF")},
                            {T("CODCLIENTE"), T("00003")},
                            {T("PERCENTUAL"), 100.0},
                            {T("CODPRAZO"), T("01")}});
    // The balances the sales post to already exist, as they do in a shop that sells.
    for (const char* conta : {"11001", "11   "})
        c.Inclui(T("SaldosC"),
                 {{T("CODFIL"), T("01")}, {T("CODCO"), T(conta)}, {T("MES"), T("03")}, {T("SALDO"), 500.0}});
    // Transaction balances exist for 15 and 16 March 2024 only, in the month "03" of the SaldosC
    // rows; a sale on another day finds no SaldosT row from here.
    for (int dia : {15, 16})
        c.Inclui(T("SaldosT"), {{T("CODFIL"), T("01")}, {T("DATALAN"), QDate(2024, 3, dia)}, {T("SALDOTRAN"), 900.0}});
}

} // namespace dbfteste
