/*
 * Holds a fetched copy of a query's rows and serves it to Qt views. DefineComando makes the query,
 * the caller binds its parameters, and Abre copies each cell out as text and value; after that,
 * reads touch just the copy and not the database. Fecha drops the copy but keeps the command, so
 * Abre can run it again.
 */
#include "data/sql/DataSetPesquisa.h"

TDataSetPesquisa::TDataSetPesquisa(TConexaoSql& conexao) : conexao_(conexao) {}

TDataSetPesquisa::~TDataSetPesquisa() = default;

// The returned reference dies with the next DefineComando, which replaces the query.
sql::Consulta& TDataSetPesquisa::DefineComando(const QString& sql)
{
    Fecha();
    comando_ = std::make_unique<sql::Consulta>(conexao_, sql);
    return *comando_;
}

sql::Consulta& TDataSetPesquisa::Comando() const
{
    if (!comando_)
        throw sql::ErroBanco(QStringLiteral("A pesquisa não tem comando."));
    return *comando_;
}

void TDataSetPesquisa::Abre()
{
    sql::Consulta& q = Comando();
    Fecha();
    q.Abre();
    // read whole before the model changes, so a failure leaves it empty
    const QStringList campos = q.Campos();
    std::vector<std::vector<Celula>> linhas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        std::vector<Celula> linha;
        linha.reserve(size_t(campos.size()));
        // Each row gets one cell per name in campos, in that order, so a column found by
        // IndiceCampo fits every row.
        for (const QString& nome : campos) {
            const sql::Campo c = q.CampoPorNome(nome);
            linha.push_back({c.Texto(), c.Variante()});
        }
        linhas.push_back(std::move(linha));
    }
    // The reset signals bracket the swap, so views drop their old indexes and do not see names and
    // rows that disagree.
    beginResetModel();
    campos_ = campos;
    linhas_ = std::move(linhas);
    ativo_ = true;
    endResetModel();
}

void TDataSetPesquisa::Fecha()
{
    beginResetModel();
    campos_.clear();
    linhas_.clear();
    ativo_ = false;
    endResetModel();
}

int TDataSetPesquisa::IndiceCampo(const QString& nome) const
{
    return int(campos_.indexOf(nome, Qt::CaseInsensitive));
}

QVariant TDataSetPesquisa::Valor(int linha, const QString& campo) const
{
    const int coluna = IndiceCampo(campo);
    // An unknown column gives -1 and, like a row out of range, yields an invalid QVariant.
    if (linha < 0 || linha >= rowCount() || coluna < 0)
        return {};
    return linhas_[size_t(linha)][size_t(coluna)].valor;
}

int TDataSetPesquisa::rowCount(const QModelIndex& pai) const
{
    // Qt may ask this of a cell too; the cells of a flat table have no children, hence 0.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TDataSetPesquisa::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(campos_.size());
}

QVariant TDataSetPesquisa::data(const QModelIndex& indice, int papel) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Celula& c = linhas_[size_t(indice.row())][size_t(indice.column())];
    if (papel == Qt::DisplayRole)
        return c.texto;
    if (papel == Qt::EditRole)
        return c.valor;
    return {};
}

QVariant TDataSetPesquisa::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= campos_.size())
        return {};
    return campos_[secao];
}

Qt::ItemFlags TDataSetPesquisa::flags(const QModelIndex& indice) const
{
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
