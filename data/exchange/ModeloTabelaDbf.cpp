/*
 * Feeds a Qt view with table rows, read in pages from a cursor of the model's own. One of the
 * Inicia methods places the cursor and Reinicia loads the first page; after that the view's calls
 * to canFetchMore and fetchMore pull in the rest. The cursor and fim_ carry the state between
 * pages: the cursor waits on the next unread row, and fim_ says there is none.
 */
#include "data/exchange/ModeloTabelaDbf.h"

// The table is held by reference and must outlive the model.
TModeloTabelaDbf::TModeloTabelaDbf(dbf::TabelaDbf& tabela, const dbf::IndiceNtx* indice, dbf::CursorDbf::Filtro filtro,
                                   QObject* parent)
    : QAbstractTableModel(parent), tabela_(tabela), cursor_(tabela)
{
    cursor_.DefineOrdem(indice);
    cursor_.DefineFiltro(std::move(filtro));
}

void TModeloTabelaDbf::IniciaNoPrimeiro()
{
    Reinicia(cursor_.Primeiro());
}

void TModeloTabelaDbf::IniciaNoTexto(const QString& coluna, const QString& texto)
{
    const int i = tabela_.estrutura().IndiceCampo(coluna);
    // Text longer than the column could not match a stored key, so it is cut to the column's
    // width.
    const QString cabe = i >= 0 ? texto.left(tabela_.estrutura().campos[i].tamanho) : texto;
    // The key is what was typed, without the blanks that pad it to the column's width.
    QByteArray chave = cursor_.ChaveDasColunas({{coluna, cabe}});
    while (chave.endsWith(' '))
        chave.chop(1);
    cursor_.Busca(chave, true);
    Reinicia(!cursor_.Fim());
}

// The page is read before the views are told: a read that fails leaves them a whole model.
void TModeloTabelaDbf::Reinicia(bool temLinha)
{
    fim_ = !temLinha;
    QList<dbf::Registro> pagina;
    try {
        pagina = LePagina();
    } catch (...) {
        // After a failed read the old rows stay and fim_ stops the view from asking for more from
        // an uncertain position.
        fim_ = true;
        throw;
    }
    beginResetModel();
    linhas_ = std::move(pagina);
    endResetModel();
}

QList<dbf::Registro> TModeloTabelaDbf::LePagina()
{
    QList<dbf::Registro> pagina;
    while (!fim_ && pagina.size() < kPagina) {
        pagina.append(cursor_.registro());
        // Stepping on after each row shows the end at once: a table of exactly 50 rows sets fim_
        // with its first page, and no empty fetch follows.
        fim_ = !cursor_.Proximo();
    }
    return pagina;
}

int TModeloTabelaDbf::rowCount(const QModelIndex& pai) const
{
    // A flat table has no children, so a valid parent gets 0. The count is of rows loaded so far,
    // not of the table.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TModeloTabelaDbf::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(tabela_.estrutura().campos.size());
}

QVariant TModeloTabelaDbf::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= linhas_.size() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    return tabela_.Valor(linhas_[indice.row()], tabela_.estrutura().campos[indice.column()].nome);
}

QVariant TModeloTabelaDbf::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return tabela_.estrutura().campos[secao].nome;
}

bool TModeloTabelaDbf::canFetchMore(const QModelIndex& pai) const
{
    return !pai.isValid() && !fim_;
}

void TModeloTabelaDbf::fetchMore(const QModelIndex& pai)
{
    if (!canFetchMore(pai))
        return;
    // The cursor stands on the first row not yet shown.
    const QList<dbf::Registro> pagina = LePagina();
    if (pagina.isEmpty())
        return;
    // Qt takes the last index as inclusive: 50 rows shown and 20 read announce rows 50 to 69.
    beginInsertRows({}, int(linhas_.size()), int(linhas_.size() + pagina.size() - 1));
    linhas_.append(pagina);
    endInsertRows();
}
