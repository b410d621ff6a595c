/*
 * Builds a set of empty DBF tables and NTX index files on disk from one list of definitions,
 * appends rows to them and turns their contents back into lines of text. The options fix that list
 * at construction; paths, index names and openings are all derived from it through Definicao, so a
 * table left out of the list cannot be reached by name. Each table file is written before its
 * indexes, because the key length is measured on the table itself. Tables and indexes are opened
 * inside the call that uses them and closed when it returns, so calls share nothing but the files,
 * the root path and the list.
 */
#include "ConjuntoDbf.h"

#include "data/dbf/CursorDbf.h"
#include "data/dbf/ErroTabela.h"
#include "data/dbf/ExpressaoChave.h"
#include "data/dbf/IndiceNtx.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dbfteste {
namespace {

// The name of index file n: at most seven characters of the table's name, then the number, so
// "MvGeral" and 2 give "MvGeral2". Names longer than seven lose their tail: FarmPopC and FarmPopI
// would both give "FarmPop1". They have no keys, so nothing collides today, but a key added to
// both would make them share one index file.
QString Nome7(const QString& tabela, int n)
{
    return tabela.left(7) + QString::number(n);
}

// A key's length is what its expression gives over a blank record.
int TamanhoChave(const QString& dbf, const QString& expressao)
{
    // Opens the file by path, so the table must already exist on disk; the expression needs its
    // structure to find the columns.
    dbf::TabelaDbf t(dbf, QStringLiteral("x"));
    const dbf::ExpressaoChave e(expressao, t.estrutura(), dbf);
    // Spaces fill a record of the table's full length, so each column is present at its whole
    // width. PDV+CUPOM, for instance, gives 4 + 6 = 10 bytes.
    return int(e.Avalia(QByteArray(t.estrutura().tamanhoRegistro, ' ')).size());
}

// An option that is off leaves its column out of the structure altogether, rather than present and
// blank, so code that looks the column up meets a table that lacks it. Columns go in by append, so
// the options also decide the position of the later ones.
QList<Coluna> ColunasParamet(const OpcoesConjunto& o)
{
    // Each entry is name, type letter and width, with the decimals as a fourth value where a
    // number has them. These three are there whatever the options say.
    QList<Coluna> c = {{"RAZAO", 'C', 40}, {"OUTRAS1", 'C', 20}, {"NLISTGRPRO", 'C', 40}};
    if (o.pediPdv)
        c.append({"PEDIPDV", 'C', 1});
    if (o.contValid)
        c.append({"CONTVALID", 'C', 1});
    if (o.farmPopu)
        c.append({"FARMPOPU", 'C', 1});
    // Three columns under one switch, on by default: default options therefore give Paramet six
    // columns, these three after the three fixed ones.
    if (o.colunasOpcionais)
        c.append({{"SENHABLOQ", 'C', 10}, {"CARENCIA", 'N', 3}, {"FILIALUSUA", 'C', 1}});
    if (o.nLiqDocAvi)
        c.append({"NLIQDOCAVI", 'C', 1});
    if (o.outras11)
        c.append({"OUTRAS11", 'C', 1});
    return c;
}

// Every version of ParamECF holds these; the optional ones follow OpcoesConjunto.
QList<Coluna> ColunasParamEcf(const OpcoesConjunto& o)
{
    // The fixed columns come first and keep their positions, since the optional ones are appended
    // after them.
    QList<Coluna> c = {
        {"ESTONLINE", 'C', 1},   {"USAPOSTO", 'C', 1},   {"VALIDAREST", 'C', 1},  {"NUMIDENTEF", 'N', 10},
        {"NUMIDENFAR", 'N', 10}, {"CLIEATRASO", 'C', 1}, {"ALTERACLIE", 'C', 1},  {"IMPORCFECH", 'C', 1},
        {"LIBCLIBLOQ", 'C', 1},  {"DESCFINAL", 'C', 1},  {"SOLICVEND", 'C', 1},   {"IMPDADCLIE", 'C', 1},
        {"IMPRELGERZ", 'C', 1},  {"MSGDOCAUX", 'C', 1},  {"ENCERAPIDO", 'C', 1},  {"FOCOQUANT", 'C', 1},
        {"CHECALIMIT", 'C', 1},  {"PERTROCOCH", 'C', 1}, {"CXATROCOCH", 'C', 5},  {"GERCXAPRE", 'C', 1},
        {"MENSFIXA", 'C', 48},   {"USAICMSPED", 'C', 1}, {"IMPCUPVINC", 'N', 2},  {"DADCUPVINC", 'C', 40},
        {"VIACUPVINC", 'N', 2},  {"MOSTBOTIMP", 'C', 1}, {"IDBLCODBAR", 'C', 1},  {"DIGSREFBAR", 'C', 2},
        {"TIPOCODBAR", 'C', 1},  {"DIGSVLRBAR", 'C', 2}, {"DECVLRBARR", 'C', 2},  {"PERDESCMAX", 'N', 6, 2},
        {"GERENCDIAL", 'C', 1},  {"GERENCDISC", 'C', 1}, {"HIPERTEF", 'C', 1},    {"CONFPESAG", 'C', 1},
        {"PORTACDL", 'N', 5},    {"TIMEOUTCDL", 'N', 5}, {"IPCDL", 'C', 15},      {"OPERCDL", 'C', 10},
        {"SENHACDL", 'C', 10},   {"ACESSOCDL", 'C', 10}, {"USACONSCDL", 'C', 1},  {"IMPREFER", 'C', 1},
        {"GRAVACLIE", 'C', 1},   {"VENDOPER", 'C', 1},   {"FONECONTAT", 'C', 15}, {"ABERTURDIA", 'C', 1}};
    // The four come or go together, under the same switch as the optional columns of Paramet, so
    // one option strips both tables at once.
    if (o.colunasOpcionais)
        c.append({{"ALTERAPRAZ", 'C', 1}, {"ALTERADESC", 'C', 1}, {"CLICONFMAN", 'C', 40}, {"CALCJURMED", 'C', 1}});
    return c;
}

} // namespace

