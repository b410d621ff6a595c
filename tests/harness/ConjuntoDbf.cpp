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

QString Nome7(const QString& tabela, int n)
{
    return tabela.left(7) + QString::number(n);
}

// A key's length is what its expression gives over a blank record.
int TamanhoChave(const QString& dbf, const QString& expressao)
{
    dbf::TabelaDbf t(dbf, QStringLiteral("x"));
    const dbf::ExpressaoChave e(expressao, t.estrutura(), dbf);
    return int(e.Avalia(QByteArray(t.estrutura().tamanhoRegistro, ' ')).size());
}

QList<Coluna> ColunasParamet(const OpcoesConjunto& o)
{
    QList<Coluna> c = {{"RAZAO", 'C', 40}, {"OUTRAS1", 'C', 20}, {"NLISTGRPRO", 'C', 40}};
    if (o.pediPdv)
        c.append({"PEDIPDV", 'C', 1});
    if (o.contValid)
        c.append({"CONTVALID", 'C', 1});
    if (o.farmPopu)
        c.append({"FARMPOPU", 'C', 1});
    return c;
}

} // namespace

QList<DefinicaoTabela> DefinicoesConjunto(const OpcoesConjunto& o)
{
    const QString fat = QStringLiteral("fat");
    const QList<Coluna> venda = {{"PDV", 'C', 4}, {"CUPOM", 'C', 6}, {"ITEM", 'C', 3}, {"PRODUTO", 'C', 5},
                                 {"DATA", 'D', 8}, {"QUANTIDADE", 'N', 12, 3}, {"TOTAL", 'N', 12, 2}};
    const QList<Coluna> encerra = {{"PDV", 'C', 4}, {"CUPOM", 'C', 6}, {"DTMOVIMEN", 'D', 8}, {"TOTAL", 'N', 12, 2}};
    const QList<Coluna> titulo = {{"CODFORNEC", 'C', 5}, {"DOCUMENTO", 'C', 10}, {"VENCIMENTO", 'D', 8},
                                  {"VALOR", 'N', 12, 2}};
    const QStringList chavesTitulo = {"CODFORNEC", "DOCUMENTO", "DTOS(VENCIMENTO)", "CODFORNEC+DOCUMENTO",
                                      "DTOS(VENCIMENTO)+CODFORNEC"};
    QStringList pedidoC = {"CODPEDIDO", "CODCLIENTE", "DTOS(DATA)", "CODCLIENTE+DTOS(DATA)", "DTOS(DATA)+CODPEDIDO"};
    if (o.pediPdv)
        pedidoC.append("PDV+CUPOM");
    QList<DefinicaoTabela> d = {
        {"Empresa", "", {{"RAZAO", 'C', 40}, {"CGC", 'C', 18}}, {}},
        {"Paramet", "", ColunasParamet(o), {}},
        {"ParamECF", "", {{"ESTONLINE", 'C', 1}, {"USAPOSTO", 'C', 1}, {"VALIDAREST", 'C', 1},
                          {"NUMIDENTEF", 'N', 10}, {"NUMIDENFAR", 'N', 10}}, {}},
        {"GetConfi", fat, {{"ARQUIVO", 'C', 8}, {"CONFIG", 'M', 10}}, {}},
        {"Produto", fat, {{"CODPROD", 'C', 5}, {"DESCRICAO", 'C', 40}, {"REFERENCIA", 'C', 20}, {"CODBARRA", 'C', 14},
                          {"CODGRUPO", 'C', 2}, {"PRECO", 'N', 12, 2}, {"ESTOQUE", 'N', 12, 3},
                          {"PRECOMEDIO", 'N', 14, 4}},
         {"CODPROD", "UPPER(DESCRICAO)", "REFERENCIA", "CODBARRA"}},
        {"ProdGru", fat, {{"CODGRUPO", 'C', 2}, {"DESCRICAO", 'C', 30}}, {"CODGRUPO", "DESCRICAO"}},
        {"SubGrup", fat, {{"CODGRUPO", 'C', 2}, {"SUBGRUPO", 'C', 3}, {"DESCRICAO", 'C', 30}},
         {"CODGRUPO+SUBGRUPO", "DESCRICAO"}},
        {"CadUsua", fat, {{"NOME", 'C', 20}, {"SENHA", 'C', 10}}, {"NOME"}},
        {"Cliente", fat, {{"CODCLIENTE", 'C', 5}, {"NOME", 'C', 40}, {"CGCCPF", 'C', 18}, {"FANTASIA", 'C', 40}},
         {"CODCLIENTE", "UPPER(NOME)", "CGCCPF", "FANTASIA"}},
        {"Cidades", fat, {{"CODCIDADE", 'C', 5}, {"NOME", 'C', 30}, {"ESTADO", 'C', 2}},
         {"CODCIDADE", "ESTADO+NOME", "NOME"}},
        {"VendEnd", fat, {{"CODVEND", 'C', 5}, {"NOME", 'C', 30}}, {"CODVEND", "NOME", "LEFT(NOME,10)"}},
        {"PedidoC", fat, {{"CODPEDIDO", 'C', 6}, {"CODCLIENTE", 'C', 5}, {"DATA", 'D', 8}, {"PDV", 'C', 4},
                          {"CUPOM", 'C', 6}}, pedidoC},
        {"PedidoI", fat, {{"CODPEDIDO", 'C', 6}, {"CODCLIENTE", 'C', 5}, {"CODPROD", 'C', 5},
                          {"QUANTIDADE", 'N', 12, 3}}, {"CODPEDIDO+CODCLIENTE+CODPROD"}},
        {"MvGeral", fat, {{"CODPROD", 'C', 5}, {"DATAMOVIM", 'D', 8}, {"TIPOMOV", 'C', 1}, {"CODCLIFOR", 'C', 5},
                          {"DOCUMENTO", 'C', 6}, {"QUANTIDADE", 'N', 12, 3}, {"ESTOQANT", 'N', 12, 3},
                          {"PRECMEDANT", 'N', 14, 4}, {"PRCUSTO", 'N', 14, 4}, {"VALORMOV", 'N', 12, 2}},
         {"CODPROD+DTOS(DATAMOVIM)+TIPOMOV+CODCLIFOR+DOCUMENTO", "CODPROD+DTOS(DATAMOVIM)"}},
        {"Encerra", fat, encerra, {"PDV+CUPOM", "DTOS(DTMOVIMEN)"}},
        {"Vendas", fat, venda, {"PDV+CUPOM+ITEM+PRODUTO", "DTOS(DATA)"}},
        {"CdUsEcf", fat, {{"USUARIO", 'C', 3}, {"NOME", 'C', 20}}, {"USUARIO"}},
        {"EnceOld", fat, encerra, {"DTOS(DTMOVIMEN)", "PDV+CUPOM"}},
        {"VendOld", fat, venda, {"DTOS(DATA)", "PDV+CUPOM+ITEM+PRODUTO"}},
        {"Validad", fat, {{"CODPROD", 'C', 5}, {"CODLOTE", 'C', 10}, {"TOTBAIXADO", 'C', 1}, {"VALIDADE", 'D', 8}},
         {"CODPROD+CODLOTE", "TOTBAIXADO+CODPROD", "DTOS(VALIDADE)", "CODLOTE"}},
        {"Conveni", fat, {{"CODCONV", 'C', 4}, {"NOME", 'C', 30}}, {"CODCONV", "NOME"}},
        {"CardAdm", fat, {{"ADMINISTRA", 'C', 2}, {"NOME", 'C', 30}, {"BANDEIRA", 'C', 1}}, {"ADMINISTRA"}},
        {"ServCDL", fat, {{"CODSERV", 'C', 3}, {"DESCRICAO", 'C', 30}}, {"CODSERV"}},
        {"HistVal", fat, {{"CODPEDIDO", 'C', 6}, {"CODPROD", 'C', 5}, {"CODLOTE", 'C', 10}},
         {"CODLOTE", "CODPEDIDO+CODPROD"}},
        {"LoteEnt", fat, {{"CODPROD", 'C', 5}, {"CODLOTE", 'C', 10}}, {"CODPROD+CODLOTE", "CODLOTE"}},
        {"Fornece", fat, {{"CODFORNEC", 'C', 5}, {"NOME", 'C', 40}, {"CGCCPF", 'C', 18}},
         {"CODFORNEC", "NOME", "CGCCPF"}},
        {"CondPag", fat, {{"CODPRAZO", 'C', 2}, {"DESCRICAO", 'C', 30}}, {"CODPRAZO", "DESCRICAO"}},
        {"DocuPag", "pag", titulo, chavesTitulo},
        {"MoviPag", "pag", titulo, chavesTitulo},
        {"RegSaid", "liv", {{"DATAEMIS", 'D', 8}, {"DOCUMENTO", 'C', 6}, {"SERIE", 'C', 3}, {"CODFISC", 'C', 5},
                            {"TIPOIMPOST", 'C', 1}, {"ALIQIMPOST", 'N', 5, 2}, {"CODCLIE", 'C', 5}},
         {"DTOS(DATAEMIS)+DOCUMENTO+SERIE+CODFISC+TIPOIMPOST+STR(ALIQIMPOST,5,2)+CODCLIE", "DOCUMENTO"}},
        {"SaldosC", "cxa", {{"CODFIL", 'C', 2}, {"CODCO", 'C', 5}, {"MES", 'C', 6}, {"SALDO", 'N', 14, 2}},
         {"CODFIL+CODCO+MES"}},
        {"SaldosT", "cxa", {{"CODFIL", 'C', 2}, {"DATALAN", 'D', 8}, {"SALDOTRAN", 'N', 14, 2}},
         {"DTOS(DATALAN)", "CODFIL+DTOS(DATALAN)"}},
        {"Movimen", "cxa", {{"CODFIL", 'C', 2}, {"CODCO", 'C', 5}, {"DATALAN", 'D', 8}, {"CODCLIE", 'C', 5},
                            {"TIPODOCTO", 'C', 2}, {"CODDOCTO", 'C', 6}, {"ENTRADA", 'N', 14, 2},
                            {"SAIDA", 'N', 14, 2}, {"HISTORICO", 'C', 40}, {"USUARIO", 'C', 10},
                            {"DATA", 'D', 8}, {"HORA", 'C', 5}},
         {"CODFIL+CODCO+DTOS(DATALAN)", "DTOS(DATALAN)", "CODCO", "CODCLIE+TIPODOCTO+CODDOCTO", "CODDOCTO"}},
        {"DocuRec", "rec", {{"CODCLIE", 'C', 5}, {"DOCUMENTO", 'C', 10}, {"VENCIMENTO", 'D', 8},
                            {"NUMDOCORIG", 'C', 6}, {"VALOR", 'N', 12, 2}},
         {"CODCLIE", "DOCUMENTO", "DTOS(VENCIMENTO)", "CODCLIE+DTOS(VENCIMENTO)", "DTOS(VENCIMENTO)+CODCLIE",
          "CODCLIE+DOCUMENTO", "NUMDOCORIG"}},
        {"MoviRec", "rec", {{"TIPODOCTO", 'C', 2}, {"CODDOCTO", 'C', 6}, {"CODCLIE", 'C', 5}, {"DATA", 'D', 8}},
         {"CODCLIE", "DTOS(DATA)", "CODDOCTO", "TIPODOCTO+CODDOCTO+CODCLIE"}},
        {"Feriado", "rec", {{"DATA", 'D', 8}, {"DESCRICAO", 'C', 30}}, {"DTOS(DATA)"}},
        {"Bancos", "rec", {{"CODBANCO", 'C', 4}, {"NOME", 'C', 30}}, {"CODBANCO"}},
        {"PreTerc", "ban", {{"BANCO", 'C', 4}, {"AGENCIA", 'C', 5}, {"CONTA", 'C', 10}, {"NUMCHEQUE", 'C', 8}},
         {"BANCO+AGENCIA+CONTA+NUMCHEQUE", "CONTA", "NUMCHEQUE"}},
        {"CfgLeit", "ban", {{"CODBANCO", 'C', 4}, {"DIGCONTA", 'C', 2}, {"POSCONTA", 'C', 2}}, {"CODBANCO"}},
        {"OrcCabe", "tlm", {{"CODORC", 'C', 5}, {"CODCLIENTE", 'C', 5}, {"DATA", 'D', 8}},
         {"CODORC", "CODCLIENTE", "DTOS(DATA)", "CODCLIENTE+CODORC"}},
        {"OrcItem", "tlm", {{"CODORC", 'C', 5}, {"CODPROD", 'C', 5}}, {"CODORC"}},
        {"ParPost", "pst", {{"GRUPOCOMB", 'C', 2}}, {}},
        {"FarmPopC", fat, {{"PDV", 'C', 4}, {"CUPOM", 'C', 6}}, {}},
        {"FarmPopI", fat, {{"PDV", 'C', 4}, {"CUPOM", 'C', 6}, {"ITEM", 'C', 3}}, {}},
    };
    if (!o.regSaid)
        d.removeIf([](const DefinicaoTabela& t) { return t.nome == u"RegSaid"; });
    return d;
}

