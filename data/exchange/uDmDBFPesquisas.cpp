// Search grids and lookup lists on table files. Each operation's model belongs to the
// module and is replaced at its next call; it walks the table apart from the module's own
// position, so a grid left open never moves what a lookup reads.
#include "data/exchange/uDmDBF.h"

#include "core/interfaces/ColunasPermitidas.h"
#include "data/exchange/ModeloTabelaDbf.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// The dialogs' "the whole table, from its first row".
const QString kPrimeiraLinha = QString(QChar(255));
// RetornaDsCidades: every state.
const QString kTodosEstados = QStringLiteral("#255");

} // namespace

TModeloTabelaDbf& TDmDBF::NovoModelo(const QString& operacao, const QString& tabela, const QString& tag,
                                     dbf::CursorDbf::Filtro filtro)
{
    TTabelaAberta& t = TabelaObrigatoria(tabela);
    if (!filtro)
        filtro = t.Filtro();
    auto& lugar = modelos_[operacao];
    lugar = std::make_unique<TModeloTabelaDbf>(t.Tabela(), tag.isEmpty() ? nullptr : t.Indice(tag), filtro);
    return *lugar;
}

QAbstractItemModel* TDmDBF::ModeloPorTexto(const QString& operacao, const QString& tabela, const QString& tag,
                                           const QString& coluna, const QString& texto)
{
    TModeloTabelaDbf& m = NovoModelo(operacao, tabela, tag);
    if (texto == kPrimeiraLinha)
        m.IniciaNoPrimeiro();
    else
        m.IniciaNoTexto(coluna, texto);
    return &m;
}

QAbstractItemModel* TDmDBF::ModeloDoInicio(const QString& operacao, const QString& tabela, const QString& tag)
{
    TModeloTabelaDbf& m = NovoModelo(operacao, tabela, tag);
    m.IniciaNoPrimeiro();
    return &m;
}

QAbstractItemModel* TDmDBF::PesquisaProdutos(const QString& texto)
{
    return ModeloPorTexto(QStringLiteral("PesquisaProdutos"), QStringLiteral("Produto"), QStringLiteral("Produto2"),
                          QStringLiteral("DESCRICAO"), texto);
}

QAbstractItemModel* TDmDBF::PesquisaProdutosCodigo(const QString& texto)
{
    // No "first row" text here: the bar-code search always seeks.
    TModeloTabelaDbf& m =
        NovoModelo(QStringLiteral("PesquisaProdutosCodigo"), QStringLiteral("Produto"), QStringLiteral("Produto4"));
    m.IniciaNoTexto(QStringLiteral("CODBARRA"), texto);
    return &m;
}

// The column is not used on table files: the search is always by name.
QAbstractItemModel* TDmDBF::PesquisaClientes(const TColunaCliente&, const QString& texto)
{
    return ModeloPorTexto(QStringLiteral("PesquisaClientes"), QStringLiteral("Cliente"), QStringLiteral("Cliente2"),
                          QStringLiteral("NOME"), texto);
}

QAbstractItemModel* TDmDBF::AbreCondPag()
{
    return ModeloDoInicio(QStringLiteral("CondPag"), QStringLiteral("CondPag"), QString());
}

QAbstractItemModel* TDmDBF::RetornaDsCondPag()
{
    return ModeloDoInicio(QStringLiteral("CondPag"), QStringLiteral("CondPag"), QStringLiteral("CondPag2"));
}

QAbstractItemModel* TDmDBF::RetornaDsConvenios()
{
    return ModeloDoInicio(QStringLiteral("Convenios"), QStringLiteral("Conveni"), QStringLiteral("Conveni1"));
}

// Through CardAdm's filter: only the brands the till takes.
QAbstractItemModel* TDmDBF::RetornaDsCartoes()
{
    return ModeloDoInicio(QStringLiteral("Cartoes"), QStringLiteral("CardAdm"), QStringLiteral("CardAdm1"));
}

QAbstractItemModel* TDmDBF::RetornaDsVendedores()
{
    return ModeloDoInicio(QStringLiteral("Vendedores"), QStringLiteral("VendEnd"), QStringLiteral("VendEnd2"));
}

// The state filter is the list's own: the module's Cidades keeps finding any customer's city.
QAbstractItemModel* TDmDBF::RetornaDsCidades(const QString& estado)
{
    dbf::CursorDbf::Filtro filtro = [](const dbf::TabelaDbf&, const dbf::Registro&) { return true; };
    if (estado != kTodosEstados) {
        filtro = [estado](const dbf::TabelaDbf& tabela, const dbf::Registro& r) {
            return tabela.Valor(r, QStringLiteral("ESTADO")).toString() == estado;
        };
    }
    TModeloTabelaDbf& m =
        NovoModelo(QStringLiteral("Cidades"), QStringLiteral("Cidades"), QStringLiteral("Cidades2"), filtro);
    m.IniciaNoPrimeiro();
    return &m;
}

TDescricaoLookup TDmDBF::ConfiguraLookupVendedores()
{
    return {RetornaDsVendedores(), QStringLiteral("CodVend"), QStringLiteral("CodVend;NomeVend")};
}

TDescricaoLookup TDmDBF::ConfiguraLookupCondPag()
{
    return {RetornaDsCondPag(), QStringLiteral("CODPRAZO"), QStringLiteral("DescPrazo")};
}

TDescricaoLookup TDmDBF::ConfiguraLookupConvenios()
{
    return {RetornaDsConvenios(), QStringLiteral("CodConv"), QStringLiteral("Descricao")};
}

TDescricaoLookup TDmDBF::ConfiguraLookupCartoes()
{
    return {RetornaDsCartoes(), QStringLiteral("Administra"), QStringLiteral("Descricao")};
}

TDescricaoLookup TDmDBF::ConfiguraLookupCidades(const QString& estado)
{
    return {RetornaDsCidades(estado), QStringLiteral("CodCidade"), QStringLiteral("Cidade")};
}

QList<TColunaGrade> TDmDBF::MontaColunasPesqProduto()
{
    return ColunasConfiguradas(QStringLiteral("PRODUTO"), {{QStringLiteral("CodProd"), QStringLiteral("Código")},
                                                           {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                                           {QStringLiteral("Preco"), QStringLiteral("Preço")}});
}

QList<TColunaGrade> TDmDBF::MontaColunasPesqCliente()
{
    return ColunasConfiguradas(QStringLiteral("CLIENTE"), {{QStringLiteral("CodCliente"), QStringLiteral("Código")},
                                                           {QStringLiteral("Nome"), QStringLiteral("Razão Social")}});
}

// The back office's GetConfi rows of the file, from its first row to the end of the table
// (a computed column has no field to show); none: the default columns.
QList<TColunaGrade> TDmDBF::ColunasConfiguradas(const QString& arquivo, const QList<TColunaGrade>& padrao)
{
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("GetConfi"));
    dbf::CursorDbf& c = t.Cursor();
    const QString tag = t.TagAtiva();
    t.AtivaTag(QString());
    bool achou = c.Primeiro();
    while (achou && c.Valor(QStringLiteral("ARQUIVO")).toString() != arquivo)
        achou = c.Proximo();
    QList<TColunaGrade> colunas;
    for (bool ok = achou; ok; ok = c.Proximo()) {
        const QString campo = c.Valor(QStringLiteral("CAMPO")).toString();
        if (c.Valor(QStringLiteral("ARQUIVO")).toString() == arquivo && campo != u"CALCULADO")
            colunas.append({campo, c.Valor(QStringLiteral("CABECALHO")).toString()});
    }
    t.AtivaTag(tag);
    return achou ? colunas : padrao;
}