// The order of the list matters twice: the constructor creates the tables in it and Retrato prints
// them in it. Within a table, the position of a key is the number of its index file, so a key
// inserted in the middle renumbers the ones after it; new keys belong at the end.
QList<DefinicaoTabela> DefinicoesConjunto(const OpcoesConjunto& o)
{
    // The folder most of the tables share, given as a name relative to the root; an empty folder
    // puts the table in the root itself.
    const QString fat = QStringLiteral("fat");
    // Shared by Vendas and VendOld, so a row of one fits the other column by column. Their keys
    // are the same two but in opposite order: index 1 of Vendas starts with PDV+CUPOM, while index
    // 1 of VendOld is the date.
    const QList<Coluna> venda = {{"PDV", 'C', 4},       {"CUPOM", 'C', 6},        {"ITEM", 'C', 3},
                                 {"PRODUTO", 'C', 5},   {"DATA", 'D', 8},         {"QUANTIDADE", 'N', 12, 3},
                                 {"TOTAL", 'N', 12, 2}, {"VLRITEM", 'N', 12, 2},  {"NUMPDV", 'C', 1},
                                 {"FLAG", 'C', 1},      {"TURNO", 'C', 1},        {"ALIQICMS", 'N', 5, 2},
                                 {"MAQUINA", 'C', 3},   {"DESCONTO", 'N', 12, 2}, {"UNIDADE", 'C', 4}};
    // Shared by Encerra and EnceOld, again with the two keys swapped between them. It is not const
    // because the instalment columns are appended below, which has to happen before the list
    // copies it into both tables.
    QList<Coluna> encerra = {{"PDV", 'C', 4},
                             {"CUPOM", 'C', 6},
                             {"DTMOVIMEN", 'D', 8},
                             {"TOTAL", 'N', 12, 2},
                             {"CODCLIENTE", 'C', 5},
                             {"NUMPDV", 'C', 1},
                             {"FLAG", 'C', 1},
                             {"MAQUINA", 'C', 3},
                             {"VLRCHEQUE", 'N', 12, 2},
                             {"VLRCHPRE", 'N', 12, 2},
                             {"VLRCONVEN", 'N', 12, 2},
                             {"VLRTICKET", 'N', 12, 2},
                             {"VLRDINHEIR", 'N', 12, 2},
                             {"VLRCARTAO", 'N', 12, 2},
                             {"VLRRECEBER", 'N', 12, 2},
                             {"CONVENIO", 'C', 4},
                             {"OBSERVACAO", 'C', 50},
                             {"CODPRAZO", 'C', 2},
                             {"TROCO", 'N', 12, 2},
                             {"CODVEND", 'C', 5},
                             {"PRAZOCAR", 'C', 2},
                             {"CLIENCAR", 'C', 5},
                             {"CARDADMIN", 'C', 2},
                             {"NUMTRANS", 'C', 12},
                             {"NOMEREDE", 'C', 20},
                             {"DTTRANSTEF", 'D', 8},
                             {"HRTRANSTEF", 'C', 8},
                             {"FINALIZAC", 'C', 20},
                             {"NUMCARTAO", 'C', 8},
                             {"DOCTEF", 'C', 12},
                             {"BANDEIRA", 'C', 3},
                             {"ACRESCIMO", 'N', 12, 2}};
    // Three hand-typed instalments fit; a fourth has no column (see the closing's refusal).
    encerra.append({{"VLRPARC1", 'N', 12, 2},
                    {"DTPARC1", 'D', 8},
                    {"VLRPARC2", 'N', 12, 2},
                    {"DTPARC2", 'D', 8},
                    {"VLRPARC3", 'N', 12, 2},
                    {"DTPARC3", 'D', 8}});
    // One structure for both DocuPag and MoviPag, which also share their keys; a change here
    // reaches the two tables.
    const QList<Coluna> titulo = {
        {"CODFORNEC", 'C', 5}, {"DOCUMENTO", 'C', 10}, {"VENCIMENTO", 'D', 8}, {"VALOR", 'N', 12, 2}};
    // DTOS turns a date into eight characters, year first, so the text order of the key is the
    // order of the dates, and it can be joined to other text. The last key is thus 8 + 5 = 13
    // characters: by due date, then by CODFORNEC within a day.
    const QStringList chavesTitulo = {"CODFORNEC", "DOCUMENTO", "DTOS(VENCIMENTO)", "CODFORNEC+DOCUMENTO",
                                      "DTOS(VENCIMENTO)+CODFORNEC"};
    // Added last, the optional key becomes pedidoc6.ntx and leaves numbers 1 to 5 as they are. The
    // columns PDV and CUPOM are in PedidoC with or without it, so the option changes the indexes
    // only, not the structure.
    QStringList pedidoC = {"CODPEDIDO", "CODCLIENTE", "DTOS(DATA)", "CODCLIENTE+DTOS(DATA)", "DTOS(DATA)+CODPEDIDO"};
    if (o.pediPdv)
        pedidoC.append("PDV+CUPOM");
    // Each entry holds the name, the folder, the columns and the key expressions, in the order of
    // the fields of DefinicaoTabela. A key may name only columns of its own table, since the
    // constructor evaluates it over a record of that table. An empty key list means no index
    // files. DocuRec has the most keys, seven, so an index number is still one digit.
    QList<DefinicaoTabela> d = {
        {"Empresa",
         "",
         {{"RAZAO", 'C', 40},
          {"CGC", 'C', 18},
          {"EMPRESA", 'C', 40},
          {"INSCEST", 'C', 18},
          {"EMPEND", 'C', 40},
          {"EMPBAIRRO", 'C', 20},
          {"EMPCIDADE", 'C', 30},
          {"EMPESTADO", 'C', 2},
          {"CONTROLE4", 'C', 9}},
         {}},
        {"Paramet", "", ColunasParamet(o), {}},
        {"ParamECF", "", ColunasParamEcf(o), {}},
        {"GetConfi", fat, {{"ARQUIVO", 'C', 8}, {"CONFIG", 'M', 10}, {"CAMPO", 'C', 10}, {"CABECALHO", 'C', 20}}, {}},
        {"Produto",
         fat,
         {{"CODPROD", 'C', 5},
          {"DESCRICAO", 'C', 40},
          {"REFERENCIA", 'C', 20},
          {"CODBARRA", 'C', 14},
          {"CODGRUPO", 'C', 2},
          {"PRECO", 'N', 12, 2},
          {"ESTOQUE", 'N', 12, 3},
          {"PRECOMEDIO", 'N', 14, 4},
          {"UNIDADE", 'C', 4},
          {"SUBSTRIB", 'C', 1},
          {"BASEICMS", 'N', 6, 2},
          {"VENDAREV", 'C', 1},
          {"ALIQISS", 'N', 5, 2},
          {"PERCICMS", 'N', 5, 2},
          {"DESCRICAO1", 'C', 40},
          {"MAIORDESC", 'N', 6, 2},
          {"USAFARMA", 'C', 1},
          {"SUBGRUPO", 'C', 3}},
         {"CODPROD", "UPPER(DESCRICAO)", "REFERENCIA", "CODBARRA"}},
        {"ProdGru", fat, {{"CODGRUPO", 'C', 2}, {"DESCRICAO", 'C', 30}}, {"CODGRUPO", "DESCRICAO"}},
        {"SubGrup",
         fat,
         {{"CODGRUPO", 'C', 2}, {"SUBGRUPO", 'C', 3}, {"DESCRICAO", 'C', 30}},
         {"CODGRUPO+SUBGRUPO", "DESCRICAO"}},
        {"CadUsua", fat, {{"NOME", 'C', 20}, {"SENHA", 'C', 10}, {"CODVEND", 'C', 5}, {"CODFILIAL", 'C', 2}}, {"NOME"}},
        {"Cliente",
         fat,
         {{"CODCLIENTE", 'C', 5}, {"NOME", 'C', 40},       {"CGCCPF", 'C', 18},   {"FANTASIA", 'C', 40},
          {"ENDERECO", 'C', 40},  {"BAIRRO", 'C', 20},     {"INSCEST", 'C', 18},  {"CODCIDADE", 'C', 5},
          {"CIDADE", 'C', 30},    {"ESTADO", 'C', 2},      {"PESSOA_FJ", 'C', 1}, {"CEP", 'C', 9},
          {"ATIVADO", 'C', 1},    {"LIMCRED", 'N', 12, 2}, {"ENDCOB", 'C', 40},   {"BAIRROCOB", 'C', 20},
          {"CIDADECOB", 'C', 30}, {"ESTADOCOB", 'C', 2},   {"ENDENT", 'C', 40},   {"BAIRROENT", 'C', 20},
          {"CIDADEENT", 'C', 30}, {"ESTADOENT", 'C', 2},   {"CEPCOB", 'C', 9},    {"DATANASC", 'D', 8}},
         {"CODCLIENTE", "UPPER(NOME)", "CGCCPF", "FANTASIA"}},
        {"Cidades",
         fat,
         {{"CODCIDADE", 'C', 5}, {"NOME", 'C', 30}, {"ESTADO", 'C', 2}, {"CIDADE", 'C', 30}},
         {"CODCIDADE", "ESTADO+NOME", "NOME"}},
        {"VendEnd",
         fat,
         {{"CODVEND", 'C', 5}, {"NOME", 'C', 30}, {"NOMEVEND", 'C', 30}, {"COMISSAO", 'N', 6, 2}},
         {"CODVEND", "NOME", "LEFT(NOME,10)"}},
        {"PedidoC",
         fat,
         {{"CODPEDIDO", 'C', 6},   {"CODCLIENTE", 'C', 5},     {"DATA", 'D', 8},        {"PDV", 'C', 4},
          {"CUPOM", 'C', 6},       {"DATAPEDIDO", 'D', 8},     {"CODPRAZO", 'C', 2},    {"TOTALVENDA", 'N', 12, 2},
          {"FATURADO", 'L', 1},    {"CODMOEDA", 'C', 2},       {"CODVEND", 'C', 5},     {"TIPOCX", 'C', 1},
          {"USUARIO", 'C', 20},    {"FRETE_ACRE", 'N', 12, 2}, {"DESCVLR", 'N', 12, 2}, {"NATOPER", 'C', 3},
          {"TIPTABELA", 'C', 2},   {"DT_FATURA", 'D', 8},      {"CODORC", 'C', 5},      {"OBSERV1", 'C', 50},
          {"COMISSAO", 'N', 6, 2}, {"DESCONTO", 'N', 6, 2}},
         pedidoC},
        {"PedidoI",
         fat,
         {{"CODPEDIDO", 'C', 6},
          {"CODCLIENTE", 'C', 5},
          {"CODPROD", 'C', 5},
          {"QUANTIDADE", 'N', 12, 3},
          {"SALDO", 'N', 12, 3},
          {"VLRUNIT", 'N', 12, 2},
          {"VENDREVSER", 'C', 1},
          {"ALIQICMS", 'N', 5, 2},
          {"ALIQISS", 'N', 5, 2},
          {"BASEICMS", 'N', 6, 2},
          {"NATOPER", 'C', 3},
          {"VLRPRODCAD", 'N', 12, 2}},
         {"CODPEDIDO+CODCLIENTE+CODPROD"}},
        {"MvGeral",
         fat,
         {{"CODPROD", 'C', 5},
          {"DATAMOVIM", 'D', 8},
          {"TIPOMOV", 'C', 1},
          {"CODCLIFOR", 'C', 5},
          {"DOCUMENTO", 'C', 6},
          {"QUANTIDADE", 'N', 12, 3},
          {"ESTOQANT", 'N', 12, 3},
          {"PRECMEDANT", 'N', 14, 4},
          {"PRCUSTO", 'N', 14, 4},
          {"VALORMOV", 'N', 12, 2}},
         {"CODPROD+DTOS(DATAMOVIM)+TIPOMOV+CODCLIFOR+DOCUMENTO", "CODPROD+DTOS(DATAMOVIM)"}},
        {"Encerra", fat, encerra, {"PDV+CUPOM", "DTOS(DTMOVIMEN)"}},
        {"Vendas", fat, venda, {"PDV+CUPOM+ITEM+PRODUTO", "DTOS(DATA)"}},
        {"CdUsEcf",
         fat,
         {{"USUARIO", 'C', 3},
          {"NOME", 'C', 20},
          {"SENHAWIN", 'C', 30},
          {"SANGRIA", 'C', 1},
          {"CANCELITEM", 'C', 1},
          {"CANCELVEND", 'C', 1},
          {"CANCATUAL", 'C', 1},
          {"LEITURAX", 'C', 1},
          {"LEITURAZ", 'C', 1},
          {"LEITURAMEM", 'C', 1},
          {"ABERTURGAV", 'C', 1}},
         {"USUARIO"}},
        {"EnceOld", fat, encerra, {"DTOS(DTMOVIMEN)", "PDV+CUPOM"}},
        {"VendOld", fat, venda, {"DTOS(DATA)", "PDV+CUPOM+ITEM+PRODUTO"}},
        {"Validad",
         fat,
         {{"CODPROD", 'C', 5},
          {"CODLOTE", 'C', 10},
          {"TOTBAIXADO", 'C', 1},
          {"VALIDADE", 'D', 8},
          {"QUANTIDADE", 'N', 12, 3},
          {"QUANTBAIXA", 'N', 12, 3}},
         {"CODPROD+CODLOTE", "TOTBAIXADO+CODPROD", "DTOS(VALIDADE)", "CODLOTE"}},
        {"Conveni",
         fat,
         {{"CODCONV", 'C', 4}, {"NOME", 'C', 30}, {"CODCLIENTE", 'C', 5}, {"DESCRICAO", 'C', 30}, {"DIAVENC", 'N', 2}},
         {"CODCONV", "NOME"}},
        {"CardAdm",
         fat,
         {{"ADMINISTRA", 'C', 2},
          {"NOME", 'C', 30},
          {"BANDEIRA", 'C', 1},
          {"DESCRICAO", 'C', 30},
          {"CODCLIENTE", 'C', 5},
          {"PERCENTUAL", 'N', 6, 2},
          {"CODPRAZO", 'C', 2}},
         {"ADMINISTRA"}},
        {"ServCDL",
         fat,
         {{"CODSERV", 'C', 3}, {"DESCRICAO", 'C', 30}, {"CODIGO", 'C', 3}, {"CHECKED", 'C', 1}},
         {"CODSERV"}},
        {"HistVal",
         fat,
         {{"CODPEDIDO", 'C', 6}, {"CODPROD", 'C', 5}, {"CODLOTE", 'C', 10}, {"QUANTIDADE", 'N', 12, 3}},
         {"CODLOTE", "CODPEDIDO+CODPROD"}},
        {"LoteEnt", fat, {{"CODPROD", 'C', 5}, {"CODLOTE", 'C', 10}}, {"CODPROD+CODLOTE", "CODLOTE"}},
        {"Fornece",
         fat,
         {{"CODFORNEC", 'C', 5}, {"NOME", 'C', 40}, {"CGCCPF", 'C', 18}},
         {"CODFORNEC", "NOME", "CGCCPF"}},
        {"CondPag",
         fat,
         {{"CODPRAZO", 'C', 2},
          {"DESCRICAO", 'C', 30},
          {"DESCPRAZO", 'C', 30},
          {"PRAZO1", 'N', 3},
          {"PRAZO2", 'N', 3},
          {"PRAZO3", 'N', 3},
          {"PERCENT1", 'N', 6, 2},
          {"PERCENT2", 'N', 6, 2},
          {"PERCENT3", 'N', 6, 2}},
         {"CODPRAZO", "DESCRICAO"}},
        {"DocuPag", "pag", titulo, chavesTitulo},
        {"MoviPag", "pag", titulo, chavesTitulo},
        {"RegSaid",
         "liv",
         {{"DATAEMIS", 'D', 8},
          {"DOCUMENTO", 'C', 6},
          {"SERIE", 'C', 3},
          {"CODFISC", 'C', 5},
          {"TIPOIMPOST", 'C', 1},
          {"ALIQIMPOST", 'N', 5, 2},
          {"CODCLIE", 'C', 5},
          {"VALORCONT", 'N', 14, 2},
          {"BASEIMPOST", 'N', 14, 2},
          {"VLRIMPOSTO", 'N', 14, 2},
          {"ISENTAS", 'N', 14, 2},
          {"OUTRAS", 'N', 14, 2}},
         {"DTOS(DATAEMIS)+DOCUMENTO+SERIE+CODFISC+TIPOIMPOST+STR(ALIQIMPOST,5,2)+CODCLIE", "DOCUMENTO"}},
        {"SaldosC",
         "cxa",
         {{"CODFIL", 'C', 2}, {"CODCO", 'C', 5}, {"MES", 'C', 6}, {"SALDO", 'N', 14, 2}},
         {"CODFIL+CODCO+MES"}},
        {"SaldosT",
         "cxa",
         {{"CODFIL", 'C', 2}, {"DATALAN", 'D', 8}, {"SALDOTRAN", 'N', 14, 2}},
         {"DTOS(DATALAN)", "CODFIL+DTOS(DATALAN)"}},
        {"Movimen",
         "cxa",
         {{"CODFIL", 'C', 2},
          {"CODCO", 'C', 5},
          {"DATALAN", 'D', 8},
          {"CODCLIE", 'C', 5},
          {"TIPODOCTO", 'C', 2},
          {"CODDOCTO", 'C', 6},
          {"ENTRADA", 'N', 14, 2},
          {"SAIDA", 'N', 14, 2},
          {"HISTORICO", 'C', 40},
          {"USUARIO", 'C', 10},
          {"DATA", 'D', 8},
          {"HORA", 'C', 5}},
         {"CODFIL+CODCO+DTOS(DATALAN)", "DTOS(DATALAN)", "CODCO", "CODCLIE+TIPODOCTO+CODDOCTO", "CODDOCTO"}},
        {"DocuRec",
         "rec",
         {{"CODCLIE", 'C', 5},   {"DOCUMENTO", 'C', 10},    {"VENCIMENTO", 'D', 8},    {"NUMDOCORIG", 'C', 6},
          {"VALOR", 'N', 12, 2}, {"TIPODOCTO", 'C', 2},     {"CODDOCTO", 'C', 12},     {"DT_LANC", 'D', 8},
          {"DT_EMIS", 'D', 8},   {"DT_VENC", 'D', 8},       {"SIST_MANU", 'C', 1},     {"TIPOCONTAB", 'C', 1},
          {"PARCELA", 'C', 4},   {"CODBANCO", 'C', 4},      {"CODCART", 'C', 2},       {"CODMOEDA", 'C', 2},
          {"CC", 'C', 5},        {"VENDEDOR", 'C', 5},      {"OBSERVACAO", 'C', 60},   {"SITUACAO", 'C', 1},
          {"DT_PAGT", 'D', 8},   {"VALORPAGO", 'N', 12, 2}, {"VALORDESC", 'N', 12, 2}, {"PRORROGA", 'N', 3}},
         {"CODCLIE", "DOCUMENTO", "DTOS(VENCIMENTO)", "CODCLIE+DTOS(VENCIMENTO)", "DTOS(VENCIMENTO)+CODCLIE",
          "CODCLIE+DOCUMENTO", "NUMDOCORIG"}},
        {"MoviRec",
         "rec",
         {{"TIPODOCTO", 'C', 2},
          {"CODDOCTO", 'C', 12},
          {"CODCLIE", 'C', 5},
          {"DATA", 'D', 8},
          {"DT_MOVIM", 'D', 8},
          {"DT_LANC", 'D', 8},
          {"TIPOMOV", 'C', 1},
          {"VALORMOV", 'N', 12, 2},
          {"VALORABERT", 'N', 12, 2},
          {"CODBANCO", 'C', 4},
          {"CODCART", 'C', 2},
          {"CODMOEDA", 'C', 2},
          {"VENDEDOR", 'C', 5},
          {"CODFIL", 'C', 2},
          {"CODCO", 'C', 5},
          {"OBSERVACAO", 'C', 60}},
         {"CODCLIE", "DTOS(DATA)", "CODDOCTO", "TIPODOCTO+CODDOCTO+CODCLIE"}},
        {"Feriado", "rec", {{"DATA", 'D', 8}, {"DESCRICAO", 'C', 30}}, {"DTOS(DATA)"}},
        {"Bancos", "rec", {{"CODBANCO", 'C', 4}, {"NOME", 'C', 30}, {"NOMEBANCO", 'C', 30}}, {"CODBANCO"}},
        {"PreTerc",
         "ban",
         {{"NOMBANCO", 'C', 4},
          {"CODAGEN", 'C', 6},
          {"CONTA", 'C', 12},
          {"NUMCHEQUE", 'C', 8},
          {"DATAEMIS", 'D', 8},
          {"DATAENTR", 'D', 8},
          {"VLRCHEQUE", 'N', 12, 2},
          {"HISTORICO", 'C', 60},
          {"SACADO", 'C', 40},
          {"CODCLIE", 'C', 5},
          {"CODMOEDA", 'C', 2},
          {"VENDEDOR", 'C', 5},
          {"NUMAUTOR", 'C', 10}},
         {"NOMBANCO+CODAGEN+CONTA+NUMCHEQUE", "CONTA", "NUMCHEQUE"}},
        {"CfgLeit",
         "ban",
         {{"CODBANCO", 'C', 4}, {"DIGCONTA", 'C', 2}, {"POSCONTA", 'C', 2}, {"NUMDIG", 'N', 2}, {"INICIO", 'N', 3}},
         {"CODBANCO"}},
        {"OrcCabe",
         "tlm",
         {{"CODORC", 'C', 5},
          {"CODCLIENTE", 'C', 5},
          {"DATA", 'D', 8},
          {"FATURADO", 'L', 1},
          {"CODCLIE", 'C', 5},
          {"EMPRESA", 'C', 2},
          {"CODVEND", 'C', 5},
          {"DATAORC", 'D', 8},
          {"DESCONTO", 'N', 12, 2},
          {"DESCPERC", 'N', 6, 2},
          {"CODPRAZO", 'C', 2},
          {"OBSERVACAO", 'C', 60}},
         {"CODORC", "CODCLIENTE", "DTOS(DATA)", "CODCLIENTE+CODORC"}},
        {"OrcItem",
         "tlm",
         {{"CODORC", 'C', 5}, {"CODPROD", 'C', 5}, {"VALORUNIT", 'N', 12, 2}, {"QUANTIDADE", 'N', 12, 3}},
         {"CODORC"}},
        {"ParPost", "pst", {{"GRUPOCOMB", 'C', 2}}, {}},
        {"FarmPopC",
         fat,
         {{"PDV", 'C', 4},
          {"CUPOM", 'C', 6},
          {"CANCELA", 'C', 1},
          {"DTPRESCR", 'D', 8},
          {"CPFPACIE", 'C', 11},
          {"CRMMEDIC", 'C', 10},
          {"UF", 'C', 2},
          {"NUMAUTOR", 'C', 20},
          {"NOMPACIE", 'C', 40}},
         {}},
        {"FarmPopI",
         fat,
         {{"PDV", 'C', 4},
          {"CUPOM", 'C', 6},
          {"ITEM", 'C', 3},
          {"CODPROD", 'C', 5},
          {"QUANTAUT", 'N', 6},
          {"POSOLOGI", 'N', 4},
          {"PARCELMS", 'N', 12, 2},
          {"PARCELPC", 'N', 12, 2}},
         {}},
    };
    // Dropping the definition, not just the file, makes the set behave as if the table were
    // unknown: it is not created, Retrato says nothing of it, and asking for it by name throws.
    // The comparison here is case-sensitive, so it must match the spelling in the list above.
    if (!o.regSaid)
        d.removeIf([](const DefinicaoTabela& t) { return t.nome == u"RegSaid"; });
    return d;
}