ConjuntoDbf::ConjuntoDbf(const QString& raiz, const OpcoesConjunto& opcoes)
    : raiz_(raiz), definicoes_(DefinicoesConjunto(opcoes))
{
    for (const DefinicaoTabela& t : definicoes_) {
        QDir().mkpath(QFileInfo(Arquivo(t.nome)).path());
        CriaTabela(Arquivo(t.nome), t.colunas);
        const QStringList ntx = Indices(t.nome);
        for (int i = 0; i < t.chaves.size(); ++i) {
            const QByteArray expressao = t.chaves[i].toLatin1();
            Grava(ntx[i], CabecalhoNtx(expressao.constData(), TamanhoChave(Arquivo(t.nome), t.chaves[i])));
        }
    }
}

const DefinicaoTabela& ConjuntoDbf::Definicao(const QString& tabela) const
{
    for (const DefinicaoTabela& t : definicoes_) {
        if (t.nome.compare(tabela, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::invalid_argument("no such table in the set: " + tabela.toStdString());
}

QString ConjuntoDbf::Arquivo(const QString& tabela) const
{
    const DefinicaoTabela& t = Definicao(tabela);
    const QString pasta = t.pasta.isEmpty() ? raiz_ : raiz_ + u'/' + t.pasta;
    return pasta + u'/' + t.nome.toLower() + QStringLiteral(".dbf");
}

QStringList ConjuntoDbf::Indices(const QString& tabela) const
{
    const DefinicaoTabela& t = Definicao(tabela);
    const QString pasta = QFileInfo(Arquivo(tabela)).path();
    QStringList ntx;
    for (int i = 1; i <= t.chaves.size(); ++i)
        ntx.append(pasta + u'/' + Nome7(t.nome, i).toLower() + QStringLiteral(".ntx"));
    return ntx;
}

quint32 ConjuntoDbf::Inclui(const QString& tabela, const dbf::Valores& valores) const
{
    dbf::TabelaDbf t(Arquivo(tabela), Definicao(tabela).nome);
    std::vector<std::unique_ptr<dbf::IndiceNtx>> indices;
    for (const QString& ntx : Indices(tabela)) {
        indices.push_back(std::make_unique<dbf::IndiceNtx>(ntx, t.estrutura()));
        t.Mantem(indices.back().get());
    }
    return t.Inclui(valores);
}

QStringList ConjuntoDbf::Retrato() const
{
    QStringList linhas;
    for (const DefinicaoTabela& d : definicoes_) {
        if (!QFileInfo::exists(Arquivo(d.nome)))
            continue;
        try {
            RetratoTabela(d, linhas);
        } catch (const dbf::ErroTabela& e) {
            linhas.append(d.nome + QStringLiteral(": ") + e.mensagem());
        }
    }
    return linhas;
}

void ConjuntoDbf::RetratoTabela(const DefinicaoTabela& d, QStringList& linhas) const
{
    dbf::TabelaDbf t(Arquivo(d.nome), d.nome);
    dbf::CursorDbf cursor(t);
    for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo()) {
        QStringList valores;
        for (const dbf::CampoDbf& c : t.estrutura().campos)
            valores.append(c.nome + u'=' + t.Valor(cursor.registro(), c.nome).toString());
        linhas.append(QStringLiteral("%1#%2 %3").arg(d.nome).arg(cursor.registro().numero).arg(valores.join(u'|')));
    }
    const QStringList ntx = Indices(d.nome);
    for (int i = 0; i < ntx.size(); ++i) {
        const dbf::IndiceNtx indice(ntx[i], t.estrutura());
        cursor.DefineOrdem(&indice);
        QStringList passos;
        for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo())
            passos.append(QString::fromLatin1(cursor.ChaveAtual()) + u'@' + QString::number(cursor.registro().numero));
        linhas.append(Nome7(d.nome, i + 1) + QStringLiteral(": ") + passos.join(u' '));
    }
}

} // namespace dbfteste