// Both members are filled before the body runs, which matters because Arquivo and Indices, called
// below, read raiz_ and definicoes_.
ConjuntoDbf::ConjuntoDbf(const QString& raiz, const OpcoesConjunto& opcoes)
    : raiz_(raiz), definicoes_(DefinicoesConjunto(opcoes))
{
    for (const DefinicaoTabela& t : definicoes_) {
        // Makes the folder of this table and any missing parent, the root included. Repeating it
        // for each table of a folder is harmless, as mkpath accepts a folder that exists.
        QDir().mkpath(QFileInfo(Arquivo(t.nome)).path());
        // This must come before the indexes: TamanhoChave opens the file written here.
        CriaTabela(Arquivo(t.nome), t.colunas);
        const QStringList ntx = Indices(t.nome);
        // Indices returns one path per key in the same order, so the same i picks a key and its
        // file: key 0 goes to the file numbered 1.
        for (int i = 0; i < t.chaves.size(); ++i) {
            // Held in a variable so that the pointer handed to CabecalhoNtx stays valid during the
            // call.
            const QByteArray expressao = t.chaves[i].toLatin1();
            // With no rows yet there are no keys to store, so the file gets just a header, holding
            // the expression and the key length. Keys come later, through IncluiVarios.
            Grava(ntx[i], CabecalhoNtx(expressao.constData(), TamanhoChave(Arquivo(t.nome), t.chaves[i])));
        }
    }
}

// The one place where a table name is looked up, without regard to case, so "mvgeral" finds
// MvGeral. The reference points into definicoes_, which does not change after construction, and is
// good for as long as this object lives.
const DefinicaoTabela& ConjuntoDbf::Definicao(const QString& tabela) const
{
    for (const DefinicaoTabela& t : definicoes_) {
        if (t.nome.compare(tabela, Qt::CaseInsensitive) == 0)
            return t;
    }
    // A misspelt name stops the test here instead of producing a path to a file that does not
    // exist. RegSaid ends here too when its option is off.
    throw std::invalid_argument("no such table in the set: " + tabela.toStdString());
}

// Works out the path from the definition alone and does not look at the disk, so a path comes back
// even after a test has removed the file.
QString ConjuntoDbf::Arquivo(const QString& tabela) const
{
    const DefinicaoTabela& t = Definicao(tabela);
    // MvGeral gives raiz_/fat/mvgeral.dbf, while Empresa, with an empty folder, gives
    // raiz_/empresa.dbf.
    const QString pasta = t.pasta.isEmpty() ? raiz_ : raiz_ + u'/' + t.pasta;
    // The name is taken from the definition rather than from the argument, so the path is the same
    // however the caller spelt it.
    return pasta + u'/' + t.nome.toLower() + QStringLiteral(".dbf");
}

// The result follows the key list, one path per key; a table without keys gives an empty list, and
// the loops over it then do nothing.
QStringList ConjuntoDbf::Indices(const QString& tabela) const
{
    const DefinicaoTabela& t = Definicao(tabela);
    const QString pasta = QFileInfo(Arquivo(tabela)).path();
    QStringList ntx;
    // Counts from 1 because the number is part of the file name: MvGeral, with two keys, gives
    // mvgeral1.ntx and mvgeral2.ntx.
    for (int i = 1; i <= t.chaves.size(); ++i)
        ntx.append(pasta + u'/' + Nome7(t.nome, i).toLower() + QStringLiteral(".ntx"));
    return ntx;
}

// Returns the number of the new record, as reported by the table.
quint32 ConjuntoDbf::Inclui(const QString& tabela, const dbf::Valores& valores) const
{
    // The lambda holds the values by reference, which is sound because IncluiVarios has called it
    // and finished before this returns.
    return IncluiVarios(tabela, 1, [&](int) { return valores; });
}

// Opening the table and its indexes once for the whole batch is what makes this cheaper than a
// loop over Inclui. With `quantos` zero or less, `linha` is not called, nothing is written and the
// result is 0.
quint32 ConjuntoDbf::IncluiVarios(const QString& tabela, int quantos,
                                  const std::function<dbf::Valores(int)>& linha) const
{
    dbf::TabelaDbf t(Arquivo(tabela), Definicao(tabela).nome);
    // The table is given plain pointers to the indexes, so each index has its own allocation: the
    // vector may move its elements as it grows, but the objects they point to stay where they are.
    std::vector<std::unique_ptr<dbf::IndiceNtx>> indices;
    for (const QString& ntx : Indices(tabela)) {
        indices.push_back(std::make_unique<dbf::IndiceNtx>(ntx, t.estrutura()));
        // Every index is attached before the first row goes in. A row appended earlier would be in
        // the table but missing from the indexes attached after it.
        t.Mantem(indices.back().get());
    }
    quint32 numero = 0;
    // Rows are asked for in order, 0 to quantos - 1, each just before it is appended, so `linha`
    // may build its values from the index alone. Only the last record number survives the loop.
    for (int i = 0; i < quantos; ++i)
        numero = t.Inclui(linha(i));
    return numero;
}

// Reads everything from disk anew, so it also shows what was written by other code, not just
// through this object. The order of the lines is fixed by the definitions, the records and the
// keys, so two results can be compared line by line.
QStringList ConjuntoDbf::Retrato() const
{
    QStringList linhas;
    for (const DefinicaoTabela& d : definicoes_) {
        // Checked here because opening a missing table is not a case for the error line below: a
        // missing file leaves no trace in the result.
        if (!QFileInfo::exists(Arquivo(d.nome)))
            continue;
        try {
            // Lines are added straight to the shared list, so rows read before an error stay in
            // it, followed by the error's own line.
            RetratoTabela(d, linhas);
        } catch (const dbf::ErroTabela& e) {
            // The error becomes part of the result and the loop goes on to the next table, so one
            // unreadable table shows up as a difference without hiding the others. Other kinds of
            // exception pass through to the caller.
            linhas.append(d.nome + QStringLiteral(": ") + e.mensagem());
        }
    }
    return linhas;
}

// Two passes over one cursor: first the rows with all their values, with no index chosen, then one
// walk for each index. The walks catch what the rows cannot show, such as an index that lacks a
// record or holds it under an old key.
void ConjuntoDbf::RetratoTabela(const DefinicaoTabela& d, QStringList& linhas) const
{
    dbf::TabelaDbf t(Arquivo(d.nome), d.nome);
    dbf::CursorDbf cursor(t);
    // Primeiro and Proximo both return false when there is no row to stand on, so an empty table
    // yields no row lines.
    for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo()) {
        QStringList valores;
        // The columns come from the structure read from the file, not from the definition, so the
        // line shows what the table really holds.
        for (const dbf::CampoDbf& c : t.estrutura().campos)
            valores.append(c.nome + u'=' + t.Valor(cursor.registro(), c.nome).toString());
        // The values go in with the last arg call, so a percent sign followed by a digit in the
        // data is not taken for a placeholder.
        linhas.append(QStringLiteral("%1#%2 %3").arg(d.nome).arg(cursor.registro().numero).arg(valores.join(u'|')));
    }
    const QStringList ntx = Indices(d.nome);
    for (int i = 0; i < ntx.size(); ++i) {
        const dbf::IndiceNtx indice(ntx[i], t.estrutura());
        // The index lives for one turn of the loop only, while the cursor lives on, so the order
        // has to be set anew before each walk starts at Primeiro.
        cursor.DefineOrdem(&indice);
        QStringList passos;
        // Latin-1 maps each byte of the key to one character, so blanks and accented letters are
        // kept as stored. The record number tells apart rows with equal keys: two could read
        // 00001@3 and 00001@7.
        for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo())
            passos.append(QString::fromLatin1(cursor.ChaveAtual()) + u'@' + QString::number(cursor.registro().numero));
        // Here the name keeps the case of the definition, unlike the file name. The line is
        // written even when the walk found nothing, so an index that lost all its entries still
        // shows as a difference.
        linhas.append(Nome7(d.nome, i + 1) + QStringLiteral(": ") + passos.join(u' '));
    }
}

} // namespace dbfteste
